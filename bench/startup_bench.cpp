// Start-up of the shipped game, headless: from an empty runtime with the
// game's modules to the end of its first frame (build list, preload scene,
// the settings through the packaged accessor, the game scene and its first
// level's templates), as `vorn --headless` starts. Reports the content files
// the provider read on the way: start-up reads what it needs, not the whole
// content folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/BuildList.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentProvider.h"
#include "engine/draw/UiDrawList.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleModule.h"
#include "engine/persist/Persistence.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/SourceTree.h"
#include "engine/ui/UiModule.h"
#include "flow/GameTypes.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  const std::string root = engine::testing::ContentRoot();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("vorn-startup-bench-" + std::to_string(getpid()));
  if (!std::filesystem::exists(std::filesystem::path(root) / "build.json")) {
    state.SkipWithError("no content folder here (run from the source tree or set VORN_SOURCE_DIR)");
    return;
  }
  auto registry = vorn::BuildTypeRegistry();
  int filesRead = 0;
  for (auto _ : state) {
    engine::Runtime rt;
    rt.GetTime().simulatedClock = true;
    rt.AddModule<engine::PhysicsWorld>();
    rt.AddModule<engine::UiDrawListModule>();
    rt.AddModule<engine::RenderSettings>();
    rt.AddModule<engine::UiModule>();
    rt.AddModule<engine::ParticleModule>();
    rt.AddModule<engine::Persistence>(data.string());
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

}  // namespace

BENCHMARK_MAIN();
