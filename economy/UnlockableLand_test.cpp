// Land plots in a code-built world with real physics: the restored and the
// locked plot, the tree of child plots, chunk bursts and their pacing, the
// nearest chunk, the character's turn, leaving mid-payment, the completion
// wait and the solid settled chunk.

#include "economy/UnlockableLand.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/SaveDataManager.h"
#include "economy/HandInTestWorld.h"
#include "economy/ItemJumper.h"
#include "economy/UnlockableAssembledLand.h"
#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"

namespace vorn {
namespace {

using testing::HandInTestWorld;
using testing::kPointX;

ResourceCollection Wood(int amount) {
  ResourceCollection c;
  c.Wood = amount;
  return c;
}

int IndicatorLines() {
  int n = 0;
  for (const engine::LogLine& line : engine::Log::Lines())
    n += line.text == UnlockableLand::kIndicatorsHidden;
  return n;
}

struct LandWorld : HandInTestWorld {
  explicit LandWorld(std::shared_ptr<GameSettings> s = testing::HandInSettings())
      : HandInTestWorld(std::move(s)) {
    events->onLandUnlocked.innerEvent.AddListener([this] { ++unlockedEvents; });
    events->onLandChunkCreated.innerEvent.AddListener([this] { ++chunkCreated; });
    events->onLandChunkDestroyed.innerEvent.AddListener([this] { ++chunkDestroyed; });
  }

  // A plot of kind P at x = kPointX (z moves it), with a land object of scale
  // 2; `configure` runs before the plot is created.
  template <class P>
  P& Plot(int price, float z = 0, const std::function<void(P&)>& configure = {}) {
    return Point<P>(Wood(price), [&](P& plot) {
      plot.GetTransform().SetPosition({kPointX, 0, z});
      engine::Object& land = plot.GetObject().AddChild("Land");
      land.GetTransform().SetLocalScale(engine::Vec3(2));
      plot.landObject = &land;
      plot.scaleInTime = 0.5f;
      if (configure) configure(plot);
    });
  }

  // An assembled plot whose chunks are unit boxes at `offsets` from the plot.
  UnlockableAssembledLand& Assembled(int price, const std::vector<engine::Vec3>& offsets,
                                     bool facesChunks = true) {
    return Plot<UnlockableAssembledLand>(price, 0, [&](UnlockableAssembledLand& plot) {
      engine::Object& parent = plot.GetObject().AddChild("Chunks");
      for (size_t i = 0; i < offsets.size(); ++i) {
        engine::Object& chunk = parent.AddChild("Chunk " + std::to_string(i));
        chunk.GetTransform().SetLocalPosition(offsets[i]);
        chunk.AddComponent<engine::MeshFilter>().mesh =
            engine::MeshBuilder::Box(engine::Vec3(1, 0.2f, 1));
      }
      plot.fracturedPiecesParent = &parent;
      plot.playerFacesNewChunks = facesChunks;
    });
  }

  void RecordUnlocked(float x, float z) {
    save->unlockedLand.Insert(SaveDataManager::LandIdByPosition({x, 0, z}));
  }

  int unlockedEvents = 0;
  int chunkCreated = 0;
  int chunkDestroyed = 0;
};

int Shown(const UnlockableAssembledLand& plot) {
  int n = 0;
  for (const auto& chunk : plot.fracturedChunks)
    n += chunk->ActiveSelf();
  return n;
}

std::vector<engine::Vec3> Row(int count) {
  std::vector<engine::Vec3> offsets;
  offsets.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    offsets.push_back({0, 0, static_cast<float>(i) - count / 2.0f});
  return offsets;
}

TEST(UnlockableLand, RecordedUnlockedPlotStartsUnlockedWithoutAnimationOrEvent) {
  LandWorld w;
  w.RecordUnlocked(kPointX, 0);
  engine::Log::Clear();
  auto& plot = w.Plot<UnlockableLand>(3);
  w.t.Frame();

  EXPECT_TRUE(plot.landObject->ActiveSelf());
  EXPECT_EQ(plot.landObject->GetTransform().LocalScale(), engine::Vec3(2));
  EXPECT_FALSE(plot.requirementUis.Canvas()->Enabled());
  EXPECT_FALSE(plot.triggerGroup->GetObject().ActiveSelf());
  EXPECT_EQ(IndicatorLines(), 1);
  // It stays enabled; walking over it takes nothing and raises nothing.
  EXPECT_TRUE(plot.Enabled());
  w.Carry(0, 5, 0);
  w.Enter();
  w.RunReal(3);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 5);
  EXPECT_EQ(w.unlockedEvents, 0);
}

TEST(UnlockableLand, PaidPlotScalesInItsLandRecordsItAndRaisesTheEventOnce) {
  LandWorld w;
  auto& plot = w.Plot<UnlockableLand>(3);
  w.t.Frame();
  EXPECT_FALSE(plot.landObject->ActiveSelf());
  EXPECT_TRUE(plot.triggerGroup->GetObject().ActiveSelf());

  engine::Log::Clear();
  w.Carry(0, 5, 0);
  w.Enter();
  ASSERT_TRUE(w.t.RunUntil([&] { return w.unlockedEvents > 0; }, 600));
  EXPECT_TRUE(w.save->GetUnlockableLandState(plot));
  EXPECT_FALSE(plot.triggerGroup->GetObject().ActiveSelf());
  EXPECT_EQ(IndicatorLines(), 1);
  // The land appears one frame later, growing from nothing.
  EXPECT_FALSE(plot.landObject->ActiveSelf());
  w.t.Frames(2);
  ASSERT_TRUE(plot.landObject->ActiveSelf());
  const float growing = plot.landObject->GetTransform().LocalScale().x;
  EXPECT_GT(growing, 0);
  EXPECT_LT(growing, 1);
  w.t.Frames(40);
  EXPECT_EQ(plot.landObject->GetTransform().LocalScale(), engine::Vec3(2));
  EXPECT_FALSE(plot.Enabled());
  EXPECT_EQ(w.unlockedEvents, 1);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 2);
}

// Parent -> {A -> A1, B -> B1}; only B is recorded unlocked.
TEST(UnlockableLand, LockedPlotHidesItsSubtreeAndUnlockingShowsDirectChildrenByTheirRecords) {
  LandWorld w;
  w.RecordUnlocked(kPointX, 20);
  auto& parent = w.Plot<UnlockableLand>(2);
  auto& a = w.Plot<UnlockableLand>(2, 10);
  auto& a1 = w.Plot<UnlockableLand>(2, 15);
  auto& b = w.Plot<UnlockableLand>(2, 20);
  auto& b1 = w.Plot<UnlockableLand>(2, 25);
  parent.childUnlocks = {&a, &b};
  a.childUnlocks = {&a1};
  b.childUnlocks = {&b1};
  w.t.Frame();
  for (UnlockableLand* p : {&a, &a1, &b, &b1})
    EXPECT_FALSE(p->GetObject().ActiveSelf()) << p->GetObject().Name();

  w.Carry(0, 2, 0);
  w.Enter();
  ASSERT_TRUE(w.t.RunUntil([&] { return w.unlockedEvents > 0; }, 600));
  w.t.Frame();
  EXPECT_TRUE(a.GetObject().ActiveSelf());
  EXPECT_TRUE(b.GetObject().ActiveSelf());
  EXPECT_FALSE(a1.GetObject().ActiveSelf());  // A is locked
  EXPECT_TRUE(b1.GetObject().ActiveSelf());   // B set itself up unlocked
  EXPECT_FALSE(a.landObject->ActiveSelf());
  EXPECT_TRUE(b.landObject->ActiveSelf());
  EXPECT_FALSE(b1.landObject->ActiveSelf());  // B1 has no record of its own
}

struct BurstCase {
  int chunks;
  int price;
  std::vector<int> perBurst;
};

void PrintTo(const BurstCase& c, std::ostream* out) {
  *out << c.chunks << " chunks for " << c.price;
}

class AssembledBursts : public ::testing::TestWithParam<BurstCase> {};

// A burst launches up to ceil(chunks / price) hidden chunks, one every
// maxHandInTime / chunks of real time; once none is left it ends at once but
// still starts the blow effect.
TEST_P(AssembledBursts, LaunchUpToTheNextWholeChunksPerResourceEachUntilNoneIsLeft) {
  const BurstCase& c = GetParam();
  LandWorld w;
  auto& plot = w.Assembled(c.price, Row(c.chunks));
  w.t.Frame();
  EXPECT_FLOAT_EQ(plot.chunksPerResource, float(c.chunks) / float(c.price));
  EXPECT_FLOAT_EQ(plot.waitTimePerChunk, 2.5f / float(c.chunks));
  for (size_t i = 0; i < c.perBurst.size(); ++i) {
    const int before = Shown(plot);
    int ended = 0;
    plot.OnCurrentChunksComplete().innerEvent.AddListener([&] { ++ended; });
    plot.BlowChunks();
    ASSERT_TRUE(w.t.RunUntil([&] { return ended > 0; }, 600)) << "burst " << i;
    EXPECT_EQ(Shown(plot) - before, c.perBurst[i]) << "burst " << i;
    EXPECT_EQ(w.chunkCreated, int(i) + 1);
  }
  EXPECT_EQ(Shown(plot), c.chunks);
}

INSTANTIATE_TEST_SUITE_P(Land, AssembledBursts,
                         ::testing::Values(BurstCase{10, 4, {3, 3, 3, 1, 0}},
                                           BurstCase{3, 10, {1, 1, 1, 0, 0}}));

TEST(UnlockableAssembledLand, PayingTheFullPriceLaunchesEveryChunkThenShowsTheLand) {
  LandWorld w;
  auto& plot = w.Assembled(4, Row(10));
  auto misc = engine::Object::Create("Fence");
  plot.miscellaneousChildren = {misc.get()};
  engine::Object& fence = w.t->AddToScene(std::move(misc));
  w.t.Frame();
  EXPECT_FALSE(fence.ActiveSelf());
  EXPECT_TRUE(plot.fracturedPiecesParent->ActiveSelf());
  EXPECT_EQ(Shown(plot), 0);

  engine::Log::Clear();
  w.Carry(0, 4, 0);
  w.Enter();
  ASSERT_TRUE(w.t.RunUntil([&] { return w.unlockedEvents > 0; }, 600));
  EXPECT_TRUE(w.save->GetUnlockableLandState(plot));
  EXPECT_EQ(IndicatorLines(), 2);  // FinalizeUnlock and OnHandInComplete
  EXPECT_FALSE(plot.landObject->ActiveSelf());
  ASSERT_TRUE(w.t.RunUntil([&] { return plot.landObject->ActiveSelf(); }, 600));
  EXPECT_EQ(Shown(plot), 10);
  EXPECT_FALSE(plot.fracturedPiecesParent->ActiveSelf());
  EXPECT_TRUE(fence.ActiveSelf());
  EXPECT_FALSE(plot.Enabled());
  EXPECT_EQ(w.unlockedEvents, 1);
}

TEST(UnlockableAssembledLand, NearestHiddenChunkLaunchesFirstAndTiesGoToTheEarlierChild) {
  LandWorld w;
  // Character at the origin, plot at x = 8: chunks 0 and 1 are equally far,
  // chunk 2 is nearer.
  auto& plot = w.Assembled(3, {{0, 0, 3}, {0, 0, -3}, {-2, 0, 0}});
  w.t.Frame();
  std::vector<const engine::Object*> order;
  order.reserve(4);
  for (int i = 0; i < 4; ++i)
    order.push_back(plot.DisplayClosestChunk(*w.character));
  EXPECT_EQ(order[0], plot.fracturedChunks[2].Get());
  EXPECT_EQ(order[1], plot.fracturedChunks[0].Get());
  EXPECT_EQ(order[2], plot.fracturedChunks[1].Get());
  EXPECT_EQ(order[3], nullptr);
  // A launched chunk starts small at the pickup point and flies home.
  const engine::Object& chunk = *order[0];
  EXPECT_EQ(chunk.GetTransform().LocalScale(), engine::Vec3(0));
  ASSERT_TRUE(w.t.RunUntil([&] { return !chunk.GetComponent<ItemJumper>()->Enabled(); }, 120));
  const engine::Vec3 home = plot.GetTransform().Position() + engine::Vec3(-2, 0, 0);
  EXPECT_NEAR(glm::distance(chunk.GetTransform().Position(), home), 0, 1e-4f);
  EXPECT_EQ(chunk.GetTransform().LocalScale(), engine::Vec3(1));
  EXPECT_NE(chunk.GetComponent<engine::MeshCollider>(), nullptr);
}

// The chunk sits off to the side (+Z of the character), the plot ahead (+X):
// the character turns toward the chunk's place, or toward the plot.
class AssembledFacing : public ::testing::TestWithParam<bool> {};

TEST_P(AssembledFacing, CharacterTurnsAboutTheVerticalTowardTheChunkOrThePlot) {
  const bool facesChunks = GetParam();
  LandWorld w;
  auto& plot = w.Assembled(1, {{-kPointX, 0, 6}}, facesChunks);
  w.t.Frame();
  w.character->GetTransform().SetRotation(engine::math::Euler({0, 225, 0}));
  plot.BlowChunks();
  w.t.Frames(200);
  const engine::Vec3 forward = w.character->GetTransform().Forward();
  const engine::Vec3 expected = facesChunks ? engine::Vec3(0, 0, 1) : engine::Vec3(1, 0, 0);
  // Level up to the body's own settling between launch and turn.
  EXPECT_NEAR(forward.y, 0, 0.01f);
  EXPECT_GT(glm::dot(forward, expected), 0.99f) << forward.x << " " << forward.z;
}

INSTANTIATE_TEST_SUITE_P(Land, AssembledFacing, ::testing::Bool());

TEST(UnlockableAssembledLand, LeavingMidPaymentStopsTheEffectButBurstsFinishAndChunksStay) {
  LandWorld w;
  auto& plot = w.Assembled(4, Row(10));
  w.t.Frame();
  w.Carry(0, 4, 0);
  w.Enter();
  ASSERT_TRUE(w.t.RunUntil([&] { return w.character->CurrentWoodAmount() == 3; }, 120));
  w.Leave();
  EXPECT_EQ(w.chunkDestroyed, 1);
  EXPECT_LT(Shown(plot), 3);
  w.RunReal(3);
  EXPECT_EQ(Shown(plot), 3);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 3);
  EXPECT_FALSE(plot.landObject->ActiveSelf());
  EXPECT_EQ(w.unlockedEvents, 0);
}

// 20 of 24 chunks shown at completion, maxHandInTime 6, chunkDissolveTime
// 0.5: the land shows after 0.5 + 0.25 * 20 = 5.5 s of game time.
TEST(UnlockableAssembledLand, CompletionWaitsForTheChunksShownThenSwapsThemAllForTheLand) {
  auto settings = testing::HandInSettings();
  settings->maxHandInTime = 6;
  settings->chunkDissolveTime = 0.5f;
  LandWorld w(settings);
  auto& plot = w.Assembled(6, Row(24));
  w.t.Frame();
  for (int i = 0; i < 20; ++i)
    plot.DisplayClosestChunk(*w.character);
  w.t.SetFrameTime(0.05f);
  const double start = w.t->GetTime().time;
  plot.onHandInComplete.Invoke();
  ASSERT_TRUE(w.t.RunUntil([&] { return plot.landObject->ActiveSelf(); }, 400));
  EXPECT_NEAR(w.t->GetTime().time - start, 5.5, 0.051);
  EXPECT_FALSE(plot.fracturedPiecesParent->ActiveSelf());
  EXPECT_EQ(w.chunkDestroyed, 1);
}

TEST(UnlockableAssembledLand, SettledChunkStopsAFallingBox) {
  LandWorld w;
  auto& plot = w.Assembled(1, {{0, 3, 0}});
  w.t.Frame();
  engine::Object* chunk = plot.DisplayClosestChunk(*w.character);
  ASSERT_NE(chunk, nullptr);
  ASSERT_TRUE(w.t.RunUntil([&] { return !chunk->GetComponent<ItemJumper>()->Enabled(); }, 120));

  engine::Object& box = w.t->CreateObject("Box");
  box.GetTransform().SetPosition(chunk->GetTransform().Position() + engine::Vec3(0, 2, 0));
  box.AddComponent<engine::BoxCollider>().size = engine::Vec3(0.4f);
  box.AddComponent<engine::Rigidbody>();
  w.t.Frames(90);
  EXPECT_GT(box.GetTransform().Position().y, chunk->GetTransform().Position().y);
}

TEST(UnlockableAssembledLand, PlotWithoutChunksIsReportedAndCompletesAfterTheDissolveTime) {
  LandWorld w;
  engine::Log::Clear();
  auto& plot = w.Assembled(2, {});
  plot.OnValidate();
  EXPECT_TRUE(engine::Log::Contains(UnlockableAssembledLand::kNoChunksError));
  w.t.Frame();
  EXPECT_EQ(plot.waitTimePerChunk, 0);
  plot.onHandInComplete.Invoke();
  ASSERT_TRUE(w.t.RunUntil([&] { return plot.landObject->ActiveSelf(); }, 60));
}

}  // namespace
}  // namespace vorn
