// The content check of a long level list: the shipped content with its
// settings listing 10,002 levels (the shipped ones over and over), checked as
// `vorn --check-content` checks it. The land-id rule builds two cycles of
// levels; the check grows with the list, one generation per level.
// Target: at most 5 s for the 10,002 levels.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/Log.h"
#include "engine/persist/TempFolder.h"
#include "engine/testing/SourceTree.h"
#include "flow/ContentRules.h"

namespace {

namespace fs = std::filesystem;

// The shipped content in `folder`, its level list `count` entries long.
bool LongLevelList(const fs::path& folder, int count) {
  fs::copy(engine::testing::ContentRoot(), folder, fs::copy_options::recursive);
  const fs::path settings = folder / "settings/GameSettings.json";
  nlohmann::json j = nlohmann::json::parse(std::ifstream(settings));
  nlohmann::json& levels = j["fields"]["levels"];
  nlohmann::json shipped = nlohmann::json::array();
  for (const char* kind : {"fixedLevels", "randomLevels"}) {
    for (const auto& entry : levels[kind])
      shipped.push_back(entry);
  }
  if (shipped.empty()) return false;
  nlohmann::json list = nlohmann::json::array();
  for (int k = 0; k < count; ++k)
    list.push_back(shipped[static_cast<size_t>(k) % shipped.size()]);
  levels["fixedLevels"] = list;
  levels["randomLevels"] = nlohmann::json::array();
  std::ofstream(settings) << j.dump();
  return true;
}

void BM_CheckLongLevelList(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::TempFolder temp;
  const fs::path root = temp.Path() / "content";
  if (!LongLevelList(root, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no shipped levels to repeat");
    return;
  }
  int problems = 0;
  for (auto _ : state) {
    engine::Log::Clear();
    problems = vorn::CheckGameContent(root.string());
  }
  state.counters["levels"] = static_cast<double>(state.range(0));
  state.counters["problems"] = problems;
}
BENCHMARK(BM_CheckLongLevelList)->Arg(10002)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
