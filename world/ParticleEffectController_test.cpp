#include "world/ParticleEffectController.h"

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

// One burst of particles that live `lifetime` seconds; not started on its own.
engine::ParticleSystem& OneShot(engine::Object& o, float lifetime) {
  auto& s = o.AddComponent<engine::ParticleSystem>();
  s.playOnAwake = false;
  s.looping = false;
  s.duration = 0.1f;
  s.rateOverTime = 0;
  s.startSpeed = 0;
  s.startLifetime = lifetime;
  s.bursts = {{0, 3}};
  return s;
}

// Looks at the effect after every Update of the frame.
class Watcher : public engine::Component {
  ENGINE_COMPONENT(Watcher)

 public:
  engine::Ref<engine::ParticleSystem> shorter, longer;
  std::vector<std::pair<bool, bool>>* seen = nullptr;  // playing: shorter, longer
  void LateUpdate() override {
    seen->emplace_back(shorter && shorter->IsPlaying(), longer && longer->IsPlaying());
  }
};

TEST(ParticleEffectController, StartsItsSystemsAndGoesInTheFirstFrameAfterTheLastStops) {
  engine::testing::TestRuntime t(0.1f);
  auto root = engine::Object::Create("Puff");
  root->AddComponent<ParticleEffectController>();
  engine::ParticleSystem& shorter = OneShot(*root, 1.5f);
  engine::ParticleSystem& longer = OneShot(root->AddChild("Smoke"), 3);
  engine::Object& off = root->AddChild("Unused");
  // Inactive: neither started nor waited for.
  engine::Ref<engine::ParticleSystem> unused = &off.AddComponent<engine::ParticleSystem>();
  unused->looping = true;
  off.SetActive(false);
  engine::Ref<engine::Object> effect = &t->AddToScene(std::move(root));

  std::vector<std::pair<bool, bool>> seen;
  Watcher& w = t->CreateObject("Watcher").AddComponent<Watcher>();
  w.shorter = &shorter;
  w.longer = &longer;
  w.seen = &seen;

  bool unusedStarted = false;
  ASSERT_TRUE(t.RunUntil(
      [&] {
        unusedStarted |= unused && unused->IsPlaying();
        return !effect;
      },
      100));
  EXPECT_FALSE(unusedStarted);
  // Particles born in the first frame die a frame or two after their
  // lifetime, depending on the summed frame times.
  ASSERT_GE(seen.size(), 30u);
  // Alive in every frame in which the 3 s system still played; gone at the
  // end of the first frame in which it did not.
  EXPECT_EQ(seen.back(), std::make_pair(false, false));
  for (size_t i = 0; i + 1 < seen.size(); ++i)
    EXPECT_TRUE(seen[i].second) << "frame " << i;
  EXPECT_TRUE(seen[0].first);  // started by the controller
  EXPECT_NEAR(static_cast<float>(seen.size()) * 0.1f, 3.0f, 0.25f);
  size_t shorterFrames = 0;
  while (shorterFrames < seen.size() && seen[shorterFrames].first)
    ++shorterFrames;
  EXPECT_NEAR(static_cast<float>(shorterFrames) * 0.1f, 1.5f, 0.25f);
}

TEST(ParticleEffectController, WithoutSystemsTheEffectGoesInItsFirstFrame) {
  engine::testing::TestRuntime t(0.1f);
  engine::Object& o = t->CreateObject("Empty");
  o.AddChild("Mesh");
  o.AddComponent<ParticleEffectController>();
  engine::Ref<engine::Object> effect = &o;
  t.Frame();
  EXPECT_FALSE(effect);
}

TEST(ParticleEffectController, ALoopingSystemKeepsItAliveUntilOtherCodeDestroysTheSystem) {
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "system's object destroyed" : "system component destroyed");
    engine::testing::TestRuntime t(0.1f);
    engine::Object& o = t->CreateObject("Fire");
    o.AddComponent<ParticleEffectController>();
    engine::Object& flames = o.AddChild("Flames");
    auto& loop = flames.AddComponent<engine::ParticleSystem>();
    loop.startLifetime = 0.5f;
    engine::Ref<engine::Object> effect = &o;
    t.Frames(100);
    ASSERT_TRUE(effect);
    if (wholeObject) {
      t->Destroy(flames);
    } else {
      t->Destroy(loop);
    }
    t.Frame();  // the system goes at the end of this frame
    ASSERT_TRUE(effect);
    t.Frame();
    EXPECT_FALSE(effect);
  }
}

}  // namespace
}  // namespace vorn
