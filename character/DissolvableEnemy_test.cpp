// A turret built in code beside the real character on real physics: when it
// starts and stops shooting, how it holds while it grows or dissolves, what
// its shots cost, a wrong state, its level bar, the attack animation's
// controller swap, and a full dissolve and regrowth.

#include "character/DissolvableEnemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "character/AttackAnimStateBehavior.h"
#include "character/CharacterRenderer.h"
#include "character/HealthBar.h"
#include "character/ProjectileDamageTrigger.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/DissolveTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "testing/ShippedContent.h"
#include "world/ApplyImpulseWhenEnabled.h"

namespace vorn {
namespace {

using engine::Vec3;
using State = DissolvableEnemy::State;

constexpr float kFrame = 0.02f;
constexpr float kVolumeRadius = 5;

// Records the game time of every new projectile, in LateUpdate (after the
// routines that fire them).
struct ShotLog : engine::Component {
  ENGINE_COMPONENT(ShotLog)
 public:
  std::vector<float> times;
  size_t seen = 0;
  void LateUpdate() override {
    const size_t now = GetRuntime().FindObjectsOfType<ProjectileDamageTrigger>().size();
    for (; seen < now; ++seen)
      times.push_back(GetRuntime().GetTime().time);
  }
};

// Sets a state from inside a frame callback.
struct StateWriter : engine::Component {
  ENGINE_COMPONENT(StateWriter)
 public:
  DissolvableEnemy* enemy = nullptr;
  int value = 0;
  int updates = 0;
  void Update() override {
    if (updates++ == 0) enemy->SetCurrentState(static_cast<State>(value));
  }
};

struct EnemyWorld : testing::CharacterTestWorld {
  // The turret stands at kAt facing away from the character (which starts at
  // the origin, outside the volume).
  static constexpr Vec3 kAt{0, 0, 8};

  explicit EnemyWorld(float attackFrequency = 0.5f)
      : CharacterTestWorld(testing::DissolveSettings()) {
    shots = &t->CreateObject("Shots").AddComponent<ShotLog>();
    auto root = engine::Object::Create("Turret");
    root->GetTransform().SetPosition(kAt);
    auto& e = root->AddComponent<DissolvableEnemy>();
    DissolvableObjectRig::Options options;
    options.totalResources = 2;
    options.pieces = {{0, 0.3f, 0}, {0, 0.9f, 0}};
    options.growBackTime = 1.5f;
    DissolvableObjectRig::Build(*root, e, options);
    auto& volume = root->AddComponent<engine::SphereCollider>();
    volume.radius = kVolumeRadius;
    volume.isTrigger = true;
    e.attackFrequency = attackFrequency;
    e.headRoot = &root->AddChild("Head");
    engine::Object& muzzle = e.headRoot->AddChild("Muzzle");
    muzzle.GetTransform().SetLocalPosition({0, 1, 0.8f});
    e.projectileSource = &muzzle;
    e.projectileTemplate = &t->GetResources().AddTemplate("Shot", Shot());
    bar = &root->AddChild("Bar").AddComponent<HealthBar>();
    enemy = t->AddToScene(std::move(root)).GetComponent<DissolvableEnemy>();
    Steps(1);
  }

  // A light ball without gravity pushed forward at 8 m/s.
  static std::unique_ptr<engine::Object> Shot() {
    auto shot = engine::Object::Create("Shot");
    auto& body = shot->AddComponent<engine::Rigidbody>();
    body.mass = 0.05f;
    body.useGravity = false;
    shot->AddComponent<engine::SphereCollider>().radius = 0.1f;
    shot->AddComponent<ApplyImpulseWhenEnabled>().impulse = {0, 0, 0.4f};
    shot->AddComponent<ProjectileDamageTrigger>().oxygenDamage = 7;
    return shot;
  }

  // Inside the volume, out of the character's pickup reach.
  void StepIn(float x = 0) { MoveTo(x, kAt.z - 3.5f); }
  void StepOut() { MoveTo(0, -4); }
  void Seconds(float s) { Steps(static_cast<int>(std::lround(s / kFrame))); }
  float Now() { return t->GetTime().time; }
  // The turret's forward, flattened, against the direction to the character.
  float AimError() {
    Vec3 to = character->GetTransform().Position() - enemy->GetTransform().Position();
    to.y = 0;
    return glm::degrees(std::acos(
        glm::clamp(glm::dot(glm::normalize(to), enemy->GetTransform().Forward()), -1.0f, 1.0f)));
  }

  DissolvableEnemy* enemy = nullptr;
  HealthBar* bar = nullptr;
  ShotLog* shots = nullptr;
};

TEST(DissolvableEnemy, ShootsOneFrameAfterEnteringThenOncePerPeriodAndStopsOnLeaving) {
  EnemyWorld w;
  w.Seconds(1);
  EXPECT_TRUE(w.shots->times.empty());
  EXPECT_EQ(w.enemy->CurrentState(), State::Idle);

  w.StepIn();
  w.Steps(1);  // the trigger enters in this frame's physics step
  const float entered = w.Now();
  ASSERT_EQ(w.enemy->CurrentState(), State::Attacking);
  // A second enter changes nothing: still one aim and one fire routine.
  w.enemy->OnTriggerEnter(*w.character->GetComponent<engine::CapsuleCollider>());
  w.Seconds(1.1f);
  ASSERT_EQ(w.shots->times.size(), 3u);
  EXPECT_NEAR(w.shots->times[0] - entered, kFrame, 1e-4f);
  EXPECT_NEAR(w.shots->times[1] - w.shots->times[0], 0.5f, kFrame + 1e-4f);
  EXPECT_NEAR(w.shots->times[2] - w.shots->times[1], 0.5f, kFrame + 1e-4f);
  EXPECT_LT(w.AimError(), 1.0f);
  // Yaw only: the turret stands upright.
  EXPECT_NEAR(w.enemy->GetTransform().Up().y, 1.0f, 1e-5f);

  // Out between two shots: the next one never leaves.
  w.StepOut();
  w.Steps(2);
  EXPECT_EQ(w.enemy->CurrentState(), State::Idle);
  w.Seconds(2);
  EXPECT_EQ(w.shots->times.size(), 3u);
}

TEST(DissolvableEnemy, NeitherTurnsNorFiresWhileGrowingOrDissolvingAndResumesWithinAQuarter) {
  for (const bool growing : {true, false}) {
    SCOPED_TRACE(growing ? "growing" : "dissolving");
    EnemyWorld w;
    w.StepIn();
    w.Seconds(0.2f);
    ASSERT_EQ(w.shots->times.size(), 1u);
    if (growing) {
      w.enemy->isGrowing = true;
      w.enemy->growBackTimeLeft = 100;  // waits to reappear for as long as the test runs
    } else {
      w.enemy->isDissolving = true;
    }
    // The character moves inside the volume: the turret does not follow.
    w.StepIn(2.5f);
    w.Seconds(2);
    EXPECT_EQ(w.shots->times.size(), 1u);
    EXPECT_GT(w.AimError(), 20.0f);

    w.enemy->isGrowing = false;
    w.enemy->isDissolving = false;
    const float cleared = w.Now();
    w.Seconds(0.3f);
    ASSERT_EQ(w.shots->times.size(), 2u);
    EXPECT_LE(w.shots->times[1] - cleared, 0.25f + kFrame + 1e-4f);
    EXPECT_LT(w.AimError(), 1.0f);
  }
}

struct OxygenFxWorld : EnemyWorld {
  OxygenFxWorld() : EnemyWorld(0.5f) {
    settings->oxygenWarningData = {{95, "sprites/o2_95.png"}, {90, "sprites/o2_90.png"}};
    AddOxygenWarningTemplate();
    renderer = character->GetObject().GetComponentInChildren<CharacterRenderer>();
    fx = &renderer->GetObject().AddChild("OxygenFx");
    fx->SetActive(false);
    renderer->oxygenFillParticleEffect = fx;
    renderer->oxygenFxLifetime = 5;
    // After the character's own listener: its warnings are up by then.
    events->onOxygenDamageDealt.innerEvent.AddListener([this](ProjectileDamageTrigger*) {
      ++hits;
      warningsAtHit.push_back(t->FindObjectsOfType<testing::WarningStandIn>().size());
    });
  }
  // A shot from `from` along +X (or the direction given).
  void Fire(Vec3 from, Vec3 direction) {
    t->Instantiate(*enemy->projectileTemplate, from, engine::math::LookRotation(direction));
  }
  CharacterRenderer* renderer = nullptr;
  engine::Object* fx = nullptr;
  int hits = 0;
  std::vector<size_t> warningsAtHit;
};

TEST(ProjectileDamageTrigger, OnlyThePlayerIsHitAndEachHitCostsItsDamageOnce) {
  OxygenFxWorld w;
  // A wall without the tag first.
  engine::Object& wall = w.t->CreateObject("Wall");
  wall.GetTransform().SetPosition({-3, 1, 0});
  wall.AddComponent<engine::BoxCollider>().size = {0.2f, 2, 2};
  w.Fire({-1.5f, 1, 0}, {-1, 0, 0});
  w.Seconds(1);
  EXPECT_EQ(w.hits, 0);
  EXPECT_EQ(w.character->currentOxygen, 100);

  // Then the character, twice: 100 → 93 crosses 95, 93 → 86 crosses 90.
  for (int shot = 1; shot <= 2; ++shot) {
    w.Fire({2, 1, 0}, {-1, 0, 0});
    w.Seconds(1);
    EXPECT_EQ(w.hits, shot);
    EXPECT_FLOAT_EQ(w.character->currentOxygen, 100 - 7.0f * shot);
    EXPECT_TRUE(w.fx->ActiveSelf());
  }
  // One more warning per threshold crossed.
  EXPECT_EQ(w.warningsAtHit, (std::vector<size_t>{1, 2}));
  // The shots are not removed by their hits.
  EXPECT_EQ(w.t->FindObjectsOfType<ProjectileDamageTrigger>().size(), 3u);
}

TEST(DissolvableEnemy, AWrongStateIsStoredAndFailsWithItsMessageAlsoInsideACallback) {
  EnemyWorld w;
  try {
    w.enemy->SetCurrentState(static_cast<State>(2));
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Somehow, you set the wrong state!");
  }
  EXPECT_EQ(static_cast<int>(w.enemy->CurrentState()), 2);

  w.enemy->SetCurrentState(State::Idle);
  auto& writer = w.t->CreateObject("Writer").AddComponent<StateWriter>();
  writer.enemy = w.enemy;
  writer.value = 7;
  engine::Log::Clear();
  w.Steps(3);
  ASSERT_EQ(engine::Log::Errors().size(), 1u);
  const std::string line = engine::Log::Errors()[0];
  EXPECT_NE(line.find("Somehow, you set the wrong state!"), std::string::npos) << line;
  EXPECT_NE(line.find("Writer"), std::string::npos) << line;
  EXPECT_EQ(writer.updates, 3);  // the game went on
  EXPECT_EQ(static_cast<int>(w.enemy->CurrentState()), 7);
}

TEST(HealthBar, StaysLevelWhileTheTurretTurns) {
  EnemyWorld w;
  w.StepIn(3);
  w.Seconds(0.3f);
  EXPECT_GT(w.enemy->GetTransform().EulerAngles().y, 1.0f);
  const engine::Quat bar = w.bar->GetTransform().Rotation();
  EXPECT_NEAR(std::abs(glm::dot(bar, engine::math::Identity())), 1.0f, 1e-5f);
}

TEST(AttackAnimStateBehavior, LeavingAStateThatCarriesItRestoresTheDefaultController) {
  engine::testing::TestRuntime t;
  auto base = std::make_shared<engine::AnimatorController>();
  auto defaults = std::make_shared<engine::AnimatorController>();
  defaults->baseController = base;
  auto behaviour = std::make_shared<AttackAnimStateBehavior>();
  behaviour->defaultAttackAnimatorController = defaults;
  auto special = std::make_shared<engine::AnimatorController>();
  auto pose = std::make_shared<engine::AnimationClip>();
  pose->name = "Pose";
  pose->length = 0.5f;
  special->clips = {pose};
  // Idle → Attack → Idle, each at the end of its half-second clip.
  auto state = [](const char* name, const char* next) {
    engine::AnimatorState st;
    st.name = name;
    st.clip = "Pose";
    engine::AnimatorTransition to;
    to.destination = next;
    to.hasExitTime = true;
    to.duration = 0;
    st.transitions.push_back(to);
    return st;
  };
  engine::AnimatorLayer layer;
  layer.states = {state("Idle", "Attack"), state("Attack", "Idle")};
  layer.states[1].behaviours.push_back(behaviour);
  special->layers = {layer};
  base->layers = {layer};
  base->layers[0].states[1].behaviours.clear();

  auto& animator = t->CreateObject("Turret").AddComponent<engine::Animator>();
  animator.SetController(special);
  int frames = 0;
  // Idle → Attack keeps the special controller; leaving Attack swaps it.
  while (animator.Controller() == special && frames++ < 300)
    t.Frame();
  EXPECT_EQ(animator.Controller(), defaults);
  EXPECT_GT(frames * kFrame, 0.9f);  // not when entering the attack
}

TEST(DissolvableEnemy, DissolvesLikeATreeHoldsUntilRegrownThenShootsAgain) {
  EnemyWorld w;
  // Beside the turret: inside both the volume and the pickup reach.
  w.MoveTo(0, EnemyWorld::kAt.z - 1.5f);
  int frames = 0;
  while (!w.enemy->IsGrowing() && frames++ < 500)
    w.Steps(1);
  ASSERT_TRUE(w.enemy->IsGrowing());
  w.Seconds(0.5f);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 2);
  const size_t before = w.shots->times.size();
  EXPECT_LE(before, 1u);  // at most the shot of the frame before the first piece

  // Back off, still inside: nothing until the turret is whole again.
  w.StepIn();
  while (w.enemy->IsGrowing() && frames++ < 2000) {
    w.Steps(1);
    ASSERT_EQ(w.shots->times.size(), before);
  }
  ASSERT_FALSE(w.enemy->IsGrowing());
  const float whole = w.Now();
  w.Seconds(0.3f);
  ASSERT_GT(w.shots->times.size(), before);
  EXPECT_LE(w.shots->times[before] - whole, 0.25f + kFrame + 1e-4f);
}

TEST(ShippedTurret, NoProjectileOutlivesItsFlightAndTheWakeUpGivesWayToTheDefaultController) {
  testing::CharacterTestWorld w(testing::DissolveSettings());
  testing::ProvideShippedContent(w.t.rt());
  engine::Object* tpl = w.t->GetResources().LoadTemplate("objects/enemy_turret.json");
  ASSERT_NE(tpl, nullptr);
  engine::Object& placed = w.t->Instantiate(*tpl, Vec3(0, 0, 4), engine::math::Euler(0, 180, 0));
  auto* turret = placed.GetComponent<DissolvableEnemy>();
  auto* animator = placed.GetComponent<engine::Animator>();
  ASSERT_NE(turret, nullptr);
  ASSERT_NE(animator, nullptr);
  const auto opening = animator->Controller();

  // The character stands in the volume (the game state is off: hits cost
  // oxygen, nothing kills) while the turret fires for 30 s.
  size_t mostAlive = 0;
  for (int frame = 0; frame < 1500; ++frame) {
    w.Steps(1);
    mostAlive = std::max(mostAlive, w.t->FindObjectsOfType<ProjectileDamageTrigger>().size());
  }
  // A trail of 2.5 s whose last puffs live 0.35 s, one shot per 1.5 s: never
  // more than two in the air.
  EXPECT_LT(w.character->currentOxygen, 100 - 6 * 10);  // it was under fire
  EXPECT_EQ(turret->attackFrequency, 1.5f);
  EXPECT_LE(mostAlive, 2u);
  EXPECT_GE(mostAlive, 1u);
  EXPECT_NE(animator->Controller(), opening);
  EXPECT_EQ(animator->Controller()->Path(), "anim/enemy_turret_default.json");
  EXPECT_TRUE(engine::Log::Errors().empty()) << ::testing::PrintToString(engine::Log::Errors());
}

}  // namespace
}  // namespace vorn
