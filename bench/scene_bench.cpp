// Per-frame cost of 5,000 components with a small Update, against a plain
// loop of virtual calls over the same component objects, in one run. The
// ratio of the two is the runtime's own overhead per frame (lists, flags,
// fault isolation, the frame phases); the target is 1.5x at most.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/scene/Runtime.h"

namespace {

constexpr int kCount = 5000;

class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
 public:
  void Update() override { angle += 0.5f * step; }
  float angle = 0;
  float step = 1;
};

void BM_RuntimeFrame5000(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < kCount; ++i)
    rt.CreateObject("o").AddComponent<Spinner>();
  rt.Step(1.0f / 60.0f);  // Start everything
  for (auto _ : state)
    rt.Step(0.0f);  // no physics steps: the component loop itself
}
BENCHMARK(BM_RuntimeFrame5000);

void BM_PlainVirtualLoop5000(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::Component*> items;
  for (int i = 0; i < kCount; ++i)
    items.push_back(&rt.CreateObject("o").AddComponent<Spinner>());
  for (auto _ : state) {
    for (engine::Component* c : items)
      c->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop5000);

// Both loops over the same components in one measurement; reports the ratio.
void BM_RuntimeOverPlainRatio(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::Component*> items;
  for (int i = 0; i < kCount; ++i)
    items.push_back(&rt.CreateObject("o").AddComponent<Spinner>());
  rt.Step(1.0f / 60.0f);
  using Clock = std::chrono::steady_clock;
  Clock::duration runtime{}, plain{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    rt.Step(0.0f);
    auto t1 = Clock::now();
    for (engine::Component* c : items)
      c->Update();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    runtime += t1 - t0;
    plain += t2 - t1;
  }
  state.counters["ratio"] =
      static_cast<double>(runtime.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_RuntimeOverPlainRatio);

}  // namespace

BENCHMARK_MAIN();
