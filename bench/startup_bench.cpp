// Start-up of the shipped game, headless: from an empty runtime with the
// game's modules to the end of its first frame (build list, preload scene,
// the settings through the packaged accessor, the game scene and its first
// level's templates), as `vorn --headless` starts. Reports the content files
// the provider read on the way: start-up reads what it needs, not the whole
// content folder.
//
// And the wait for control, in the game's own clock: from launch to the
// first frame the stick moves the character, with a finger that touches the
// main menu as soon as it is in place, and from the retry tap after a loss
// to the same moment; the loading minimum and each screen's arrival are
// printed beside them, so anything else standing between shows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "character/PlayerCharacter.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "engine/content/BuildList.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentProvider.h"
#include "engine/draw/UiDrawList.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/Persistence.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/SourceTree.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "flow/GameTypes.h"
#include "ui/UIManager.h"

namespace {

std::filesystem::path BenchDataFolder() {
  return std::filesystem::temp_directory_path() /
         ("vorn-startup-bench-" + std::to_string(getpid()));
}

void AddGameModules(engine::Runtime& rt, const std::filesystem::path& data) {
  rt.GetTime().simulatedClock = true;
  rt.AddModule<engine::PhysicsWorld>();
  rt.AddModule<engine::UiDrawListModule>();
  rt.AddModule<engine::RenderSettings>();
  rt.AddModule<engine::UiModule>();
  rt.AddModule<engine::ParticleModule>();
  rt.AddModule<engine::Persistence>(data.string());
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  const std::string root = engine::testing::ContentRoot();
  const std::filesystem::path data = BenchDataFolder();
  if (!std::filesystem::exists(std::filesystem::path(root) / "build.json")) {
    state.SkipWithError("no content folder here (run from the source tree or set VORN_SOURCE_DIR)");
    return;
  }
  auto registry = vorn::BuildTypeRegistry();
  int filesRead = 0;
  for (auto _ : state) {
    engine::Runtime rt;
    AddGameModules(rt, data);
    engine::InstallContent(rt, registry, root);
    rt.LoadSceneNow(0);
    rt.Step(1.0f / 60.0f);
    auto* provider = dynamic_cast<engine::ContentProvider*>(rt.GetResources().Provider());
    filesRead = provider ? provider->FilesRead() : -1;
    state.PauseTiming();
    engine::Log::Clear();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(data);
  state.counters["files_read"] = filesRead;
  state.counters["content_files"] = static_cast<double>(engine::ListContentFiles(root).size());
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr float kFrame = 1.0f / 60.0f;

// The seconds a logged "<what>: N.NN s" line gives, once it is there.
std::optional<double> LoggedSeconds(const std::string& what) {
  for (const engine::LogLine& line : engine::Log::Lines()) {
    if (line.text.rfind(what + ": ", 0) != 0) continue;
    return std::stod(line.text.substr(what.size() + 2));
  }
  return std::nullopt;
}

bool ScreenInPlace(const engine::Runtime& rt, vorn::UIManager::ScreenType type) {
  const auto* ui = rt.FindObjectOfType<vorn::UIManager>();
  return ui && ui->CurrentScreenType() == type && !ui->isTransitioning;
}

// Frames until `done` holds, at most a minute of them; false if it never did.
bool RunUntil(engine::Runtime& rt, const std::function<bool()>& done) {
  for (int frame = 0; frame < 3600; ++frame) {
    if (done()) return true;
    rt.Step(kFrame);
  }
  return done();
}

double Now(const engine::Runtime& rt) {
  return rt.GetTime().realtimeSinceStartup;
}

// Presses and releases the lost screen's retry control.
bool TapRetry(engine::Runtime& rt) {
  const auto* ui = rt.FindObjectOfType<vorn::UIManager>();
  const auto* screen =
      ui ? ui->GetScreenDatumForType(vorn::UIManager::ScreenType::GameLost) : nullptr;
  const auto* rect = screen ? screen->screenRect.Get() : nullptr;
  const auto* button =
      rect ? rect->GetObject().GetComponentInChildren<engine::UiButton>() : nullptr;
  const auto* area = button ? button->GetComponent<engine::UiRect>() : nullptr;
  if (!area || !area->IsLaidOut()) return false;
  const engine::ScreenRect r = area->Rect();
  rt.GetInput().Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  return true;
}

void BM_TimeToControl(benchmark::State& state) {
  const std::string root = engine::testing::ContentRoot();
  if (!std::filesystem::exists(std::filesystem::path(root) / "build.json")) {
    state.SkipWithError("no content folder here (run from the source tree or set VORN_SOURCE_DIR)");
    return;
  }
  const std::filesystem::path data = BenchDataFolder();
  auto registry = vorn::BuildTypeRegistry();
  using Screen = vorn::UIManager::ScreenType;
  double loading = 0, menu = 0, game = 0, lostAt = 0, retryMenu = 0;
  std::optional<double> control, retry;
  for (auto _ : state) {
    engine::Log::Clear();
    std::filesystem::remove_all(data);
    engine::Runtime rt;
    AddGameModules(rt, data);
    engine::InstallContent(rt, registry, root);
    rt.LoadSceneNow(0);
    engine::Input& input = rt.GetInput();
    const engine::Vec2 centre(input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f);
    // The finger comes down the moment the menu is in place and stays
    // there until play begins, as the first touch asks.
    RunUntil(rt, [&] { return ScreenInPlace(rt, Screen::MainMenu); });
    menu = Now(rt);
    const vorn::GameSettings* settings = vorn::AssetAccessor::Settings();
    loading = settings ? settings->minimumLoadingScreenTime : 0;
    input.SetPointer(true, centre);
    RunUntil(rt, [&] { return ScreenInPlace(rt, Screen::Game); });
    game = Now(rt);
    RunUntil(rt, [&] { return LoggedSeconds("time to control").has_value(); });
    input.SetPointer(false, centre);
    control = LoggedSeconds("time to control");

    // Into the water under the start, then retry.
    if (auto* player = rt.FindObjectOfType<vorn::PlayerCharacter>())
      player->GetTransform().SetPosition({0, -1.05f, 6});
    RunUntil(rt, [&] { return ScreenInPlace(rt, Screen::GameLost) && TapRetry(rt); });
    lostAt = Now(rt);
    RunUntil(rt, [&] { return ScreenInPlace(rt, Screen::MainMenu); });
    retryMenu = Now(rt);
    input.SetPointer(true, centre);
    RunUntil(rt, [&] { return LoggedSeconds("time to control after retry").has_value(); });
    input.SetPointer(false, centre);
    retry = LoggedSeconds("time to control after retry");
  }
  std::filesystem::remove_all(data);
  if (!control || !retry) {
    state.SkipWithError("the game never logged its time to control");
    return;
  }
  std::printf(
      "time to control: %.2f s (loading minimum %.2f s; main menu in place at %.2f s, game screen "
      "at %.2f s)\n"
      "time to control after retry: %.2f s (main menu in place %.2f s after the tap)\n",
      *control, loading, menu, game, *retry, retryMenu - lostAt);
  state.counters["to_control_s"] = *control;
  state.counters["after_retry_s"] = *retry;
}
BENCHMARK(BM_TimeToControl)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
