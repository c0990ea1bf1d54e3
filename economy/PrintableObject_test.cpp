// Printing a building: the stock, the start on the last arrival, the shared
// pace of use, the rising cut on the building's own material and completion.

#include "economy/PrintableObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Object;
using P = PrintableObject;

// "W3". Appended: GCC 12 warns falsely (-Wrestrict) on "W" + std::string at -O3.
std::string Numbered(char prefix, int i) {
  std::string name(1, prefix);
  name += std::to_string(i);
  return name;
}

// A site with one printer, already past its first frame, so tests start after Awake and Start have
// run. The runtime is the first member and so is destroyed last; the raw pointers refer to objects
// in its scene.
struct PrinterWorld {
  explicit PrinterWorld(int wood = 10, int rock = 3, int woodVisuals = 10, int rockVisuals = 3) {
    auto settings = std::make_shared<GameSettings>();
    PackageSettings(t.rt(), settings);
    events = &t->CreateObject("Events").AddComponent<GameEvents>();

    auto root = Object::Create("Site");
    // A 2 m box, scaled 1.5 and raised 1 m: world heights 1 - 1.5 .. 1 + 1.5.
    Object& building = root->AddChild("Building");
    building.GetTransform().SetLocalPosition({0, 1, 0});
    building.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& filter = building.AddComponent<engine::MeshFilter>();
    filter.mesh = engine::MeshBuilder::Box({2, 2, 2});
    auto& renderer = building.AddComponent<engine::MeshRenderer>();
    shared = std::make_shared<engine::Material>(engine::ShaderKind::Printable);
    renderer.SetSharedMaterial(shared);
    Object& printerRoot = root->AddChild("Printer");
    Object& frame = printerRoot.AddChild("Frame");
    // The frame is 0.6 high, which Start halves to the 0.3 expected as printerHalfHeight.
    frame.AddComponent<engine::MeshFilter>().mesh = engine::MeshBuilder::Box({3, 0.6f, 3});
    frame.AddComponent<engine::MeshRenderer>();
    Object& head = printerRoot.AddChild("Head");
    head.GetTransform().SetLocalPosition({0, 0.4f, 0});
    Object& woodStock = root->AddChild("WoodStock");
    Object& rockStock = root->AddChild("RockStock");
    // The number of visuals is independent of the need, so a test can store more blocks than it
    // can show.
    for (int i = 0; i < woodVisuals; ++i)
      woodStock.AddChild(Numbered('W', i)).AddComponent<WoodBlock>();
    for (int i = 0; i < rockVisuals; ++i)
      rockStock.AddChild(Numbered('R', i)).AddComponent<RockBlock>();

    p = &root->AddComponent<P>();
    p->meshFilterToPrint = &filter;
    p->meshRendererToPrint = &renderer;
    p->printerRoot = &printerRoot;
    p->printerHead = &head;
    p->printerFrame = &frame;
    p->woodNeededText = &root->AddChild("WoodText").AddComponent<engine::UiLabel>();
    p->rockNeededText = &root->AddChild("RockText").AddComponent<engine::UiLabel>();
    p->woodNeeded = wood;
    p->rockNeeded = rock;
    p->printerHeadRotateSpeed = 90;
    p->woodBlocksParent = &woodStock;
    p->rockBlocksParent = &rockStock;
    p->timeToBuild = 5;
    // Only the owning pointer moves here; the objects stay where they are, and p and the
    // references set above remain usable.
    t->AddToScene(std::move(root));
    t.Frame();  // its first frame
  }
  // Read from the renderer's own material, the copy the component writes to; the shared one never
  // receives the value.
  float Cut() { return p->meshRendererToPrint->Material()->GetFloat(P::kPrintHeightProperty); }
  int Shown(const engine::Ref<Object>& parent) {
    int n = 0;
    for (const auto& child : parent->Children())
      n += child->ActiveSelf() ? 1 : 0;
    return n;
  }

  engine::testing::TestRuntime t{0.02f};
  GameEvents* events = nullptr;
  std::shared_ptr<engine::Material> shared;
  P* p = nullptr;
};

TEST(PrintableObject, OnItsFirstFrameTheBuildingIsCutAtItsLowestVertexAndThePrinterHidden) {
  PrinterWorld w;
  EXPECT_FLOAT_EQ(w.p->meshBottomHeight, -0.5f);
  EXPECT_FLOAT_EQ(w.p->meshTopHeight, 2.5f);
  EXPECT_FLOAT_EQ(w.Cut(), -0.5f);
  auto own = w.p->meshRendererToPrint->Material();
  EXPECT_FLOAT_EQ(own->GetFloat(P::kClipBottomProperty), -1.5f);
  EXPECT_FALSE(w.shared->HasFloat(P::kPrintHeightProperty));  // the renderer's own copy
  // 5 s over the larger need of 10.
  EXPECT_FLOAT_EQ(w.p->buildInterval, 0.5f);
  EXPECT_FLOAT_EQ(w.p->printerHalfHeight, 0.3f);
  EXPECT_FALSE(w.p->printerRoot->ActiveSelf());
  EXPECT_EQ(w.Shown(w.p->woodBlocksParent), 0);
  EXPECT_EQ(w.p->woodNeededText->text, "10");
}

// Printing starts on the last needed arrival, whichever kind it is.
class LastArrival : public ::testing::TestWithParam<bool> {};

TEST_P(LastArrival, StartsThePrinting) {
  const bool woodLast = GetParam();
  PrinterWorld w(2, 1);
  if (woodLast) {
    // All the rock and one of two wood are stored: one kind being complete must not start the
    // print.
    w.p->SetRockStored(1);
    w.p->SetWoodStored(1);
  } else {
    w.p->SetWoodStored(2);
  }
  EXPECT_FALSE(w.p->HasBuildingStarted());
  // Needed minus stored: 2 - 1 when the wood comes last, 2 - 2 when it is already complete.
  EXPECT_EQ(w.p->woodNeededText->text, woodLast ? "1" : "0");
  if (woodLast) {
    w.p->SetWoodStored(2);
  } else {
    w.p->SetRockStored(1);
  }
  // The setter itself sets the flag, so no frame is needed. As none has run, no block has been
  // used and the full stock still shows below.
  EXPECT_TRUE(w.p->HasBuildingStarted());
  EXPECT_EQ(w.Shown(w.p->woodBlocksParent), 2);
  EXPECT_EQ(w.Shown(w.p->rockBlocksParent), 1);
}

INSTANTIATE_TEST_SUITE_P(WoodOrRock, LastArrival, ::testing::Bool());

TEST(PrintableObject, UsesBothStocksAtOnePaceRisesToTheTopAndCompletesOnce) {
  PrinterWorld w(10, 3, 8, 3);  // fewer wood visuals than wood needed
  std::vector<double> woodUses, rockUses;
  int firstTimes = 0, completed = 0, buildings = 0;
  w.p->onPrintingStartForFirstTime.innerEvent.AddListener([&] { ++firstTimes; });
  w.p->onPrintingCompleted.innerEvent.AddListener([&] { ++completed; });
  w.events->onBuildingCompleted.innerEvent.AddListener([&] { ++buildings; });
  w.p->SetRockStored(3);
  w.p->SetWoodStored(10);
  EXPECT_EQ(w.Shown(w.p->woodBlocksParent), 8);
  const double start = w.t->GetTime().time;

  int woodUsed = 0, rockUsed = 0;
  float previousCut = w.Cut();
  bool trailed = false;
  bool rising = true;
  // 300 frames are 6 s, enough for the 5 s build, and they bound the loop if the print never
  // completes.
  for (int f = 0; f < 300 && w.p->Enabled(); ++f) {
    w.t.Frame();
    const double at = w.t->GetTime().time - start;
    // A use is seen as a counter change across one frame. Each kind uses at most one block per
    // frame, so no use is missed.
    if (w.p->woodUsed > woodUsed) woodUses.push_back(at);
    if (w.p->rockUsed > rockUsed) rockUses.push_back(at);
    woodUsed = w.p->woodUsed;
    rockUsed = w.p->rockUsed;
    // The completing frame lifts the cut past the top and hides the printer, so the checks below
    // hold only for frames before it.
    if (!w.p->Enabled()) break;
    rising = rising && w.Cut() >= previousCut;
    previousCut = w.Cut();
    // The goal climbs 3 m in 5 s, or 0.012 m a frame. At 1 s the cut closes only a fifth of its
    // gap each frame, which leaves it well over 0.01 behind.
    if (at > 0.5 && at < 4 && w.p->currentTopHeight < w.p->targetTopHeight - 0.01f) trailed = true;
    EXPECT_TRUE(w.p->printerRoot->ActiveSelf());
  }

  ASSERT_EQ(woodUses.size(), 10u);
  // Uses fall on frames, so each may be one 0.02 s frame off its due time; the tolerance is just
  // above that.
  for (size_t i = 0; i < woodUses.size(); ++i)
    EXPECT_NEAR(woodUses[i], 0.5 * (i + 1), 0.021) << "wood " << i;
  // Rock is due at the same moments as the first three wood: 0.5, 1.0 and 1.5 s.
  ASSERT_EQ(rockUses.size(), 3u);
  for (size_t i = 0; i < rockUses.size(); ++i)
    EXPECT_NEAR(rockUses[i], 0.5 * (i + 1), 0.021) << "rock " << i;
  EXPECT_EQ(firstTimes, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(buildings, 1);
  EXPECT_TRUE(rising);
  EXPECT_TRUE(trailed);
  EXPECT_FLOAT_EQ(w.Cut(), 3.5f);  // one above the highest vertex
  EXPECT_EQ(w.p->meshRendererToPrint->Material()->GetFloat(P::kPrintEdgeProperty, -1), 0);
  EXPECT_FALSE(w.p->printerRoot->ActiveSelf());
  EXPECT_EQ(w.Shown(w.p->woodBlocksParent), 0);
  // This is needed minus used, 10 - 10. The setter's own needed minus stored would read 10 with
  // the stock empty.
  EXPECT_EQ(w.p->woodNeededText->text, "0");
  EXPECT_EQ(w.p->rockNeededText->text, "0");

  // The component is disabled by now, so further frames must not announce the building again.
  w.t.Frames(10);
  EXPECT_EQ(buildings, 1);
}

}  // namespace
}  // namespace vorn
