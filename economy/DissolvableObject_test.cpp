// Trees and rocks coming apart into the real character on real physics: the
// detach cadence, which piece goes and what it carries, the chunk events, the
// flight onto a moving pickup point, walking away, regrowth and reuse.

#include "economy/DissolvableObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "character/CharacterRenderer.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/DissolveChunk.h"
#include "economy/DissolveTestWorld.h"
#include "engine/render/MeshRenderer.h"

namespace vorn {
namespace {

using engine::Vec3;
using Options = DissolvableObjectRig::Options;

// Counts physics steps, and runs a callback in LateUpdate of every frame:
// after the chunks' Update and before the end-of-frame destruction.
struct Probe : engine::Component {
  ENGINE_COMPONENT(Probe)
 public:
  // The tests compare these numbers with each other only, so it does not matter whether the probe
  // steps before or after the character.
  int steps = 0;
  std::function<void()> onLate;
  void FixedUpdate() override { ++steps; }
  void LateUpdate() override {
    if (onLate) onLate();
  }
};

// Counts the chunk and collection events from the start and notes the physics step of each detach
// and each start of collecting. The listeners hold this object's address, so it has to stay in
// place while the world runs.
struct DissolveWorld : testing::CharacterTestWorld {
  DissolveWorld() : CharacterTestWorld(testing::DissolveSettings()) {
    probe = &t->CreateObject("Probe").AddComponent<Probe>();
    events->onDissolveChunkCreated.innerEvent.AddListener([this] {
      ++created;
      createdAtStep.push_back(probe->steps);
    });
    events->onDissolveChunkDestroyed.innerEvent.AddListener([this] { ++destroyed; });
    character->onResourceCollectionStarted.innerEvent.AddListener(
        [this](DissolvableObject*) { startedAtStep.push_back(probe->steps); });
    character->onResourceCollectionEnded.innerEvent.AddListener([this] { ++ended; });
  }

  // A source beside the character (inside the pickup radius).
  DissolvableObject& Source(const Options& options, Vec3 at = {1.2f, 0.5f, 0}) {
    // The set-up runs as the object joins the scene, so the piece lists and starting scale are
    // ready when this returns.
    engine::Object& root = t->AddToScene(DissolvableObjectRig::Create(at, options));
    return *root.GetComponent<DissolvableObject>();
  }
  void Step() { Steps(1); }
  // The condition is tested before each step, and tests use it as a hook that sees the state after
  // every one. Reaching the limit just ends the loop, so what was waited for has to be checked
  // afterwards.
  void StepWhile(const std::function<bool()>& going, int limit = 2000) {
    for (int i = 0; i < limit && going(); ++i)
      Step();
  }
  // Chunks made in the last step: they have had one frame.
  std::vector<DissolveChunk*> New(const DissolvableObject& source) {
    std::vector<DissolveChunk*> out;
    for (DissolveChunk* c : Flying(source)) {
      // After its first frame a chunk has flown for about one step and after its second for about
      // two, so 1.5 steps separates them. Called once per step, this reports each chunk once.
      if (c->timePassed < 1.5f * t->GetTime().fixedDeltaTime) out.push_back(c);
    }
    return out;
  }
  // Goes through fracturedChunks because remainingChunks no longer holds the pieces in flight.
  static std::vector<DissolveChunk*> Flying(const DissolvableObject& source) {
    std::vector<DissolveChunk*> out;
    for (const auto& piece : source.fracturedChunks) {
      if (auto* chunk = piece->GetComponent<DissolveChunk>()) out.push_back(chunk);
    }
    return out;
  }
  // Out of pickup reach, so that a test's own calls are the only ones that detach pieces.
  void StandFarAway() { MoveTo(30, 0); }

  Probe* probe = nullptr;
  int created = 0;
  int destroyed = 0;
  int ended = 0;
  std::vector<int> createdAtStep;
  std::vector<int> startedAtStep;
};

// The physics step at which a countdown set to `interval` has reached 0.
int StepsToZero(float interval, float step) {
  // An interval of 0.05 with steps of 0.02 leaves 0.05, 0.03 and 0.01 above 0, so the result is 3.
  int n = 0;
  // Counts down in floats on purpose: the component does, and its rounding is the point.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (float left = interval; left > 0; left -= step)
    ++n;
  return n;
}

TEST(DissolveCadence, IntervalsShrinkToTheFloorAndEachPieceLeavesWhenItsCountdownReachesZero) {
  DissolveWorld w;
  Options o;
  o.pieces = {{0, 1, 0}, {0, 0.9f, 0}, {0, 0.8f, 0}, {0, 0.7f, 0}, {0, 0.6f, 0}};
  o.totalResources = 5;
  o.maxInterval = 1.0f;
  o.decreasePerChunk = 0.2f;
  o.minInterval = 0.5f;
  DissolvableObject& tree = w.Source(o);
  // The countdown each detach sets (the interval it was set to).
  std::vector<float> countdowns;
  int seen = 0;
  // A step detaches at most one piece, so looking after each step catches every interval before
  // the next detach shortens it.
  w.StepWhile([&] {
    if (w.created > seen) {
      seen = w.created;
      countdowns.push_back(tree.currentChunkDissolveInterval);
    }
    return tree.NumberOfChunksLeft() > 0;
  });

  ASSERT_EQ(w.startedAtStep.size(), 1u);
  ASSERT_EQ(w.createdAtStep.size(), 5u);
  // No initial wait: the first piece leaves on the first collecting step.
  EXPECT_EQ(w.createdAtStep[0], w.startedAtStep[0]);
  const float dt = w.t->GetTime().fixedDeltaTime;
  // From 1.0 less 0.2 each time: 0.8, 0.6, then 0.4 raised to the floor of 0.5, and 0.5 again. The
  // fifth piece sets a countdown too, but no piece follows it, so there are four gaps.
  const std::vector<float> intervals{0.8f, 0.6f, 0.5f, 0.5f};
  for (size_t i = 0; i < intervals.size(); ++i) {
    EXPECT_NEAR(countdowns[i], intervals[i], 1e-5f) << "countdown after piece " << i;
    // The gap is worked out from the countdown actually set, so its float rounding is included. It
    // is the same number of steps whether the tree counts down before or after the character
    // collects within a step.
    EXPECT_EQ(w.createdAtStep[i + 1] - w.createdAtStep[i], StepsToZero(countdowns[i], dt))
        << "gap after piece " << i;
  }
}

// The character stands far away, so the one direct call is what takes the interval from 1.0 to
// 0.8.
TEST(DissolveCadence, TheIntervalShrinksEvenWhenNothingIsLeftToDetach) {
  DissolveWorld w;
  w.StandFarAway();
  Options o;
  o.pieces = {};
  o.maxInterval = 1.0f;
  o.decreasePerChunk = 0.2f;
  o.minInterval = 0.5f;
  DissolvableObject& empty = w.Source(o);
  EXPECT_EQ(empty.RemoveChunkIfNeeded(*w.character), 0);
  EXPECT_FLOAT_EQ(empty.currentChunkDissolveInterval, 0.8f);
  EXPECT_FLOAT_EQ(empty.timeToNextChunkDissolve, 0.8f);
  EXPECT_FALSE(empty.IsDissolving() && w.created > 0);
}

TEST(DissolveResources, OnlyTheLastPieceCarriesTheWholeAmountAndTheBackpackCapsIt) {
  using R = DissolvableObject::ResourceTypeEnum;
  // In the last case 8 carried and 4 delivered would make 12, and the backpack keeps 10.
  struct Case {
    const char* what;
    R type;
    int pieces;
    int total;
    int carried;  // wood already in the backpack (capacity 10)
    int wood, rock;
  };
  for (const Case& k :
       {Case{"single piece", R::Wood, 1, 1, 0, 1, 0},
        Case{"three pieces of wood", R::Wood, 3, 3, 0, 3, 0}, Case{"rock", R::Rock, 4, 2, 0, 0, 2},
        Case{"surplus dropped", R::Wood, 4, 4, 8, 10, 0}}) {
    DissolveWorld w;
    w.character->currentWoodAmount = k.carried;
    // Wood and rock deliveries go into one list, so a size of 1 also rules out a delivery of the
    // other kind.
    std::vector<int> amounts;
    w.character->onWoodAdded.innerEvent.AddListener([&](int n) { amounts.push_back(n); });
    w.character->onRocksAdded.innerEvent.AddListener([&](int n) { amounts.push_back(n); });
    Options o;
    o.resourceType = k.type;
    o.totalResources = k.total;
    // All pieces share one height, so they leave in child order.
    o.pieces.assign(size_t(k.pieces), {0, 0.5f, 0});
    DissolvableObject& source = w.Source(o);
    std::vector<int> carriedByChunks;
    w.StepWhile([&] {
      for (DissolveChunk* c : w.New(source))
        carriedByChunks.push_back(c->ResourceAmount());
      // Growth begins with the first landing after the last detach, when the piece with the
      // resources may still be flying, so the loop also waits until nothing flies.
      return !source.IsGrowing() || !DissolveWorld::Flying(source).empty();
    });
    // Three pieces of wood give 0, 0, 3 and the rock gives 0, 0, 0, 2.
    std::vector<int> expected(size_t(k.pieces), 0);
    expected.back() = k.total;
    EXPECT_EQ(carriedByChunks, expected) << k.what;
    EXPECT_EQ(amounts.size(), 1u) << k.what << ": one delivery per cycle";
    EXPECT_EQ(w.character->CurrentWoodAmount(), k.wood) << k.what;
    EXPECT_EQ(w.character->CurrentRockAmount(), k.rock) << k.what;
  }
}

// No time passes between the calls, so no piece lands or moves and the heights stay as authored.
// Pieces 1 and 2 share height 1 and go in child order, then piece 3 at 0.6 and piece 0 at 0.2.
TEST(DissolveOrder, TheHighestPieceGoesFirstAndOfEqualHeightsTheEarlierChild) {
  DissolveWorld w;
  w.StandFarAway();
  Options o;
  o.pieces = {{0, 0.2f, 0}, {0.3f, 1, 0}, {-0.3f, 1, 0}, {0, 0.6f, 0}};
  DissolvableObject& tree = w.Source(o);
  std::vector<engine::Object*> order;
  for (int i = 0; i < 4; ++i) {
    // Clears the wait set by the call before, which would otherwise make this one return without
    // detaching.
    tree.timeToNextChunkDissolve = 0;
    tree.RemoveChunkIfNeeded(*w.character);
    for (const auto& piece : tree.fracturedChunks) {
      if (piece->GetComponent<DissolveChunk>() &&
          std::find(order.begin(), order.end(), piece.Get()) == order.end())
        order.push_back(piece.Get());
    }
  }
  const auto& pieces = tree.fracturedChunks;
  EXPECT_EQ(order, (std::vector<engine::Object*>{pieces[1].Get(), pieces[2].Get(), pieces[3].Get(),
                                                 pieces[0].Get()}));
}

// A listener of the created event must already find the chunk on its piece, but without its
// character and owner. Code that needs those has to read them later.
TEST(DissolveEvents, CreatedInsideTheAddBeforeTheFieldsAndDestroyedAtTheEndOfTheArrivalFrame) {
  DissolveWorld w;
  w.StandFarAway();
  DissolvableObject& tree = w.Source(Options{});
  engine::Object& piece = *tree.fracturedChunks[0];
  bool fieldsUnsetWhenCreated = false;
  w.events->onDissolveChunkCreated.innerEvent.AddListener([&] {
    const auto* chunk = piece.GetComponent<DissolveChunk>();
    fieldsUnsetWhenCreated =
        chunk && !chunk->TargetCharacter() && !chunk->OwningDissolvableObject();
  });
  tree.RemoveChunkIfNeeded(*w.character);
  EXPECT_EQ(w.created, 1);
  EXPECT_TRUE(fieldsUnsetWhenCreated);

  // In the arrival frame the piece is back and inactive before the chunk goes.
  int destroyedWhenPieceWentInactive = -1;
  // LateUpdate falls between the landing in Update and the destruction at the end of the frame, so
  // the destroyed count read here is still 0. The -1 means that the landing has not been seen yet.
  w.probe->onLate = [&] {
    if (!piece.ActiveSelf() && destroyedWhenPieceWentInactive < 0)
      destroyedWhenPieceWentInactive = w.destroyed;
  };
  w.StepWhile([&] { return piece.ActiveSelf() || destroyedWhenPieceWentInactive < 0; });
  EXPECT_EQ(destroyedWhenPieceWentInactive, 0);
  EXPECT_EQ(w.destroyed, 1);
  EXPECT_EQ(piece.GetComponent<DissolveChunk>(), nullptr);
}

// The character runs off along +Z for 40 frames, from beside a tree that has
// just let one piece go (or from bare ground); its velocity frame by frame.
struct RunAway {
  std::vector<Vec3> velocities;
  Vec3 lastPiece{0}, lastTarget{0};
  bool landed = false;
  Vec3 pieceAfter{0};
  // Points into the constructor's own world and is valid only until that ends; the tests read
  // frozen instead.
  engine::Rigidbody* pieceBody = nullptr;
  float z = 0;

  explicit RunAway(bool withTree) {
    DissolveWorld w;
    engine::Object& look = w.character->CharacterRenderer()->GetObject();
    // A child of the character's look, so the target moves along with the character while the
    // piece is in the air.
    engine::Object& gun = look.AddChild("PickupTarget");
    gun.GetTransform().SetLocalPosition({0.3f, 0.4f, 0.5f});
    w.character->CharacterRenderer()->resourcePickupTarget = &gun;
    Options o;
    o.pieces = {{0, 1.2f, 0}, {0, 0.4f, 0}};
    o.maxInterval = o.minInterval = 5;  // one piece only
    DissolvableObject* tree = withTree ? &w.Source(o) : nullptr;
    w.Step();
    engine::Object* piece = tree ? tree->fracturedChunks[0].Get() : nullptr;
    // Nothing is recorded once the piece is inactive, so the two positions are left from the last
    // frame in which it still flew.
    w.probe->onLate = [&] {
      if (!piece || !piece->ActiveSelf()) return;
      lastPiece = piece->GetTransform().Position();
      lastTarget = gun.GetTransform().Position();
    };
    // The moves are the same with and without the tree, so the two velocity lists can be compared
    // frame by frame. The run covers 40 times 0.08, which is 3.2.
    for (int i = 0; i < 40; ++i) {
      z += 0.08f;
      w.MoveTo(0, z);
      w.Step();
      velocities.push_back(w.Body().Velocity());
    }
    if (!piece) return;
    landed = !piece->ActiveSelf() && w.created == 1 && w.destroyed == 1;
    // The source stands at (1.2, 0.5, 0) and this piece 1.2 above it, so its place is (1.2, 1.7,
    // 0).
    pieceAfter = piece->GetTransform().Position();
    pieceBody = piece->GetComponent<engine::Rigidbody>();
    frozen = pieceBody && !pieceBody->useGravity && pieceBody->constraints == engine::kFreezeAll;
  }
  bool frozen = false;
};

TEST(DissolveFlight, APieceLandsOnTheMovingPickupPointAndLeavesTheCharacterUnpushed) {
  const RunAway chased(true);
  const RunAway alone(false);
  EXPECT_GT(chased.z, 2.0f) << "the character got well away from the tree";
  EXPECT_TRUE(chased.landed);
  EXPECT_LT(glm::distance(chased.lastPiece, chased.lastTarget), 1e-4f);
  ASSERT_EQ(chased.velocities.size(), alone.velocities.size());
  // A flying piece that pushed the character would show up as a velocity that differs from the run
  // on bare ground.
  for (size_t i = 0; i < alone.velocities.size(); ++i)
    EXPECT_LT(glm::distance(chased.velocities[i], alone.velocities[i]), 1e-5f) << "frame " << i;
  // Back in its place, frozen for the next flight.
  EXPECT_LT(glm::distance(chased.pieceAfter, Vec3(1.2f, 1.7f, 0)), 1e-5f);
  EXPECT_TRUE(chased.frozen);
}

// The interval goes from 0.3 to 0.2 and 0.1 with the two pieces taken. Being away does not restore
// it, because that happens at the end of regrowth, and two pieces are still attached. On return
// the next detach would reach 0, and the floor makes it 0.05.
TEST(DissolveState, WalkingAwayLeavesTheObjectDissolvingWithItsShortenedInterval) {
  DissolveWorld w;
  Options o;
  o.pieces = {{0, 1, 0}, {0, 0.8f, 0}, {0, 0.6f, 0}, {0, 0.4f, 0}};
  o.maxInterval = 0.3f;
  o.decreasePerChunk = 0.1f;
  o.minInterval = 0.05f;
  DissolvableObject& tree = w.Source(o);
  w.StepWhile([&] { return tree.NumberOfChunksLeft() > 2; });
  w.StandFarAway();
  w.Steps(200);
  EXPECT_EQ(w.ended, 1);
  EXPECT_TRUE(tree.IsDissolving());
  EXPECT_FALSE(tree.IsGrowing());
  EXPECT_TRUE(tree.fracturedPiecesParent->ActiveSelf());
  EXPECT_FALSE(tree.singleMeshRenderer->Enabled());
  EXPECT_TRUE(tree.fracturedChunks[2]->ActiveInHierarchy());
  EXPECT_TRUE(tree.fracturedChunks[3]->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(tree.currentChunkDissolveInterval, 0.1f);
  // Coming back: the next piece leaves at once and the interval goes on shrinking.
  w.MoveTo(0, 0);
  const int before = w.created;
  w.Step();
  EXPECT_EQ(w.created, before + 1);
  EXPECT_FLOAT_EQ(tree.currentChunkDissolveInterval, 0.05f);
}

TEST(DissolveRegrowth, BeginsAtTheFirstArrivalAfterTheLastDetachAndEndsAtTheStartingScale) {
  DissolveWorld w;
  // With the default intervals the second piece leaves about 0.09 after the first, which is
  // shorter than the flight, so both are in the air together.
  Options o;
  o.pieces = {{0, 1, 0}, {0, 0.5f, 0}};
  o.totalResources = 2;
  o.growBackTime = 1;
  o.growBackScaleUpTime = 0.5f;
  // Different on each axis, so a regrowth that restored one uniform size would be noticed.
  o.intactScale = {1.3f, 1.1f, 0.9f};
  DissolvableObject& tree = w.Source(o);
  const Vec3 start = tree.startingSingleMeshScale;
  ASSERT_EQ(start, o.intactScale);

  w.StepWhile([&] { return !tree.IsGrowing(); });
  // Both pieces left before the first one landed: the second still flies.
  ASSERT_EQ(w.created, 2);
  EXPECT_FALSE(tree.fracturedChunks[0]->ActiveSelf());
  EXPECT_TRUE(tree.fracturedChunks[1]->ActiveSelf());
  EXPECT_EQ(DissolveWorld::Flying(tree).size(), 1u);
  // The list was refilled when growth began, so it counts both pieces although one is still
  // flying.
  EXPECT_EQ(tree.NumberOfChunksLeft(), 2);

  // While growing, a character beside it with room does not collect.
  w.StepWhile([&] { return tree.IsGrowing(); });
  EXPECT_EQ(w.startedAtStep.size(), 1u);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 2);
  EXPECT_EQ(tree.singleMesh->GetTransform().LocalScale(), start);
  EXPECT_TRUE(tree.singleMeshRenderer->Enabled());
  EXPECT_FALSE(tree.fracturedPiecesParent->ActiveSelf());
  EXPECT_FLOAT_EQ(tree.currentChunkDissolveInterval, o.maxInterval);
  // Whole again: the next pass starts.
  w.Step();
  EXPECT_EQ(w.startedAtStep.size(), 2u);
  EXPECT_EQ(w.created, 3);
}

// The source stands at the default spot within reach, so its lack of pieces is what keeps the
// character from starting.
TEST(DissolveState, AnObjectWithoutPiecesIsNeverACandidate) {
  DissolveWorld w;
  Options o;
  o.pieces = {};
  DissolvableObject& bare = w.Source(o);
  w.Steps(20);
  EXPECT_EQ(bare.NumberOfChunksLeft(), 0);
  EXPECT_TRUE(w.startedAtStep.empty());
  EXPECT_EQ(w.created, 0);
}

// Every object of the scene with the type names of its components.
std::vector<std::string> SceneInventory(engine::Runtime& rt) {
  // One line per object in tree order, such as "Name: TypeA TypeB", so comparing two lists shows
  // an added, removed or moved object and any change of components.
  std::vector<std::string> out;
  for (const auto& root : rt.Roots()) {
    root->ForEachInTree([&](engine::Object& o) {
      std::string line = o.Name() + ":";
      for (const auto& c : o.Components()) {
        line += ' ';
        line += c->TypeName();
      }
      out.push_back(line);
    });
  }
  return out;
}

TEST(DissolveReuse, TwoFullCyclesFlyTheSamePiecesAndOnlyChunksComeAndGo) {
  DissolveWorld w;
  Options o;
  o.pieces = {{0, 1, 0}, {0, 0.7f, 0}, {0, 0.4f, 0}};
  o.totalResources = 3;
  o.growBackTime = 0.8f;
  o.growBackScaleUpTime = 0.2f;
  DissolvableObject& tree = w.Source(o);
  std::vector<engine::Object*> flown;
  std::vector<std::string> afterCycle;
  for (int cycle = 0; cycle < 2; ++cycle) {
    w.StepWhile([&] {
      for (DissolveChunk* c : w.New(tree))
        flown.push_back(&c->GetObject());
      return !tree.IsGrowing();
    });
    w.StepWhile([&] { return tree.IsGrowing(); });
    // Taken after the first cycle and not before it, because the first flight gives each piece a
    // body that it keeps.
    if (cycle == 0) afterCycle = SceneInventory(w.t.rt());
  }
  ASSERT_EQ(flown.size(), 6u);
  // The second cycle must fly the very same objects in the same order as the first.
  EXPECT_TRUE(std::equal(flown.begin(), flown.begin() + 3, flown.begin() + 3));
  EXPECT_EQ(SceneInventory(w.t.rt()), afterCycle);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 6);
  EXPECT_EQ(w.created, w.destroyed);
}

}  // namespace
}  // namespace vorn
