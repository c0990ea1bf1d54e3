// The pause in the shipped game: while paused nothing moves on, and resuming
// goes on exactly as if no pause had been; the bot pauses through the HUD's
// button and still wins.

#include "app/autoplay/PauseOnce.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/HeadlessSessionRun.h"
#include "character/Character.h"
#include "character/DissolvableEnemy.h"
#include "character/ProjectileDamageTrigger.h"
#include "core/SaveDataManager.h"
#include "core/TestWorld.h"
#include "economy/DissolveChunk.h"
#include "economy/FlyingBlock.h"
#include "economy/ResourceHandInPoint.h"
#include "engine/app/App.h"
#include "engine/particles/ParticleModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiModule.h"
#include "flow/PauseControl.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using Numbers = std::vector<double>;

void AddPose(Numbers& out, const engine::Component& c) {
  const engine::Vec3 p = c.GetTransform().Position();
  const engine::Quat q = c.GetTransform().Rotation();
  out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
}

template <class T>
Numbers Poses(const engine::Runtime& rt) {
  Numbers out;
  rt.ForEachOfType<T>([&out](T& c) { AddPose(out, c); });
  return out;
}

// What the pause must hold still, one reading per row.
struct Measure {
  const char* what;
  std::function<Numbers(const engine::Runtime&)> read;
};
const std::vector<Measure>& Measures() {
  static const std::vector<Measure> measures = {
      {"oxygen",
       [](const engine::Runtime& rt) {
         const Character* c = rt.FindObjectOfType<Character>();
         return c ? Numbers{c->CurrentOxygen()} : Numbers{};
       }},
      {"enemies and their shots",
       [](const engine::Runtime& rt) {
         Numbers out = Poses<DissolvableEnemy>(rt);
         const Numbers shots = Poses<ProjectileDamageTrigger>(rt);
         out.insert(out.end(), shots.begin(), shots.end());
         return out;
       }},
      {"flights",
       [](const engine::Runtime& rt) {
         Numbers out = Poses<DissolveChunk>(rt);
         const Numbers blocks = Poses<FlyingBlock>(rt);
         out.insert(out.end(), blocks.begin(), blocks.end());
         return out;
       }},
      {"routines and what they pay",
       [](const engine::Runtime& rt) {
         const Character* c = rt.FindObjectOfType<Character>();
         Numbers out{static_cast<double>(rt.RoutineCount())};
         if (c)
           out.insert(out.end(), {double(c->Money()), double(c->CurrentWoodAmount()),
                                  double(c->CurrentRockAmount())});
         return out;
       }},
      {"bodies",
       [](const engine::Runtime& rt) {
         Numbers out;
         rt.ForEachOfType<engine::Rigidbody>([&out](engine::Rigidbody& body) {
           AddPose(out, body);
           const engine::Vec3 v = body.Velocity();
           out.insert(out.end(), {v.x, v.y, v.z});
         });
         return out;
       }},
  };
  return measures;
}

std::vector<Numbers> ReadAll(const engine::Runtime& rt) {
  std::vector<Numbers> all;
  for (const Measure& m : Measures())
    all.push_back(m.read(rt));
  return all;
}

// The shipped game from a data folder at `level`, played by the bot.
struct BotRun {
  explicit BotRun(int level) {
    t->AddModule<engine::UiModule>();
    t->AddModule<engine::ParticleModule>();
    testing::InstallShippedContent(world.rt());
    world.Store().SetInt(SaveDataManager::kCurrentLevelKey, level);
    t->SetApplicationPaused(false);
    t->LoadSceneNow(0);
  }
  // Lets the bot play until `moment` holds; the frames it took, or -1.
  int PlayUntil(const std::function<bool(const engine::Runtime&)>& moment, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (moment(world.rt())) return frame;
      PlayFrames(1);
    }
    return -1;
  }
  void PlayFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      bot.Frame(world.rt(), t->GetInput());
      t.Frame();
    }
  }
  // The finger off the screen, so the character stands and the world goes on.
  void LetGo() {
    t->GetInput().SetPointer(false, t->GetInput().PointerPosition());
    t.Frame();
  }

  testing::TestWorld world;
  engine::testing::TestRuntime& t = world.t;
  AutoplayBot bot;
};

// Five seconds of pause at a busy moment of a shipped level: every reading
// stands still, and after resuming the level goes on exactly as a twin run
// that never paused.
TEST(Pause, FiveSecondsOfPauseStandStillAndResumingGoesOnExactlyWhereItWas) {
  struct Moment {
    const char* what;
    int level;
    std::function<bool(const engine::Runtime&)> busy;
    size_t busyMeasure;  // the reading that must not be empty at that moment
  };
  const std::vector<Moment> moments = {
      {"pieces of a source flying in", 1,
       [](const engine::Runtime& rt) { return !rt.FindObjectsOfType<DissolveChunk>().empty(); }, 2},
      {"a payment under way", 1,
       [](const engine::Runtime& rt) {
         // Part of a price paid: the paying routine is on its way.
         bool paying = false;
         rt.ForEachOfType<ResourceHandInPoint>([&paying](ResourceHandInPoint& p) {
           paying = paying || (p.resourcesPaid.Total() > 0 &&
                               !p.resourcesPaid.Satisfies(p.resourceRequirements));
         });
         return paying;
       },
       3},
      {"a shot in the air", 3,
       [](const engine::Runtime& rt) {
         return !rt.FindObjectsOfType<ProjectileDamageTrigger>().empty();
       },
       1},
  };
  constexpr int kPausedFrames = 300;  // 5 s of 1/60 s frames
  constexpr int kAfterFrames = 120;
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.what);
    std::vector<Numbers> resumed;
    int busyAt = 0;
    {
      BotRun paused(moment.level);
      busyAt = paused.PlayUntil(moment.busy, 20000);
      ASSERT_GE(busyAt, 0) << "the bot never reached the moment";
      paused.LetGo();
      ASSERT_TRUE(PauseControl::SceneInstance()->Open());
      // The frame the pause opens in still shows what the last frame's time
      // did (a piece placed by its clock before the clock's step); from the
      // next frame on nothing moves.
      paused.t.Frame();
      const std::vector<Numbers> before = ReadAll(paused.world.rt());
      ASSERT_FALSE(before[moment.busyMeasure].empty());
      paused.t.Frames(kPausedFrames - 1);
      const std::vector<Numbers> after = ReadAll(paused.world.rt());
      for (size_t i = 0; i < Measures().size(); ++i)
        EXPECT_EQ(after[i], before[i]) << Measures()[i].what << " moved while paused";
      ASSERT_TRUE(PauseControl::SceneInstance()->Resume());
      paused.t.Frames(kAfterFrames);
      resumed = ReadAll(paused.world.rt());
    }
    BotRun twin(moment.level);
    twin.PlayFrames(busyAt);
    twin.LetGo();
    twin.t.Frames(kAfterFrames);  // the paused run's frames with time running
    const std::vector<Numbers> unpaused = ReadAll(twin.world.rt());
    for (size_t i = 0; i < Measures().size(); ++i)
      EXPECT_EQ(resumed[i], unpaused[i]) << Measures()[i].what << " differ from the unpaused run";
  }
}

// The soak's pause, in a short run: level 1 won with its pause, the tap on
// the HUD's button and on Resume both through the pointer.
TEST(Pause, TheBotPausesThroughTheButtonResumesAndStillWinsLevelOne) {
  testing::TestWorld world;
  engine::testing::TestRuntime& t = world.t;
  t->AddModule<engine::UiModule>();
  t->AddModule<engine::ParticleModule>();
  testing::InstallShippedContent(t.rt());
  t->LoadSceneNow(0);

  const HeadlessSessionRun run = PlayOneLevelHeadless(t.rt(), true);
  const std::string& lines = run.lines;
  EXPECT_EQ(run.exitCode, 0) << lines;
  EXPECT_NE(lines.find("autoplay: level 1 paused and resumed 10."), std::string::npos) << lines;
  EXPECT_NE(lines.find("autoplay: level 1 won in"), std::string::npos) << lines;
  EXPECT_FALSE(t->GetTime().paused);
}

// Many components set their poses every frame, paused or not; while paused
// those sets change nothing, so the paused picture is not drawn again (the
// redraw watch reads the count of changed poses).
TEST(Pause, APausedLevelChangesNoPoseSoItsPictureIsNotDrawnAgain) {
  BotRun run(1);
  run.PlayFrames(600);
  run.LetGo();
  ASSERT_TRUE(PauseControl::SceneInstance()->Open());
  run.t.Frames(5);
  const uint64_t edits = run.world.rt().TransformEdits();
  const uint64_t changes = run.world.rt().PoseChanges();
  run.t.Frames(30);
  ASSERT_GT(run.world.rt().TransformEdits(), edits) << "nothing set a pose: the case shows nothing";
  EXPECT_EQ(run.world.rt().PoseChanges(), changes);
}

}  // namespace
}  // namespace vorn
