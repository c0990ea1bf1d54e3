// Frame cost of the runtime.
//
// BM_RuntimeOverPlainRatio: 5,000 components with a small Update, against a
// plain loop of virtual calls over the same components, in one run: the
// runtime's own overhead per frame (target 1.5x at most).
//
// BM_IdleComponents: a frame of a scene with a screen UI, a camera brain with
// virtual cameras and emitting particle systems, with and without 5,000 idle
// components (no per-frame callbacks) beside them, in one run: a frame costs
// what is active, not what exists (target 1.1x at most). It also counts the
// heap allocations of a steady frame (target 0), with the counting allocator,
// and the canvases laid out in a steady frame (target 0: an unchanged UI is
// not laid out again).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/draw/UiDrawList.h"
#include "engine/particles/ParticleModule.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"

namespace {

constexpr int kCount = 5000;
constexpr float kFrame = 1.0f / 60.0f;

class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
 public:
  void Update() override { angle += 0.5f * step; }
  float angle = 0;
  float step = 1;
};

// Holds data and does nothing per frame, as most of a level's components.
class Idle : public engine::Component {
  ENGINE_COMPONENT(Idle)
 public:
  int value = 0;
};

void BM_RuntimeOverPlainRatio(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::Component*> items;
  for (int i = 0; i < kCount; ++i)
    items.push_back(&rt.CreateObject("o").AddComponent<Spinner>());
  rt.Step(kFrame);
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

// A HUD: a screen canvas with a bar of labels, a slider and a stick.
void MakeUi(engine::Runtime& rt) {
  engine::Object& root = rt.CreateObject("Canvas");
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::UiRect>();
  for (int i = 0; i < 6; ++i) {
    engine::Object& panel = root.AddChild("Panel");
    auto& r = panel.AddComponent<engine::UiRect>();
    r.anchoredPosition = engine::Vec3(0, 400.0f - 80.0f * float(i), 0);
    r.sizeDelta = {400, 60};
    panel.AddComponent<engine::UiImage>().sprite = "sprites/panel_background_rounded.png";
    engine::Object& label = panel.AddChild("Label");
    label.AddComponent<engine::UiRect>();
    label.AddComponent<engine::UiLabel>().text = "A label longer than a short string";
  }
  engine::Object& slider = root.AddChild("Oxygen");
  slider.AddComponent<engine::UiRect>();
  engine::Object& fill = slider.AddChild("Fill");
  auto& fillRect = fill.AddComponent<engine::UiRect>();
  fill.AddComponent<engine::UiImage>();
  auto& s = slider.AddComponent<engine::UiSlider>();
  s.fillRect = &fillRect;
  s.SetValue(0.6f);
}

void MakeCameras(engine::Runtime& rt) {
  rt.CreateObject("Brain").AddComponent<engine::CameraBrain>();
  for (int i = 0; i < 3; ++i) {
    engine::Object& o = rt.CreateObject("Virtual camera");
    o.GetTransform().SetPosition({float(i), 10, -10});
    o.AddComponent<engine::VirtualCamera>().priority = 10 + i;
  }
}

void MakeParticles(engine::Runtime& rt) {
  for (int i = 0; i < 3; ++i) {
    auto& p = rt.CreateObject("Effect").AddComponent<engine::ParticleSystem>();
    p.rateOverTime = 20;
    p.startLifetime = {1};
  }
}

struct Level {
  engine::Runtime rt;
  explicit Level(int idle) {
    rt.GetTime().simulatedClock = true;
    rt.AddModule<engine::UiDrawListModule>();
    rt.AddModule<engine::UiModule>();
    rt.AddModule<engine::ParticleModule>();
    MakeUi(rt);
    MakeCameras(rt);
    MakeParticles(rt);
    for (int i = 0; i < idle; ++i)
      rt.CreateObject("Prop").AddComponent<Idle>().value = i;
    // Until the particle counts and every list have reached their steady size.
    for (int i = 0; i < 240; ++i)
      rt.Step(kFrame);
  }
};

void BM_IdleComponents(benchmark::State& state) {
  Level busy(kCount);
  Level bare(0);
  using Clock = std::chrono::steady_clock;
  Clock::duration busyTime{}, bareTime{};
  int64_t frames = 0, allocations = 0;
  const int64_t layoutsBefore = busy.rt.GetModule<engine::UiModule>()->CanvasLayouts();
  for (auto _ : state) {
    auto t0 = Clock::now();
    const uint64_t before = engine::testing::ProcessAllocations().Total();
    busy.rt.Step(kFrame);
    allocations += int64_t(engine::testing::ProcessAllocations().Total() - before);
    auto t1 = Clock::now();
    bare.rt.Step(kFrame);
    auto t2 = Clock::now();
    busyTime += t1 - t0;
    bareTime += t2 - t1;
    ++frames;
  }
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / double(frames);
  };
  state.counters["with_idle_us"] = us(busyTime);
  state.counters["without_us"] = us(bareTime);
  state.counters["ratio"] = us(busyTime) / us(bareTime);
  state.counters["allocs_per_frame"] = double(allocations) / double(frames);
  state.counters["layouts_per_frame"] =
      double(busy.rt.GetModule<engine::UiModule>()->CanvasLayouts() - layoutsBefore) /
      double(frames);
}
BENCHMARK(BM_IdleComponents);

}  // namespace

BENCHMARK_MAIN();
