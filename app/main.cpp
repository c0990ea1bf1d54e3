// vorn: the game's executable. Opens a portrait window and plays, or runs
// headless with --headless.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace {

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The build list until the authored scenes are loaded from content.
std::vector<engine::SceneEntry> BuildList() {
  auto empty = [](engine::Runtime&) { return std::vector<std::unique_ptr<engine::Object>>{}; };
  return {{"Preload", empty}, {"Game", empty}};
}

int RunHeadless(const vorn::AppOptions& options) {
  engine::Runtime runtime;
  runtime.GetTime().simulatedClock = true;
  if (options.seed) runtime.GetRandom().InitState(*options.seed);
  runtime.SetBuildList(BuildList());
  runtime.LoadSceneNow(0);
  const float frameTime = 1.0f / 60.0f;
  int frames = options.frames < 0 ? 600 : options.frames;
  for (int i = 0; i < frames && !runtime.QuitRequested(); ++i) runtime.Step(frameTime);
  std::printf("vorn: ran %d frames headless in scene %d (%s)\n", frames, runtime.ActiveSceneIndex(),
              runtime.ActiveSceneName().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vorn::ParsedOptions parsed = vorn::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorn: %s\n%s", parsed.error.c_str(), vorn::UsageText().c_str());
    return 2;
  }
  const vorn::AppOptions& options = parsed.options;
  if (options.help) {
    std::printf("%s", vorn::UsageText().c_str());
    return 0;
  }
  if (!options.headless && !DisplayAvailable()) {
    std::fprintf(stderr,
                 "vorn: no display found; run 'vorn --headless' to play without a window\n");
    return 3;
  }
  if (!options.headless) {
    std::fprintf(stderr, "vorn: the windowed game is not built yet; running headless\n");
  }
  return RunHeadless(options);
}
