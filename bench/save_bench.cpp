// Loading the land-data file when the save-data manager is created, at the
// largest id count the reader accepts (2^20): the first frame waits for it.
// Target: a few milliseconds.

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"

namespace {

void BM_LoadLandData(benchmark::State& state) {
  engine::Log::SetEcho(false);
  vorn::testing::CoreTestWorld world;
  auto& save = world.rt().CreateObject("Save").AddComponent<vorn::SaveDataManager>();
  std::vector<int32_t> ids(static_cast<size_t>(state.range(0)));
  // Spread like real ids: the rounded x in the high bits.
  for (size_t i = 0; i < ids.size(); ++i)
    ids[i] = static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u);
  for (int32_t id : ids)
    save.unlockedLand.Insert(id);
  save.SaveLandData();
  for (auto _ : state) {
    save.LoadLandData();
    benchmark::DoNotOptimize(save.UnlockedLand().size());
  }
  state.counters["ids"] = static_cast<double>(save.UnlockedLand().size());
}
BENCHMARK(BM_LoadLandData)->Arg(1000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
