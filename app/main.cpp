// vorn: the game's executable. Opens a portrait window and plays, or runs
// headless with --headless.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ContentRoot.h"
#include "app/autoplay/AutoplaySession.h"
#include "engine/app/App.h"
#include "engine/app/haptics/Haptics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioToggles.h"
#include "engine/content/BuildList.h"
#include "engine/draw/UiDrawList.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/Persistence.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiModule.h"
#include "flow/ContentRules.h"
#include "flow/GameTypes.h"
#include "ui/PlayerSettings.h"

namespace {

// A still view of the sea until the authored scenes are loaded from content.
std::vector<std::unique_ptr<engine::Object>> PlaceholderView(engine::Runtime&) {
  std::vector<std::unique_ptr<engine::Object>> roots;
  auto camera = engine::Object::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  camera->GetTransform().SetLocalPosition({0, 6, -12});
  camera->GetTransform().SetLocalEulerAngles({22, 0, 0});
  roots.push_back(std::move(camera));

  auto sun = engine::Object::Create("Sun");
  sun->AddComponent<engine::Light>();
  sun->GetTransform().SetLocalEulerAngles({50, -30, 0});
  roots.push_back(std::move(sun));

  auto water = engine::Object::Create("Water");
  water->AddComponent<engine::MeshFilter>().mesh = engine::MeshBuilder::Plane(200, 200, 40, 40);
  water->AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>(
      engine::ShaderKind::Water, engine::Color{0.12f, 0.45f, 0.72f, 0.9f}));
  roots.push_back(std::move(water));

  auto raft = engine::Object::Create("Raft");
  raft->AddComponent<engine::MeshFilter>().mesh =
      engine::MeshBuilder::Box({3, 0.4f, 3}, {0.72f, 0.52f, 0.3f, 1});
  raft->AddComponent<engine::MeshRenderer>().SetSharedMaterial(
      std::make_shared<engine::Material>(engine::ShaderKind::Lit));
  raft->GetTransform().SetLocalPosition({0, 0.1f, 0});
  roots.push_back(std::move(raft));
  return roots;
}

// The authored build list; without one (a broken install) the player gets a
// still view of the sea and an error line rather than a crash.
void InstallScenes(engine::Runtime& runtime, const std::string& root) {
  if (std::filesystem::exists(std::filesystem::path(root) / "build.json")) {
    engine::InstallContent(runtime, vorn::BuildTypeRegistry(), root);
    return;
  }
  engine::Log::Error("Content folder '" + root + "' has no build.json; nothing to play");
  auto empty = [](engine::Runtime&) { return std::vector<std::unique_ptr<engine::Object>>{}; };
  runtime.SetBuildList({{"Preload", PlaceholderView}, {"Game", empty}});
}

// The content to play: the one asked for, else an installed game's (beside
// the executable), else the source tree's.
std::string ChooseContent(const vorn::AppOptions& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const auto& candidate :
         {exe.parent_path() / "content", exe.parent_path().parent_path() / "share/vorn/content"}) {
      if (std::filesystem::exists(candidate / "build.json", ec)) return candidate.string();
    }
  }
  return vorn::ContentRoot();
}

// The same check and rules for the shipped folder and for `--content DIR`.
int CheckContent(const std::string& root) {
  int problems = vorn::CheckGameContent(root);
  if (problems > 0) {
    std::fprintf(stderr, "vorn: content check found %d problem(s) in %s\n", problems, root.c_str());
    return 1;
  }
  std::printf("vorn: content check passed\n");
  return 0;
}

int Play(const vorn::AppOptions& options, const std::string& root) {
  // In the browser the frames run after this call's stack is given back (the
  // page calls them from its event loop), so what they use lives on the heap.
  auto owned = std::make_unique<engine::Runtime>();
  engine::Runtime& runtime = *owned;
  if (options.seed) runtime.GetRandom().InitState(*options.seed);
  // Platform modules, in frame order; the app adds the renderer after them.
  runtime.AddModule<engine::PhysicsWorld>();
  runtime.AddModule<engine::UiDrawListModule>();
  runtime.AddModule<engine::RenderSettings>();
  runtime.AddModule<engine::UiModule>();
  runtime.AddModule<engine::ParticleModule>();
  runtime.AddModule<engine::Persistence>(options.dataDir);
  // Headless runs have no one to listen: no device, every sound a no-op.
  engine::AudioSystem& audio =
      runtime.AddModule<engine::AudioSystem>(engine::AudioSystem::Options{root, !options.headless});
  engine::ApplyStoredAudioToggles(runtime);
  audio.SetMuted(options.mute);
  runtime.AddModule<engine::Haptics>();
  // The player's settings (sound, music, vibration, hand) in force from the start.
  vorn::ApplyPlayerSettings(runtime, vorn::LoadPlayerSettings(runtime));
  InstallScenes(runtime, root);
  runtime.LoadSceneNow(0);

  engine::AppConfig config;
  config.headless = options.headless;
  config.frames = options.frames;
  config.screenshot = options.screenshot;
  config.screenshotFrames = options.screenshotFrames;
  config.contentRoot = root;
  auto ownedAutoplay = std::make_unique<vorn::AutoplaySession>(options.levels, stdout);
  vorn::AutoplaySession& autoplay = *ownedAutoplay;
  autoplay.SetPauseOnce(options.pauseOnce);
  if (options.autoplay) {
    // The bot's run ends at its outcome, on a fixed 1/60 s frame whatever the
    // settings' frame rate, so a seed always plays the same frames.
    config.headlessDefaultFrames = -1;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.ignoreWindowPointer = true;
    config.beforeFrame = [&autoplay](engine::Runtime& rt) { autoplay.BeforeFrame(rt); };
  }
  const int code = engine::App::Run(runtime, config);
  if (code == engine::App::kExitNoWindow) {
    std::fprintf(stderr,
                 "vorn: could not open a window; run 'vorn --headless' to play without one\n");
    return code;
  }
  if (options.autoplay) {
    autoplay.Finish(runtime);
    return code != engine::App::kExitOk ? code : autoplay.ExitCode();
  }
  if (options.headless) {
    std::printf("vorn: ran %lld frames headless in scene %d (%s)\n",
                static_cast<long long>(runtime.GetTime().frameCount), runtime.ActiveSceneIndex(),
                runtime.ActiveSceneName().c_str());
  }
  return code;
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
  const std::string root = ChooseContent(options);
  if (options.checkContent) return CheckContent(root);
  if (!options.headless && !engine::App::DisplayAvailable()) {
    std::fprintf(stderr,
                 "vorn: no display found; run 'vorn --headless' to play without a window\n");
    return 3;
  }
  return Play(options, root);
}
