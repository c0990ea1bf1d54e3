// Per-frame cost of 5,000 components with a small Update, against a plain
// loop of virtual calls over the same kind of objects, in one run.

#include <benchmark/benchmark.h>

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

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
  void Update() override { angle += 0.5f * step; }
  float angle = 0;
  float step = 1;
};

void BM_RuntimeFrame5000(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < kCount; ++i) rt.CreateObject("o").AddComponent<Spinner>();
  rt.Step(1.0f / 60.0f);  // Start everything
  for (auto _ : state) rt.Step(0.0f);  // no physics steps: the component loop itself
}
BENCHMARK(BM_RuntimeFrame5000);

void BM_PlainVirtualLoop5000(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<PlainSpinner>());
  for (auto _ : state) {
    for (auto& p : items) p->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop5000);

}  // namespace

BENCHMARK_MAIN();
