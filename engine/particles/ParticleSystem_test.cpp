// Particle systems: emission, lifetime, play/stop, live particle access.

#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/draw/UiDrawList.h"
#include "engine/particles/ParticleModule.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

using testing::TestRuntime;

// Gives a system that emits nothing by itself, with still particles that live exactly one second,
// so each test sets only what it checks.
ParticleSystem& AddSystem(Object& o) {
  auto& s = o.AddComponent<ParticleSystem>();
  s.rateOverTime = 0;
  s.startSpeed = 0;
  s.startLifetime = 1;
  return s;
}

TEST(ParticleSystem, OneShotBurstLivesItsLifetimeAndPlaysUntilTheLastParticleDies) {
  TestRuntime t(0.1f);
  ParticleSystem& s = AddSystem(t->CreateObject());
  s.looping = false;
  s.duration = 0.5f;
  s.bursts = {{0, 5}};
  t.Frame();
  EXPECT_EQ(s.ParticleCount(), 5);
  t.Frames(6);  // the duration is over: no more emission, particles still alive
  EXPECT_FALSE(s.IsEmitting());
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.ParticleCount(), 5);
  // The first frame emits without ageing; the six after it take 0.6 s off the one second.
  EXPECT_NEAR(s.Particles()[0].remainingLifetime, 0.4f, 1e-4f);
  // Nine ageing steps leave about 0.1 s, so the particles are still alive here and the next frame
  // removes them.
  t.Frames(3);
  EXPECT_TRUE(s.IsPlaying());
  t.Frame();
  EXPECT_EQ(s.ParticleCount(), 0);
  EXPECT_FALSE(s.IsPlaying());
}

TEST(ParticleSystem, RateAndRepeatedBurstsEmitEveryLoop) {
  TestRuntime t(0.1f);
  ParticleSystem& s = AddSystem(t->CreateObject());
  // Far longer than the test, so nothing dies and the live count equals the total emitted.
  s.startLifetime = 100;
  s.duration = 1;
  s.rateOverTime = 10;
  s.bursts = {{0.5f, 3, 2, 0.2f}};  // 3 at 0.5 s and 3 more at 0.7 s
  t.Frames(10);
  EXPECT_EQ(s.ParticleCount(), 10 + 6);
  t.Frames(10);
  EXPECT_EQ(s.ParticleCount(), 2 * (10 + 6));
}

// A spawned effect's list is sized at its first particle for all its
// emission can keep alive: the particles never move while it plays (a burst
// effect, a looping rate, and both, each run until its count is steady).
TEST(ParticleSystem, TheFirstParticleMakesRoomForAllTheEmissionKeepsAlive) {
  struct Case {
    const char* name;
    bool looping;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
  };
  // The list makes room for 91, 51 and 63 particles in turn. In the first case only 60 are
  // emitted, as the third repeat falls at 1.2 s, after the cycle's end; the estimate counts it all
  // the same.
  const Case cases[] = {
      {"one-shot bursts", false, 0, {{0, 30, 3, 0.6f}}},
      {"looping rate", true, 25, {}},
      {"looping rate and bursts", true, 10, {{0, 5, 2, 0.1f}, {0.5f, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRuntime t(0.05f);
    ParticleSystem& s = AddSystem(t->CreateObject());
    s.looping = c.looping;
    s.duration = 1;
    s.startLifetime = {1.4f, 2};
    s.rateOverTime = c.rate;
    s.bursts = c.bursts;
    t.Frame();
    ASSERT_GT(s.ParticleCount(), 0);
    // If the list outgrew its reservation it would move, and this address would no longer match.
    const Particle* first = s.Particles().data();
    int most = 0;
    // Six seconds, three times the longest lifetime, so the looping cases settle and the one-shot
    // case runs empty.
    for (int frame = 0; frame < 120; ++frame) {
      t.Frame();
      most = std::max(most, s.ParticleCount());
      ASSERT_EQ(s.Particles().empty() ? first : s.Particles().data(), first) << "frame " << frame;
    }
    // Gives the address check its weight: with only a few particles alive, an unmoved list would
    // prove little.
    EXPECT_GT(most, 20);
  }
}

TEST(ParticleSystem, StopWithoutClearLetsParticlesDieAndStopWithClearEndsAtOnce) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear" : "keep");
    TestRuntime t(0.1f);
    Object& parent = t->CreateObject();
    ParticleSystem& s = AddSystem(parent);
    s.rateOverTime = 20;
    Object& child = parent.AddChild();
    ParticleSystem& c = AddSystem(child);
    c.rateOverTime = 20;
    // Rate 20 gives two particles a frame, so both lists hold about ten when Stop comes.
    t.Frames(5);
    ASSERT_GT(s.ParticleCount(), 0);
    ASSERT_GT(c.ParticleCount(), 0);
    s.Stop(true, clear ? ParticleSystem::StopBehavior::StopEmittingAndClear
                       : ParticleSystem::StopBehavior::StopEmitting);
    EXPECT_EQ(s.IsPlaying(), !clear);
    EXPECT_EQ(c.IsPlaying(), !clear);
    const int before = s.ParticleCount();
    t.Frame();
    EXPECT_LE(s.ParticleCount(), before);  // nothing new
    // With the frame above that makes 1.1 s, longer than the one-second lifetime, so even the
    // newest particles are gone.
    t.Frames(10);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FALSE(c.IsPlaying());
  }
}

TEST(ParticleSystem, PlayWithChildrenStartsInactiveChildrenWhichSimulateOnceShown) {
  TestRuntime t(0.1f);
  Object& parent = t->CreateObject();
  ParticleSystem& s = AddSystem(parent);
  Object& child = parent.AddChild();
  ParticleSystem& c = AddSystem(child);
  c.rateOverTime = 10;
  s.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  child.SetActive(false);
  s.Stop(false);
  s.Play(true);
  // Play sets the emitting flag on the inactive child too, which is enough for IsPlaying before
  // any particle exists.
  EXPECT_TRUE(c.IsPlaying());
  t.Frames(5);
  EXPECT_EQ(c.ParticleCount(), 0);
  child.SetActive(true);
  t.Frames(5);
  EXPECT_GT(c.ParticleCount(), 0);
}

// Stops every system below it on creation, as an owner does that starts its
// effects only when something happens.
class StopsEffectsOnAwake : public Component {
  ENGINE_COMPONENT(StopsEffectsOnAwake)
 public:
  // Runs before the child systems are first enabled, so the stop is remembered and their first
  // OnEnable skips Play.
  void Awake() override {
    for (ParticleSystem* s : GetObject().GetComponentsInChildren<ParticleSystem>(true))
      s->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  }
};

TEST(ParticleSystem, PlayOnAwakeLeavesASystemItsOwnerStoppedFirstStoppedUntilPlayed) {
  for (bool owner : {false, true}) {
    SCOPED_TRACE(owner ? "stopped by its owner" : "alone");
    TestRuntime t(0.1f);
    auto tpl = Object::Create("effect");
    if (owner) tpl->AddComponent<StopsEffectsOnAwake>();
    ParticleSystem& authored = AddSystem(tpl->AddChild("burst"));
    authored.playOnAwake = true;
    Object& source = t->GetResources().AddTemplate("effect", std::move(tpl));
    Object& copy = t->Instantiate(source);
    ParticleSystem& s = *copy.Child(0).GetComponent<ParticleSystem>();
    t.Frame();
    EXPECT_EQ(s.IsEmitting(), !owner);
    // Shown again later, it plays on awake as authored.
    copy.Child(0).SetActive(false);
    // This is not the first enable, and the remembered stop counts only for that one.
    copy.Child(0).SetActive(true);
    EXPECT_TRUE(s.IsEmitting());
  }
}

TEST(ParticleSystem, LiveParticleEditsStick) {
  TestRuntime t(0.1f);
  ParticleSystem& s = AddSystem(t->CreateObject());
  s.bursts = {{0, 3}};
  s.looping = false;
  t.Frame();
  ASSERT_EQ(s.ParticleCount(), 3);
  s.Particles()[0].position = {5, 6, 7};
  s.Particles()[1].velocity = {1, 0, 0};
  // Zero gets the particle removed at the next step; the erase keeps the order of the others, so
  // indices 0 and 1 stay valid.
  s.Particles()[2].remainingLifetime = 0;
  const float x = s.Particles()[1].position.x;
  t.Frame();
  ASSERT_EQ(s.ParticleCount(), 2);
  EXPECT_EQ(s.Particles()[0].position, Vec3(5, 6, 7));
  EXPECT_NEAR(s.Particles()[1].position.x, x + 0.1f, 1e-5f);
  EXPECT_EQ(s.Particles()[0].startLifetime, 1);
}

TEST(ParticleSystem, GravityAndStartSpeedMoveParticlesAndTheyAreDrawn) {
  TestRuntime t(0.1f);
  t->AddModule<UiDrawListModule>();
  t->AddModule<ParticleModule>();
  Object& o = t->CreateObject();
  o.GetTransform().SetPosition({0, 10, 0});
  ParticleSystem& s = AddSystem(o);
  // A box of zero size takes the randomness out: the particle starts exactly at the object's
  // position and heads along +Z.
  s.shape = ParticleSystem::Shape::Box;
  s.boxSize = Vec3(0);
  s.startSpeed = 2;  // along +Z
  s.gravityModifier = 1;
  s.startSize = 0.5f;
  s.bursts = {{0, 1}};
  s.looping = false;
  t.Frame();
  // Five steps move the particle for 0.5 s: z reaches 2 * 0.5 = 1 and the fall speed 4.905.
  t.Frames(5);
  const Particle& p = s.Particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(p.position.z, 1.0f, 1e-3f);
  // The bound is about 9.27; velocity is updated before position, so the stepped fall is 1.47 and
  // y ends near 8.53.
  EXPECT_LT(p.position.y, 10 - 0.5f * 9.81f * 0.25f + 0.5f);
  const auto& quads = t->GetModule<UiDrawListModule>()->list.particles;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].position, p.position);
  EXPECT_EQ(quads[0].size, 0.5f);
}

}  // namespace
}  // namespace engine
