// Generation time of each shipped level, headless: from StartLevelGeneration
// to the completion flag (four frames, the segments' creation, their grid
// fills and collider set-up included; no GPU upload exists headless). The
// templates are loaded once before timing, as they are after the first level
// of a session; the cold variant also reads the settings, level data,
// segment templates and meshes from content/, as the first level of a
// session does. Target: under
// 20 ms per level.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DrawPoses.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/SourceTree.h"
#include "level/LevelTestWorld.h"
#include "testing/ShippedContent.h"

namespace {

using vorn::testing::LevelTestWorld;

void ClearLevel(LevelTestWorld& w) {
  for (auto& segment : w.generator->levelSegments) {
    if (segment) w.t->Destroy(segment->GetObject());
  }
  w.generator->levelSegments.clear();
  w.t.Frame();
  engine::Log::Clear();
}

// Points the world at the shipped content and levels; false without them.
bool UseShippedContent(LevelTestWorld& w) {
  auto provider = std::make_shared<engine::ContentProvider>(
      vorn::testing::ShippedTypes(), engine::testing::ContentRoot(), w.t->GetResources());
  w.t->GetResources().SetProvider(provider);
  auto shipped = w.t->GetResources().Load<vorn::GameSettings>("settings/GameSettings.json");
  if (!shipped) return false;
  w.settings->levels = shipped->levels;
  return true;
}

void BM_GenerateShippedLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  LevelTestWorld w;
  if (!UseShippedContent(w)) {
    state.SkipWithError("no shipped settings");
    return;
  }
  w.Generate(level);  // loads the templates
  size_t segments = w.generator->LevelSegments().size();
  ClearLevel(w);
  for (auto _ : state) {
    w.Generate(level);
    benchmark::DoNotOptimize(w.generator->generationComplete);
    state.PauseTiming();
    if (!w.generator->generationComplete) state.SkipWithError("generation did not complete");
    ClearLevel(w);
    state.ResumeTiming();
  }
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_GenerateShippedLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_GenerateShippedLevelCold(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<LevelTestWorld>();
    w->save->SetCurrentLevel(level);  // a durable store write: not generation
    state.ResumeTiming();
    // Reading the settings reads every level's data, templates and meshes.
    if (!UseShippedContent(*w)) {
      state.SkipWithError("no shipped settings");
      return;
    }
    w->generator->StartLevelGeneration();
    w->t.Frames(4);
    benchmark::DoNotOptimize(w->generator->generationComplete);
    state.PauseTiming();
    w.reset();
    engine::Log::Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GenerateShippedLevelCold)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// Choosing where every mesh of a generated level is drawn, once per frame,
// with a moving interpolated body carrying a character's worth of parts (its
// bones, stack and gun) and every level body interpolating as generation sets
// it. Target: under 0.2 ms per frame here (a low-end phone is several times
// slower; a frame there has 16 ms).
void BM_DrawPosesOfShippedLevel(benchmark::State& state) {
  LevelTestWorld w;
  if (!UseShippedContent(w)) {
    state.SkipWithError("no shipped settings");
    return;
  }
  w.Generate(1);
  engine::Object& carrier = w.t->CreateObject("Carrier");
  carrier.AddComponent<engine::SphereCollider>();
  auto& body = carrier.AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  body.interpolate = true;
  body.SetVelocity({1, 0, 0});
  engine::Object* parent = &carrier;
  for (int i = 0; i < 24; ++i) {
    parent = &parent->AddChild("Part");
    parent->AddComponent<engine::MeshRenderer>();
  }
  w.t.SetFrameTime(1.0f / 60);
  w.t.Frames(5);
  engine::DrawPoses poses;
  size_t meshes = 0;
  for (auto _ : state) {
    poses.Gather(w.t.rt());
    meshes = 0;
    w.t->ForEachOfType<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
      benchmark::DoNotOptimize(poses.WorldMatrix(r.GetTransform()));
      ++meshes;
    });
  }
  if (poses.AllAtTransforms()) state.SkipWithError("the carrier is not drawn between steps");
  state.counters["meshes"] = static_cast<double>(meshes);
  state.counters["bodies"] =
      static_cast<double>(w.t->FindObjectsOfType<engine::Rigidbody>().size());
}
BENCHMARK(BM_DrawPosesOfShippedLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
