// The store's read path against a plain std::unordered_map read (the store
// should stay within 2x: the game reads a key every physics step), the cost
// of a durable write, the cost of opening (and checking) a store, and the
// serializer on a land record of 1,000 ids.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <numeric>
#include <string>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/ObjectGraphWriter.h"
#include "engine/persist/TempFolder.h"

namespace {

using engine::KeyValueStore;

constexpr int kKeys = 64;
std::string Key(int i) {
  return "Key" + std::to_string(i);
}

void FillStore(KeyValueStore& store) {
  for (int i = 0; i < kKeys; ++i)
    store.SetInt(Key(i), i);
}

void BM_StoreGetInt(benchmark::State& state) {
  engine::TempFolder folder("vorn-bench");
  KeyValueStore store;
  store.Open(folder.Path());
  FillStore(store);
  std::string_view key = "Key17";
  for (auto _ : state)
    benchmark::DoNotOptimize(store.GetInt(key, -1));
}
BENCHMARK(BM_StoreGetInt);

void BM_UnorderedMapGetInt(benchmark::State& state) {
  std::unordered_map<std::string, int32_t> map;
  for (int i = 0; i < kKeys; ++i)
    map.emplace(Key(i), i);
  std::string key = "Key17";
  for (auto _ : state) {
    auto it = map.find(key);
    benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
  }
}
BENCHMARK(BM_UnorderedMapGetInt);

// Both reads timed in the same run; the "ratio" counter is store / map.
void BM_StoreReadVersusMap(benchmark::State& state) {
  engine::TempFolder folder("vorn-bench");
  KeyValueStore store;
  store.Open(folder.Path());
  FillStore(store);
  std::unordered_map<std::string, int32_t> map;
  for (int i = 0; i < kKeys; ++i)
    map.emplace(Key(i), i);
  const std::string key = "Key17";
  constexpr int kReads = 10000;
  using Clock = std::chrono::steady_clock;
  Clock::duration storeTime{}, mapTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kReads; ++i)
      benchmark::DoNotOptimize(store.GetInt(key, -1));
    auto t1 = Clock::now();
    for (int i = 0; i < kReads; ++i) {
      auto it = map.find(key);
      benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
    }
    auto t2 = Clock::now();
    storeTime += t1 - t0;
    mapTime += t2 - t1;
  }
  double reads = static_cast<double>(state.iterations()) * kReads;
  state.counters["store_ns"] = std::chrono::duration<double, std::nano>(storeTime).count() / reads;
  state.counters["map_ns"] = std::chrono::duration<double, std::nano>(mapTime).count() / reads;
  state.counters["ratio"] = std::chrono::duration<double>(storeTime).count() /
                            std::chrono::duration<double>(mapTime).count();
}
BENCHMARK(BM_StoreReadVersusMap);

// One durable write: a committed, synced transaction, waited for.
void BM_StoreSetInt(benchmark::State& state) {
  engine::TempFolder folder("vorn-bench");
  KeyValueStore store;
  store.Open(folder.Path());
  int32_t value = 0;
  for (auto _ : state) {
    store.SetInt("Level", ++value);
    store.Flush();
  }
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

// Opening a store of N keys: the checks (size in whole pages, the full
// integrity check) and reading every value. The game's store holds 7 keys.
void WriteStore(const engine::TempFolder& folder, int64_t keys) {
  KeyValueStore store;
  store.Open(folder.Path());
  for (int i = 0; i < keys; ++i)
    store.SetInt(Key(i), i);
}

void BM_OpenStore(benchmark::State& state) {
  engine::TempFolder folder("vorn-bench");
  WriteStore(folder, state.range(0));
  for (auto _ : state) {
    KeyValueStore store;
    benchmark::DoNotOptimize(store.Open(folder.Path()));
  }
}
BENCHMARK(BM_OpenStore)->Arg(7)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The integrity check alone, on the same stores.
void BM_IntegrityCheck(benchmark::State& state) {
  engine::TempFolder folder("vorn-bench");
  WriteStore(folder, state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open((folder.Path() / KeyValueStore::kFileName).c_str(), &db);
  for (auto _ : state)
    sqlite3_exec(db, "PRAGMA integrity_check(1)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}
BENCHMARK(BM_IntegrityCheck)->Arg(7)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::ClassRecord LandRecord() {
  std::vector<int32_t> ids(1000);
  std::iota(ids.begin(), ids.end(), 0);
  engine::ClassRecord record{"vorn.SaveDataManager+LandData",
                             "Vorn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
                             {}};
  record.Add("Level", int32_t{12}).Add("UnlockedLand", engine::ArrayValue(std::move(ids)));
  return record;
}

void BM_WriteLandRecord(benchmark::State& state) {
  engine::ClassRecord record = LandRecord();
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::ObjectGraphWriter::Write(record));
}
BENCHMARK(BM_WriteLandRecord)->Unit(benchmark::kMicrosecond);

void BM_ReadLandRecord(benchmark::State& state) {
  std::vector<uint8_t> bytes = engine::ObjectGraphWriter::Write(LandRecord()).Value();
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::ObjectGraphReader::ReadRoot(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadLandRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
