// The character's look: the block stack, the gun with its chunk effects, the
// pickup particles, the oxygen gauge and hit effect, and the animator.

#include "character/CharacterRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterTestWorld.h"
#include "character/ProjectileDamageTrigger.h"

namespace vorn {
namespace {

using engine::Object;
using testing::CharacterTestWorld;

engine::AnimatorState State(const std::string& name) {
  engine::AnimatorState state;
  state.name = name;
  return state;
}

std::shared_ptr<engine::AnimatorController> LookController() {
  auto c = std::make_shared<engine::AnimatorController>();
  using Type = engine::AnimatorParameterType;
  // The names are written out instead of taken from the renderer's constants, so a changed
  // constant no longer matches this controller.
  c->parameters = {{"Speed", Type::Float},
                   {"IsOnGround", Type::Bool},
                   {"Jump", Type::Trigger},
                   {"Die", Type::Trigger}};
  engine::AnimatorLayer base;
  base.name = "Base";
  // Idle comes first, so finding the layer in Celebrate later shows that the renderer switched it.
  base.states = {State("Idle"), State("Celebrate")};
  engine::AnimatorLayer gun;
  gun.name = "Gun";
  // Starting at 0 means that any weight seen later was put there by the renderer.
  gun.defaultWeight = 0;
  gun.states = {State("Hold")};
  c->layers = {base, gun};
  return c;
}

// A character whose renderer has `woodSlots` wood and `rockSlots` rock
// models, both guns, a suction system, a land system, the gauge and the hit
// effect, all built before the renderer's creation step.
struct Look {
  explicit Look(int woodSlots = 6, int rockSlots = 6) {
    auto tree = Object::Create("Look");
    Object& look = *tree;
    animator = &look.AddComponent<engine::Animator>();
    // The controller supplies the second layer; without it Update would skip the gun weight
    // altogether.
    animator->SetController(LookController());
    Object& wood = look.AddChild("Wood");
    Object& rock = look.AddChild("Rock");
    for (int i = 0; i < woodSlots; ++i)
      wood.AddChild("W" + std::to_string(i)).AddComponent<WoodBlock>();
    for (int i = 0; i < rockSlots; ++i)
      rock.AddChild("R" + std::to_string(i)).AddComponent<RockBlock>();
    Object& pickup = look.AddChild("Pickup");
    suction = &pickup.AddChild("Suction").AddComponent<engine::ParticleSystem>();
    Object& land = look.AddChild("Land");
    blowing = &land.AddChild("Blowing").AddComponent<engine::ParticleSystem>();
    target = &look.AddChild("Target");
    target->GetTransform().SetLocalPosition({0, 1, 1});

    r = &look.AddComponent<CharacterRenderer>();
    r->animator = animator;
    r->woodBlocksParent = &wood;
    r->rockBlocksParent = &rock;
    r->resourcePickupEffects = &pickup;
    r->landEmittanceEffects = &land;
    r->handGun = &look.AddChild("HandGun");
    r->holsterGun = &look.AddChild("HolsterGun");
    r->resourcePickupTarget = target;
    r->oxygenFill = &look.AddChild("Fill");
    r->oxygenFillParticleEffect = &look.AddChild("OxygenFx");
    // These speeds and the lifetime default to 0, at which the gun layer and the particles would
    // not move. The values here fix the numbers the tests expect.
    r->gunPullOutSpeed = 5;
    r->resourcePickupEffectsSpeed = 6;
    r->oxygenFxLifetime = 1;
    // Adoption puts the finished tree under a character, which Awake needs when it searches the
    // parents. Ownership moves but the objects stay where they are, so the pointers taken above
    // remain valid.
    w.character->GetObject().AdoptChild(std::move(tree));
    w.Steps(1);  // the renderer's first frame
  }

  // Per slot: "W" or "R" for the model shown, "." for none, "!" for both.
  std::string Shown() const {
    std::string s;
    // The longer list sets the length of the text, so 3 wood and 2 rock slots give three
    // characters.
    for (size_t k = 0; k < std::max(r->woodBlocks.size(), r->rockBlocks.size()); ++k) {
      const bool wood = k < r->woodBlocks.size() && r->woodBlocks[k]->GetObject().ActiveSelf();
      // The index check comes first because the lists may differ in length.
      const bool rock = k < r->rockBlocks.size() && r->rockBlocks[k]->GetObject().ActiveSelf();
      s += wood && rock ? '!' : wood ? 'W' : rock ? 'R' : '.';
    }
    return s;
  }
  // The stack as the renderer keeps it, bottom first.
  std::string Stack() const {
    std::string s;
    for (const auto& b : r->resourceBlocks)
      s += dynamic_cast<WoodBlock*>(b.Get()) ? 'W' : 'R';
    return s;
  }
  // Both halves are needed: it is false also when both guns show or neither does.
  bool GunOut() const { return r->handGun->ActiveSelf() && !r->holsterGun->ActiveSelf(); }

  CharacterTestWorld w;
  CharacterRenderer* r = nullptr;
  engine::Animator* animator = nullptr;
  engine::ParticleSystem* suction = nullptr;
  engine::ParticleSystem* blowing = nullptr;
  Object* target = nullptr;
};

struct StackStep {
  char kind;   // 'W' or 'R'
  int amount;  // added when positive, removed when negative
  std::string shown;
};
// Steps run in order on one stack, and each expected text describes the state after its step.
struct StackCase {
  const char* name;
  int woodSlots, rockSlots;
  std::vector<StackStep> steps;
};

TEST(CharacterRendererStack, KeepsArrivalOrderAndClosesAGapFromAbove) {
  // With 3 slots of each kind, a fourth wood finds no slot 3 and stays unseen; after one wood
  // leaves, the first of two rocks takes slot 2 and the second is left out. With only 2 rock
  // slots, a rock arriving above two wood would need slot 2, so adding and removing it changes
  // nothing visible.
  const StackCase cases[] = {
      {"mixed, then one of each kind leaves",
       6,
       6,
       {{'W', 2, "WW...."},
        {'R', 1, "WWR..."},
        {'W', 1, "WWRW.."},
        {'W', -1, "WWR..."},
        {'R', -1, "WW...."}}},
      {"wood under two rocks leaves",
       6,
       6,
       {{'W', 1, "W....."}, {'R', 2, "WRR..."}, {'W', -1, "RR...."}}},
      {"no wood to remove", 6, 6, {{'R', 2, "RR...."}, {'W', -1, "RR...."}}},
      // More blocks than models: carried, not shown, never read past the lists.
      {"beyond the last model", 3, 3, {{'W', 4, "WWW"}, {'W', -1, "WW."}, {'R', 2, "WWR"}}},
      {"fewer rock models than wood", 3, 2, {{'W', 2, "WW."}, {'R', 1, "WW."}, {'R', -1, "WW."}}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh character for each case, so no blocks carry over.
    Look look(c.woodSlots, c.rockSlots);
    for (const StackStep& s : c.steps) {
      CharacterRenderer& r = *look.r;
      if (s.kind == 'W') {
        // The removal listeners take a positive count, hence the sign change.
        s.amount > 0 ? r.OnWoodAdded(s.amount) : r.OnWoodRemoved(-s.amount);
      } else {
        s.amount > 0 ? r.OnRocksAdded(s.amount) : r.OnRocksRemoved(-s.amount);
      }
      EXPECT_EQ(look.Shown(), s.shown) << s.kind << s.amount;
      std::string visible = s.shown;
      // With the empty slots taken out, the models shown must equal the renderer's own list, which
      // catches a model left on after its entry is gone.
      std::erase(visible, '.');
      EXPECT_EQ(look.Stack(), visible);
    }
  }
}

TEST(CharacterRendererStack, FollowsTheCharactersAmountsWithRestoredRockBelowWood) {
  Look look;
  look.w.save->SetCurrentWood(2);
  look.w.save->SetCurrentRock(1);
  // Goes through the character rather than the listeners, so it also covers their registration.
  // The rock appears at the bottom although wood was set first: the order comes from the loading,
  // not from the save calls.
  look.w.character->LoadCharacterResources();
  EXPECT_EQ(look.Shown(), "RWW...");
  look.w.character->AddRocks(1);
  // The stack becomes RWWR. The uppermost wood, in slot 2, then leaves and the rock above drops
  // into its place, giving RWR.
  look.w.character->RemoveWood(1);
  EXPECT_EQ(look.Shown(), "RWR...");
}

TEST(CharacterRendererGun, IsOutWhileAnyResourceChunkFliesAndLandBlowingRuns) {
  Look look;
  GameEvents& events = *look.w.events;
  // Three chunks, so that two removals still leave one flying and only the third holsters the gun.
  for (int i = 0; i < 3; ++i)
    events.onDissolveChunkCreated.Invoke();
  EXPECT_TRUE(look.GunOut());
  EXPECT_TRUE(look.suction->IsEmitting());
  look.w.Steps(20);
  // At 0.02 s a step and speed 5 each step closes a tenth of the gap, so 20 steps reach 1 -
  // 0.9^20, about 0.88.
  EXPECT_GT(look.animator->GetLayerWeight(1), 0.8f);  // pulled out, smoothly
  events.onDissolveChunkDestroyed.Invoke();
  events.onDissolveChunkDestroyed.Invoke();
  EXPECT_TRUE(look.GunOut());
  events.onDissolveChunkDestroyed.Invoke();
  EXPECT_FALSE(look.GunOut());
  EXPECT_TRUE(look.r->holsterGun->ActiveSelf());
  EXPECT_FALSE(look.suction->IsPlaying());
  EXPECT_FALSE(look.suction->GetObject().ActiveSelf());
  // The target is checked, not the weight, which still needs several frames to come down.
  EXPECT_EQ(look.r->targetLayerWeight, 0);

  // Land chunks keep no count: each start and stop acts at once.
  events.onLandChunkCreated.Invoke();
  events.onLandChunkCreated.Invoke();
  EXPECT_TRUE(look.GunOut());
  EXPECT_TRUE(look.blowing->IsEmitting());
  events.onLandChunkDestroyed.Invoke();
  EXPECT_FALSE(look.GunOut());
  EXPECT_FALSE(look.blowing->IsPlaying());
  // The land events above must leave the resource count alone.
  EXPECT_EQ(look.r->currentNumberOfDissolveChunks, 0);
}

TEST(CharacterRendererGun, DeathDropsTheGunLayerAtOnceAndHolsters) {
  Look look;
  look.w.events->onDissolveChunkCreated.Invoke();
  // Thirty steps bring the weight to about 0.96, so the fall to 0 checked below is a real drop.
  look.w.Steps(30);
  ASSERT_GT(look.animator->GetLayerWeight(1), 0.9f);
  // Only the event is raised, which isolates the renderer's reaction to it.
  look.w.character->onCharacterDied.Invoke();
  EXPECT_EQ(look.animator->GetLayerWeight(1), 0);
  EXPECT_TRUE(look.animator->IsTriggerSet("Die"));
  EXPECT_FALSE(look.GunOut());
  EXPECT_FALSE(look.r->resourcePickupEffects->ActiveSelf());
  look.w.Steps(10);  // the chunk still flying does not pull it out again
  EXPECT_EQ(look.animator->GetLayerWeight(1), 0);
}

TEST(CharacterRendererEffects, PickupParticlesArePulledTowardTheTargetOlderOnesHarder) {
  Look look;
  look.w.t.SetFrameTime(0.02f);
  struct Case {
    engine::ParticleSystem::SimulationSpace space;
    float age;  // share of the lifetime already lived
  };
  const Case cases[] = {{engine::ParticleSystem::SimulationSpace::World, 0.5f},
                        {engine::ParticleSystem::SimulationSpace::World, 0.0f},
                        {engine::ParticleSystem::SimulationSpace::Local, 1.0f}};
  engine::ParticleSystem& ps = *look.suction;
  // With no speed and no emission, the pull is the only thing that moves a particle, and Emit
  // below is the only source of one.
  ps.startSpeed = 0;
  ps.rateOverTime = 0;
  // One frame of 0.02 s uses up just 0.0002 of this lifetime, so the age set for a case barely
  // changes before it is used.
  ps.startLifetime = 100;
  // Moving the system off the origin makes its local space differ from world space, so a missing
  // conversion would show.
  ps.GetTransform().SetLocalPosition({2, 0, 0});
  look.w.events->onDissolveChunkCreated.Invoke();
  for (const Case& c : cases) {
    ps.simulationSpace = c.space;
    // Removes the particle of the previous case, so index 0 is the one just emitted.
    ps.Clear();
    ps.Emit(1);
    engine::Particle& p = ps.Particles()[0];
    p.remainingLifetime = 100 * (1 - c.age);
    p.position = engine::Vec3(0);
    // Comparing in world space lets one formula serve both simulation spaces.
    const engine::Vec3 before = ps.WorldPosition(p);
    const engine::Vec3 goal = look.target->GetTransform().Position();
    look.w.t.Frame();
    // One frame of 0.02 s at strength 6: age × 0.12 of the way.
    const engine::Vec3 moved = ps.WorldPosition(ps.Particles()[0]) - before;
    // The shares are 0.06 at half age, 0 for a newborn particle and 0.12 at full age.
    const engine::Vec3 expected = (goal - before) * (c.age * 0.02f * 6);
    EXPECT_NEAR(moved.x, expected.x, 1e-3) << c.age;
    EXPECT_NEAR(moved.y, expected.y, 1e-3) << c.age;
    EXPECT_NEAR(moved.z, expected.z, 1e-3) << c.age;
  }
}

TEST(CharacterRendererEffects, OxygenGaugeFillsByOxygenAndAHitRestartsTheEffect) {
  Look look;
  // Half of the ceiling of 100, so the gauge should stand at 0.5 in height and keep its full
  // width.
  look.w.character->currentOxygen = 50;
  look.w.Steps(1);
  EXPECT_FLOAT_EQ(look.r->oxygenFill->GetTransform().LocalScale().y, 0.5f);
  EXPECT_FLOAT_EQ(look.r->oxygenFill->GetTransform().LocalScale().x, 1.0f);

  // Two hits 0.5 s apart, each keeping the effect up for 1 s.
  ProjectileDamageTrigger hit;
  Object& fx = *look.r->oxygenFillParticleEffect;
  EXPECT_FALSE(fx.ActiveSelf());
  look.w.events->onOxygenDamageDealt.Invoke(&hit);
  look.w.Steps(25);
  look.w.events->onOxygenDamageDealt.Invoke(&hit);
  // Starts at 25 for the steps already run since the first hit. The limit of 200 ends the loop if
  // the effect never goes off.
  int shownSteps = 25;
  while (fx.ActiveSelf() && shownSteps < 200) {
    look.w.Steps(1);
    ++shownSteps;
  }
  // The second hit comes at 0.5 s and lasts 1 s, giving 1.5 s or 75 steps; the tolerance allows
  // one step either way.
  EXPECT_NEAR(shownSteps * 0.02f, 1.5f, 0.03f);
  EXPECT_FALSE(look.r->showOxygenFxRoutine);
}

TEST(CharacterRendererAnimator, FollowsTheCharacterAndItsEvents) {
  Look look;
  look.w.Body().SetVelocity({2.5f, 0, 0});
  look.w.Steps(1);
  EXPECT_NEAR(look.animator->GetFloat("Speed"), look.w.character->CurrentSidewaysSpeedNormalized(),
              1e-5);
  // Rules out a match in which both speeds are simply 0.
  EXPECT_GT(look.animator->GetFloat("Speed"), 0.1f);
  EXPECT_EQ(look.animator->GetBool("IsOnGround"), look.w.character->IsOnGround());
  look.w.character->onJump.Invoke();
  EXPECT_TRUE(look.animator->IsTriggerSet("Jump"));
  // A halted animator shows that the win event restores the speed as well as choosing the state.
  look.animator->speed = 0;
  look.w.events->onGameWonStateEntered.Invoke();
  EXPECT_EQ(look.animator->speed, 1);
  EXPECT_EQ(look.animator->CurrentStateInfo(0).name, "Celebrate");
}

TEST(CharacterRendererAnimator, DestroyedRendererNoLongerListensToJumps) {
  Look look;
  // Other parts may listen to jumps too, so the test expects one listener fewer rather than none.
  const size_t before = look.w.character->onJump.ListenerCount();
  look.w.t->Destroy(look.r->GetObject());
  look.w.Steps(1);
  EXPECT_EQ(look.w.character->onJump.ListenerCount(), before - 1);
}

}  // namespace
}  // namespace vorn
