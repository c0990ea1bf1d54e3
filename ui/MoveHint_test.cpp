// The first play's hint on the shipped game: shown on level 1 until the
// character has walked 2 m by the stick, then never again, in this run or
// the next one over the same data folder.

#include "ui/MoveHint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "character/PlayerCharacter.h"
#include "character/UIAnalogStick.h"
#include "core/SaveDataManager.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "testing/FlowStates.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

// The shipped game over a data folder that outlives it, played to level start.
struct ShippedRun {
  engine::testing::TestRuntime t;
  // Bound to the module that `t` owns, so `t` has to stay declared above it: members are
  // initialised in declaration order.
  engine::Persistence& persistence;
  MoveHint* hint = nullptr;
  PlayerCharacter* hero = nullptr;

  // Loads no scene yet, which leaves a caller room to seed Store() before PlayToGame() starts the
  // game.
  explicit ShippedRun(const std::filesystem::path& data)
      : persistence(t->AddModule<engine::Persistence>(data)) {
    t->AddModule<engine::PhysicsWorld>();
    t->AddModule<engine::UiModule>();
    testing::InstallShippedContent(t.rt());
  }
  engine::KeyValueStore& Store() { return persistence.Store(); }

  // A failed ASSERT here returns from this function alone, so callers check HasFatalFailure()
  // before they use `hint` or `hero`.
  void PlayToGame() {
    t->LoadSceneNow(0);
    t.Frame();
    ASSERT_TRUE(testing::TouchToPlay(t));
    t.Frames(2);
    // The path is relative to a root, so each root is tried; with no match `hint` stays null and
    // the last ASSERT reports it.
    for (const auto& root : t->Roots()) {
      if (engine::Transform* found = root->GetTransform().Find("UI/GameScreen/MoveHint"))
        hint = found->GetObject().GetComponent<MoveHint>();
    }
    hero = t->FindObjectOfType<PlayerCharacter>();
    ASSERT_TRUE(hint && hero && hero->UIAnalogStick());
  }

  // Height is left out, as in MoveHint::Travelled(), so both measure the same distance.
  float Walked(const Vec3& from) const {
    const Vec3 d = hero->GetTransform().Position() - from;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }

  // Holds the stick pushed up (forward, along the level), frame by frame, until `stop` holds.
  template <class Stop>
  bool DragUntil(Stop stop, int maxFrames = 600) {
    UIAnalogStick* stick = hero->UIAnalogStick();
    const engine::ScreenRect area = stick->GetObject().GetComponent<engine::UiRect>()->Rect();
    const Vec2 touch{area.x + area.width * 0.3f, area.y + area.height * 0.3f};
    t.Press(touch);
    t.Frame();
    bool done = false;
    // `stop` is checked after each frame, so at least one frame is dragged; running out of frames
    // returns false.
    for (int i = 0; i < maxFrames && !done; ++i) {
      t.Press(touch + Vec2(0, stick->radius));
      t.Frame();
      done = stop();
    }
    // Lifts the finger after a timeout too, so that the next drag begins with a fresh press.
    t.Release();
    t.Frame();
    return done;
  }
};

TEST(MoveHint, ShowsOnTheFirstRunUntilTheCharacterHasWalkedTwoMetresAndNeverAfter) {
  engine::TempFolder folder{"vorn-move-hint"};
  {
    // The block destroys the first run before the second opens the same folder; `folder`, declared
    // outside, outlives both.
    ShippedRun run(folder.Path());
    run.PlayToGame();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    MoveHint& hint = *run.hint;
    ASSERT_TRUE(hint.Showing());
    ASSERT_TRUE(hint.panel->ActiveInHierarchy());
    const auto* words = hint.panel->GetComponentInChildren<engine::UiLabel>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, "HOLD AND DRAG TO MOVE");

    // The hand drags over the lower screen, and loops.
    const int screenHeight = run.t->GetInput().ScreenHeight();
    std::vector<Vec2> path;
    // The samples must reach past one loop, since path[loop] is read below: 1.8 s at 60 frames a
    // second is index 108 of 120.
    for (int frame = 0; frame < 120; ++frame) {
      run.t.Frame();
      const engine::ScreenRect r = hint.hand->Rect();
      path.push_back({r.x, r.y});
      // y grows upwards, so this is the hand's top edge against the middle of the screen.
      EXPECT_LT(r.y + r.height, screenHeight * 0.5f) << "frame " << frame;
    }
    float reach = 0;
    // The farthest distance from the first sample, not the length of the path.
    for (const Vec2& p : path)
      reach = std::max(reach, glm::length(p - path.front()));
    EXPECT_GT(reach, 100) << "the hand drags";
    const size_t loop = static_cast<size_t>(std::lround(hint.loopSeconds * 60));
    EXPECT_LT(glm::length(path[loop] - path[0]), 1.0f) << "the drag loops";

    // Standing still teaches nothing; a step of 1 m neither: the stick gets
    // every touch through the hint.
    const Vec3 start = run.hero->GetTransform().Position();
    ASSERT_TRUE(run.DragUntil([&] { return run.Walked(start) >= 1.0f; }));
    EXPECT_TRUE(hint.Showing());
    EXPECT_EQ(run.Store().GetInt(MoveHint::kLearnedKey, 0), 0);
    // The second drag adds to the first: both the hint and `start` still count from the original
    // spot.
    ASSERT_TRUE(run.DragUntil([&] { return !hint.Showing(); }));
    EXPECT_GE(run.Walked(start), 2.0f);
    EXPECT_LT(run.Walked(start), 2.5f) << "gone as soon as it was learned";
    EXPECT_FALSE(hint.panel->ActiveInHierarchy());
    EXPECT_EQ(run.Store().GetInt(MoveHint::kLearnedKey, 0), 1);
    // It stays gone.
    run.t.Frames(30);
    EXPECT_FALSE(hint.panel->ActiveInHierarchy());
  }
  ShippedRun next(folder.Path());
  next.PlayToGame();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_FALSE(next.hint->Showing());
  EXPECT_FALSE(next.hint->panel->ActiveInHierarchy());
}

TEST(MoveHint, OnlyLevelOneOfAPlayerWhoHasNotLearnedItShowsIt) {
  struct Case {
    const char* what;
    int level;
    int learned;  // -1: never written
    bool shows;
  };
  // Against the two cases that show the hint, the third changes only the learned flag and the last
  // only the level.
  const std::vector<Case> cases = {
      {"a fresh install", -1, -1, true},
      {"level 1 again, not yet learned", 1, 0, true},
      {"level 1, learned", 1, 1, false},
      {"level 2 of a player who never moved", 2, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::TempFolder folder{"vorn-move-hint-case"};
    ShippedRun run(folder.Path());
    // Seeded before play, because the hint decides once, when the game screen is first enabled.
    if (c.level >= 0) run.Store().SetInt(SaveDataManager::kCurrentLevelKey, c.level);
    if (c.learned >= 0) run.Store().SetInt(MoveHint::kLearnedKey, c.learned);
    run.PlayToGame();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(run.hint->Showing(), c.shows);
    // Checked apart from Showing(), which is only the hint's own flag: the panel also depends on
    // its parents being active.
    EXPECT_EQ(run.hint->panel->ActiveInHierarchy(), c.shows);
  }
}

}  // namespace
}  // namespace vorn
