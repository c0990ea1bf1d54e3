// Loading the land-data file when the save-data manager is created, at the
// largest id count the reader accepts (2^20): the first frame waits for it.
// Target: a few milliseconds, and at most 1 s for ids crafted to meet in one
// probe chain of an unkeyed multiplicative hash (the kind the id set used to
// have; such a file made a load take minutes).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/SaveDataManager.h"
#include "engine/log/Log.h"

namespace {

// Spread like real ids: the rounded x in the high bits.
std::vector<int32_t> OrdinaryIds(size_t count) {
  std::vector<int32_t> ids(count);
  for (size_t i = 0; i < ids.size(); ++i)
    ids[i] = static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u);
  return ids;
}

// Ids whose Fibonacci hash (id * 2^64/phi, high half) has its low 22 bits
// below 2^13: in any table of up to 2^22 slots they share 8,192 slots.
std::vector<int32_t> CraftedIds(size_t count) {
  std::vector<int32_t> ids;
  ids.reserve(count);
  for (uint64_t x = 1; ids.size() < count && x <= UINT32_MAX; ++x) {
    const uint64_t hash = x * 0x9E3779B97F4A7C15ull;
    if (((hash >> 32) & ((1u << 22) - 1)) < (1u << 13)) ids.push_back(static_cast<int32_t>(x));
  }
  return ids;
}

void LoadLandData(benchmark::State& state, const std::vector<int32_t>& ids) {
  engine::Log::SetEcho(false);
  vorn::testing::CoreTestWorld world;
  auto& save = world.rt().CreateObject("Save").AddComponent<vorn::SaveDataManager>();
  for (int32_t id : ids)
    save.unlockedLand.Insert(id);
  save.SaveLandData();
  for (auto _ : state) {
    save.LoadLandData();
    benchmark::DoNotOptimize(save.UnlockedLand().size());
  }
  state.counters["ids"] = static_cast<double>(save.UnlockedLand().size());
}

void BM_LoadLandData(benchmark::State& state) {
  LoadLandData(state, OrdinaryIds(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_LoadLandData)->Arg(1000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_LoadCraftedLandData(benchmark::State& state) {
  LoadLandData(state, CraftedIds(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_LoadCraftedLandData)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
