// Blocks leaving the character's back: sold at a monetizer (paid on landing)
// and fed to a printer (stored on landing), launched by the character's
// presentation from the top of its stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterRenderer.h"
#include "economy/BlockMonetizer.h"
#include "economy/HandInTestWorld.h"
#include "economy/MonetizeBlock.h"
#include "economy/PrintableObject.h"
#include "economy/TransferBlockToPrinter.h"
#include "engine/scene/Runtime.h"

namespace vorn {
namespace {

using engine::Object;
using testing::HandInTestWorld;

// The character with a stack of six wood and six rock slots on its back.
struct StackWorld : HandInTestWorld {
  explicit StackWorld(std::shared_ptr<GameSettings> s = testing::HandInSettings())
      : HandInTestWorld(std::move(s)) {
    // The tree is built on its own and adopted last, so the renderer already has both slot parents
    // when it joins the character. Slot i of either kind sits at height 0.2 * i, so W3 and R3
    // share the same place at 0.6.
    auto tree = Object::Create("Look");
    Object& wood = tree->AddChild("Wood");
    Object& rock = tree->AddChild("Rock");
    for (int i = 0; i < 6; ++i) {
      wood.AddChild("W" + std::to_string(i)).AddComponent<WoodBlock>();
      rock.AddChild("R" + std::to_string(i)).AddComponent<RockBlock>();
      wood.Child(i).GetTransform().SetLocalPosition({0, 0.2f * i, -0.4f});
      rock.Child(i).GetTransform().SetLocalPosition({0, 0.2f * i, -0.4f});
    }
    renderer = &tree->AddComponent<CharacterRenderer>();
    renderer->woodBlocksParent = &wood;
    renderer->rockBlocksParent = &rock;
    character->GetObject().AdoptChild(std::move(tree));
    Steps(1);
  }
  // Finds flights by component type across the whole runtime, so an empty result means that no
  // such flight is left on any active object.
  template <class T>
  std::vector<T*> Flights() {
    return t->FindObjectsOfType<T>();
  }
  CharacterRenderer* renderer = nullptr;
};

// The rock was added last and so leaves first: the payments must come as 5, 3, 3, which also shows
// that each block is priced by its own kind.
TEST(MonetizeBlock, EachSoldBlockPaysItsValueWhenItLandsAndIsThenRemoved) {
  auto settings = testing::HandInSettings();
  settings->woodValue = 3;
  settings->rockValue = 5;
  StackWorld w(settings);
  auto& m = w.t->CreateObject("Monetizer").AddComponent<BlockMonetizer>();
  m.blocksEndTransform = &m.GetObject().AddChild("End");
  m.GetTransform().SetPosition({4, 1, 0});
  w.character->AddWood(2);
  w.character->AddRocks(1);  // on top

  std::vector<std::pair<int, double>> paid;
  int money = 0;
  // A payment is seen as a change in the money between two frames and is stamped with the time
  // after that frame. Two landings in one frame would merge into a single entry, which the spacing
  // of the launches below prevents.
  auto frame = [&] {
    w.t.Frame();
    if (w.character->Money() != money)
      paid.push_back({w.character->Money() - money, w.t->GetTime().time});
    money = w.character->Money();
  };
  std::vector<double> launched;
  // Launches are six frames apart, and the loop keeps recording in between, so a landing that
  // comes before the last launch is not missed.
  for (int i = 0; i < 3; ++i) {
    launched.push_back(w.t->GetTime().time);
    w.renderer->MonetizeOneBlock(&m);
    for (int f = 0; f < 6; ++f)
      frame();
  }
  // Checked before the remaining frames run: a block leaves the character's counts and the
  // renderer's stack without waiting for the last payment.
  EXPECT_EQ(w.character->CurrentWoodAmount() + w.character->CurrentRockAmount(), 0);
  EXPECT_TRUE(w.renderer->resourceBlocks.empty());
  for (int f = 0; f < 30; ++f)
    frame();

  ASSERT_EQ(paid.size(), 3u);
  const int values[] = {5, 3, 3};
  for (size_t i = 0; i < 3; ++i) {
    // Payments are matched to launches by index, which holds because equal flight times keep the
    // landing order. The time may differ from 0.35 by about 0.033, so 0.32 to 0.38 passes.
    EXPECT_EQ(paid[i].first, values[i]) << "block " << i;
    // Lands one frame after its flight of blockMonetizeTime.
    EXPECT_NEAR(paid[i].second - launched[i], 0.35, 2.0 / 60 + 1e-6) << "block " << i;
  }
  EXPECT_TRUE(w.Flights<MonetizeBlock>().empty());
  EXPECT_EQ(w.t->FindByName("R0"), nullptr);  // the stack model is hidden, its copy gone
}

// The model that flies and the resource that is booked are separate: the printer wants one wood
// and no rock, yet the rock model is on top of the stack.
TEST(TransferBlockToPrinter, TheTopModelFliesWhateverKindLeavesAndTheArrivalIsStored) {
  StackWorld w;
  auto& site = w.t->CreateObject("Site");
  site.GetTransform().SetPosition({0, 0, 5});
  auto& printer = site.AddComponent<PrintableObject>();
  printer.woodNeeded = 1;
  printer.rockNeeded = 0;
  printer.timeToBuild = 5;
  printer.blockTransferTargetTransform = &site;
  w.character->AddWood(1);
  w.character->AddRocks(1);  // a rock on top, wood needed
  w.Steps(1);

  w.renderer->OnPrinterBlockTransferStarted(&printer);
  std::vector<TransferBlockToPrinter*> flights = w.Flights<TransferBlockToPrinter>();
  ASSERT_EQ(flights.size(), 1u);
  // The flight carries the rock model but counts as wood, so the character loses its wood and
  // keeps its rock. The printer books the block as under way from the launch on.
  EXPECT_NE(flights[0]->GetComponent<RockBlock>(), nullptr);
  EXPECT_EQ(flights[0]->ResourceType(), DissolvableObject::ResourceTypeEnum::Wood);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 0);
  EXPECT_EQ(w.character->CurrentRockAmount(), 1);
  EXPECT_EQ(printer.WoodBeingTransferred(), 1);

  // Nothing more is wanted: no further block leaves.
  w.renderer->OnPrinterBlockTransferStarted(&printer);
  // One wood needed minus one in flight leaves nothing to ask for, even though nothing has been
  // stored yet.
  EXPECT_EQ(w.character->CurrentRockAmount(), 1);

  // Long enough for the landing but far short of the five seconds of building, so the site is seen
  // with its need met and its building begun.
  w.RunReal(0.5f);
  EXPECT_EQ(printer.WoodStored(), 1);
  EXPECT_TRUE(printer.HasBuildingStarted());
  EXPECT_TRUE(w.Flights<TransferBlockToPrinter>().empty());
}

// The needs keep their defaults here, and both wood must still be on the character after a full
// second, so no block may leave late either.
TEST(TransferBlockToPrinter, ASiteThatNeedsNothingIsSentNothing) {
  StackWorld w;
  auto& printer = w.t->CreateObject("Site").AddComponent<PrintableObject>();
  w.character->AddWood(2);
  w.Steps(1);
  w.renderer->OnPrinterBlockTransferStarted(&printer);
  w.RunReal(1);
  EXPECT_EQ(w.character->CurrentWoodAmount(), 2);
  EXPECT_FALSE(printer.HasBuildingStarted());
}

}  // namespace
}  // namespace vorn
