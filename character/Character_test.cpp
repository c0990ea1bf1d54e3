// The character's backpack, money, oxygen, death and the per-step choice
// between selling, printing and collecting, on real physics.

#include "character/Character.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "character/BackpackFullNotice.h"
#include "character/CharacterRenderer.h"
#include "character/CharacterTestWorld.h"
#include "character/DeathTrigger.h"
#include "character/GunUpgradeAreaTrigger.h"
#include "character/OxygenAreaTrigger.h"
#include "character/OxygenWarningNotice.h"
#include "character/ProjectileDamageTrigger.h"
#include "character/UpgradeAreaTrigger.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/DissolvableObjectRig.h"
#include "economy/EconomyCharacter.h"
#include "economy/PrintableObjectTrigger.h"
#include "engine/testing/Near.h"
#include "level/LevelCharacter.h"

namespace vorn {
namespace {

using testing::CharacterTestWorld;
using Ints = std::vector<int>;
using Lines = std::vector<std::string>;

// Appends each value the event sends to the vector. The listener holds a reference, so the vector
// must still exist whenever the event can fire.
template <class T>
void Record(EventWrapper<T>& event, std::vector<T>& into) {
  event.innerEvent.AddListener([&into](T v) { into.push_back(v); });
}

// The level generator and the economy reach the character through bases of
// their own: each lookup must find the same component, and none may keep it
// once it is gone.
TEST(CharacterSeenFromBelow, EveryLookupFindsTheOneCharacterUntilItIsDestroyed) {
  // All three lookups are compared with the same pointer, so a base that registered some other
  // object, or none, would fail here.
  CharacterTestWorld w;
  EXPECT_EQ(Character::SceneInstance(), w.character);
  EXPECT_EQ(EconomyCharacter::SceneInstance(), w.character);
  EXPECT_EQ(LevelCharacter::SceneInstance(), w.character);

  // The lookups are read again only after a step has followed the Destroy call. Each base has to
  // let go of the character on its own, hence three checks for null.
  w.t->Destroy(w.character->GetObject());
  w.Steps(1);
  EXPECT_EQ(Character::SceneInstance(), nullptr);
  EXPECT_EQ(EconomyCharacter::SceneInstance(), nullptr);
  EXPECT_EQ(LevelCharacter::SceneInstance(), nullptr);
}

TEST(CharacterSeenFromBelow, PickupPointIsTheLooksTargetOrTheCharacterWithoutOne) {
  CharacterTestWorld w;
  // Moves off the origin first, so a pickup point left at zero could not pass for the character's
  // position.
  w.MoveTo(3, -2);
  const EconomyCharacter& seen = *w.character;
  CharacterRenderer* look = w.character->CharacterRenderer();
  ASSERT_NE(look, nullptr);
  look->resourcePickupTarget = nullptr;
  EXPECT_TRUE(engine::testing::VecNear(seen.PickupPoint(), w.character->GetTransform().Position()));

  engine::Object& gun = look->GetObject().AddChild("PickupTarget");
  // The target hangs below the character's look, yet the point expected is exactly the position
  // set here: PickupPoint must give the place in the world, not an offset from the parent.
  gun.GetTransform().SetPosition({3.5f, 2, -1});
  look->resourcePickupTarget = &gun;
  EXPECT_TRUE(engine::testing::VecNear(seen.PickupPoint(), {3.5f, 2, -1}));
}

TEST(CharacterAmounts, AddingIsCappedByTheBackpackAndNeverLowersWhatIsCarried) {
  CharacterTestWorld w;
  // The world's settings give a backpack of 10 blocks, shared by wood and rock.
  Character& c = *w.character;
  Ints wood, rocks;
  Record(c.onWoodAdded, wood);
  Record(c.onRocksAdded, rocks);
  c.currentWoodAmount = 7;
  c.currentRockAmount = 2;
  // 7 wood and 2 rocks leave room for one block, so asking for 5 adds 1 and wood becomes 8.
  c.AddWood(5);
  EXPECT_EQ(c.currentWoodAmount, 8);
  c.AddWood(1);
  c.AddRocks(3);
  // The events carry what was really added, not what was asked for, and they fire even when that
  // is 0: the second wood call and the rock call both find a full backpack.
  EXPECT_EQ(wood, (Ints{1, 0}));
  EXPECT_EQ(rocks, Ints{0});
  EXPECT_EQ(c.FreeSpaceInBackpack(), 0);

  // Restored amounts are taken as stored, beyond the capacity; adding to them
  // must not take blocks away.
  w.save->SetCurrentWood(12);
  w.save->SetCurrentRock(3);
  w.save->SetCurrentMoney(40);
  // Loads 12 wood and 3 rocks, 15 blocks in a backpack of 10, without trimming them.
  c.LoadCharacterResources();
  EXPECT_EQ(c.currentWoodAmount, 12);
  EXPECT_EQ(c.currentRockAmount, 3);
  EXPECT_EQ(c.money, 40);
  // Loading sends the whole restored amount: 12 wood, not the 4 by which it differs from the 8
  // carried before.
  EXPECT_EQ(rocks, (Ints{0, 3}));
  EXPECT_EQ(wood, (Ints{1, 0, 12}));
  // Free space is now 10 - 15 = -5. The amount added has to stop at 0, or adding wood would take
  // five pieces away.
  c.AddWood(2);
  c.AddRocks(1);
  EXPECT_EQ(c.currentWoodAmount, 12);
  EXPECT_EQ(c.currentRockAmount, 3);
  EXPECT_EQ(wood.back(), 0);
  EXPECT_EQ(rocks.back(), 0);
}

TEST(CharacterAmounts, RemovingMoreThanCarriedIsIgnoredAndMoneyStaysAtZeroOrMore) {
  CharacterTestWorld w;
  Character& c = *w.character;
  Ints removed;
  Record(c.onWoodRemoved, removed);
  c.currentWoodAmount = 2;
  // A removal is all or nothing: asking for 3 with 2 carried changes no amount and sends no event.
  c.RemoveWood(3);
  EXPECT_EQ(c.currentWoodAmount, 2);
  EXPECT_TRUE(removed.empty());
  c.RemoveWood(2);
  EXPECT_EQ(c.currentWoodAmount, 0);
  EXPECT_EQ(removed, Ints{2});

  c.money = 30;
  // Money behaves differently from blocks: a charge of 50 against 30 takes what is there and ends
  // at 0.
  c.RemoveMoney(50);
  EXPECT_EQ(c.money, 0);
}

TEST(CharacterAmounts, CapacityIsReadFromTheStoreAndUpgradesNeedMoney) {
  CharacterTestWorld w;
  Character& c = *w.character;
  c.currentWoodAmount = 4;
  // 10 places less 4 wood leaves 6.
  EXPECT_EQ(c.FreeSpaceInBackpack(), 6);
  c.money = 49;  // the upgrade costs 50
  // One coin short, the upgrade is refused whole: neither the stored capacity nor the money moves.
  c.UpgradeMaxNumberOfBackpackBlocks(5);
  EXPECT_EQ(w.save->MaxNumberOfBlocksInBackpack(), 10);
  EXPECT_EQ(c.money, 49);
  // Exactly the price is enough. Capacity goes from 10 to 15 in the store, and free space follows
  // at once: 15 - 4 = 11.
  c.money = 50;
  c.UpgradeMaxNumberOfBackpackBlocks(5);
  EXPECT_EQ(w.save->MaxNumberOfBlocksInBackpack(), 15);
  EXPECT_EQ(c.money, 0);
  EXPECT_EQ(c.FreeSpaceInBackpack(), 11);

  // The multiplier goes up with money at 0, so this call charges nothing. Both the character's
  // copy and the stored one must change.
  c.UpgradeGunResourceMultiplier();
  EXPECT_EQ(c.gunResourceMultiplier, 2);
  EXPECT_EQ(w.save->GunResourceMultiplier(), 2);
}

// Near the int limit every amount stops at the limit; none wraps into a debt.
TEST(CharacterAmounts, AmountsNearTheIntLimitSaturate) {
  // The limits are used as real inputs, so sums and differences that do not fit in an int have to
  // be handled before they are stored.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  CharacterTestWorld w;
  Character& c = *w.character;
  struct MoneyCase {
    int start, add, remove, expected;
  };
  // Each case adds first and then removes. kMax - 2 plus 5 would pass the limit by 3 and stops at
  // it; removing kMin from 10 is an addition too large for an int and stops there too; adding kMin
  // to 5 ends at 0.
  for (const MoneyCase k : {MoneyCase{kMax - 2, 5, 0, kMax}, MoneyCase{kMax, kMax, 0, kMax},
                            MoneyCase{10, 0, kMin, kMax}, MoneyCase{0, 0, kMax, 0},
                            MoneyCase{5, kMin, 0, 0}}) {  // removing leaves no debt
    c.money = k.start;
    c.AddMoney(k.add);
    c.RemoveMoney(k.remove);
    EXPECT_EQ(c.money, k.expected) << k.start << " + " << k.add << " - " << k.remove;
  }

  // A store holding the largest backpack and an over-full one.
  w.save->SetMaxNumberOfBlocksInBackpack(kMax);
  // One place is left, so a request for kMax blocks adds a single wood and the rocks after it find
  // no room.
  c.currentWoodAmount = kMax - 1;
  c.currentRockAmount = 0;
  c.AddWood(kMax);
  EXPECT_EQ(c.currentWoodAmount, kMax);
  c.AddRocks(kMax);
  EXPECT_EQ(c.currentRockAmount, 0);
  EXPECT_EQ(c.FreeSpaceInBackpack(), 0);
  c.currentRockAmount = kMax;
  // Carrying kMax of both kinds gives kMax - 2 * kMax = -kMax, which is kMin + 1. The result fits
  // in an int, but the sum of the two amounts does not, so it cannot be formed as an int on the
  // way.
  EXPECT_EQ(c.FreeSpaceInBackpack(), kMin + 1);
  c.RemoveWood(kMin);  // a negative removal adds nothing
  EXPECT_EQ(c.currentWoodAmount, kMax);

  c.money = kMax;
  // The capacity is already at the limit and stays there instead of wrapping, and the price of 50
  // is still taken.
  c.UpgradeMaxNumberOfBackpackBlocks(kMax);
  EXPECT_EQ(w.save->MaxNumberOfBlocksInBackpack(), kMax);
  EXPECT_EQ(c.money, kMax - 50);
}

// --- oxygen ----------------------------------------------------------------------

// The HUD's notice sits above the character (ui/ tests drive the real one):
// a stand-in that keeps what the character tells it.
struct NoticeStandIn : BackpackFullNotice {
  ENGINE_COMPONENT(NoticeStandIn)

 public:
  // Calls are kept as words in order, so a test sees a repeated or unexpected call as well as a
  // missing one.
  void Show() override { calls.emplace_back("show"); }
  void Hide() override { calls.emplace_back("hide"); }
  std::vector<std::string> calls;
};

// A world with warnings at 30 and 20 percent, a template that can show them, and one projectile
// reused for all hits.
struct OxygenWorld : CharacterTestWorld {
  OxygenWorld() {
    settings->oxygenWarningData = {{30, "sprites/o2_30.png"}, {20, "sprites/o2_20.png"}};
    AddOxygenWarningTemplate();
    projectile = &t->CreateObject("Shot").AddComponent<ProjectileDamageTrigger>();
  }
  // Sends the damage event directly, with no flight or collision, so the oxygen changes at once
  // and no step runs between hits.
  void Hit(float damage) {
    projectile->oxygenDamage = damage;
    events->onOxygenDamageDealt.Invoke(projectile);
  }
  // The texts and pictures of the warnings in the scene, in creation order.
  Lines Warnings() {
    Lines out;
    for (testing::WarningStandIn* ui : t->FindObjectsOfType<testing::WarningStandIn>())
      out.push_back(std::to_string(ui->percent) + "% " + ui->OxygenWarningImage()->sprite);
    return out;
  }
  ProjectileDamageTrigger* projectile = nullptr;
};

TEST(CharacterOxygen, EachThresholdCrossedDownwardPopsOneWarningInListOrder) {
  OxygenWorld w;
  w.character->currentOxygen = 31;
  // 31 - 12 = 19 passes both 30 and 20 in one hit, so both warnings are due, in the order of the
  // settings list.
  w.Hit(12);
  EXPECT_FLOAT_EQ(w.character->currentOxygen, 19);
  EXPECT_EQ(w.Warnings(), (Lines{"30% sprites/o2_30.png", "20% sprites/o2_20.png"}));
  // 19 to 18 passes no threshold, so being below one is not enough for a new warning.
  w.Hit(1);
  EXPECT_EQ(w.Warnings().size(), 2u);
  // A hit neither clamps nor kills; the next step clamps.
  w.Hit(40);
  // 18 - 40 = -22, kept as it is until the next step.
  EXPECT_FLOAT_EQ(w.character->currentOxygen, -22);
  EXPECT_FALSE(w.lost->Enabled());
  w.Steps(1);
  EXPECT_EQ(w.character->currentOxygen, 0);
  EXPECT_FALSE(w.lost->Enabled());  // the game state is off: no suffocation
}

TEST(CharacterOxygen, WithoutAWarningTemplateOneErrorLinePerCharacter) {
  // Uses the plain world, which sets no warning template, unlike OxygenWorld.
  CharacterTestWorld w;
  w.settings->oxygenWarningData = {{30, ""}, {20, ""}};
  auto& shot = w.t->CreateObject("Shot").AddComponent<ProjectileDamageTrigger>();
  shot.oxygenDamage = 6;
  w.character->currentOxygen = 31;
  // Clears what building the world may have logged, so the count covers the hits alone.
  engine::Log::Clear();
  // The hits go 31, 25, 19, 13: the first passes 30 and the second passes 20. Two warnings are
  // wanted, but only one error line may appear.
  for (int i = 0; i < 3; ++i)
    w.events->onOxygenDamageDealt.Invoke(&shot);
  EXPECT_EQ(engine::Log::Errors().size(), 1u);
}

TEST(CharacterOxygen, ChangesOnlyDuringPlayAndReachingZeroOutsideAnAreaSuffocates) {
  OxygenWorld w;
  w.character->currentOxygen = 50;
  // The game state has not been enabled yet, so five steps leave the oxygen alone.
  w.Steps(5);
  EXPECT_EQ(w.character->currentOxygen, 50);

  w.game->SetEnabled(true);
  // Exactly one step's loss left: the step ends at 0, which kills.
  const float step = w.t->GetTime().fixedDeltaTime;
  // At 10 oxygen a second this is just what one step uses up, so the test covers reaching 0
  // exactly, not falling below it.
  w.character->currentOxygen = w.settings->oxygenLossPerSecond * step;
  w.Steps(1);
  EXPECT_TRUE(w.lost->Enabled());
  EXPECT_EQ(w.deathNotification->text, "You suffocated!");
}

TEST(CharacterOxygen, AHitBelowZeroInsideAnAreaDoesNotKill) {
  OxygenWorld w;
  w.Volume<OxygenAreaTrigger>("Air", {0, 1, 0}, {4, 4, 4});
  // The area is noticed through a physics contact, so a step has to pass before play starts;
  // otherwise the hit would find the character outside.
  w.Steps(1);
  ASSERT_TRUE(w.character->isInOxygenArea);
  w.game->SetEnabled(true);
  w.Hit(150);
  w.Steps(1);
  // The step after the hit brings the oxygen up to 0 and no further; the gain shows one step
  // later.
  EXPECT_EQ(w.character->currentOxygen, 0);
  EXPECT_FALSE(w.lost->Enabled());
  w.Steps(1);
  EXPECT_GT(w.character->currentOxygen, 0);
}

TEST(CharacterOxygen, LeavingOneOfTwoOverlappingAreasRestartsTheLoss) {
  OxygenWorld w;
  w.Volume<OxygenAreaTrigger>("Big", {0, 1, 0}, {10, 4, 10});
  w.Volume<OxygenAreaTrigger>("Small", {0, 1, 0}, {3, 4, 3});
  int started = 0, ended = 0;
  w.character->onOxygenLossStarted.innerEvent.AddListener([&] { ++started; });
  w.character->onOxygenLossEnded.innerEvent.AddListener([&] { ++ended; });
  w.Steps(1);
  // Each area entered reports the end of the loss, so two overlapping ones give two events.
  EXPECT_EQ(ended, 2);
  // The small box reaches x = 1.5 and the big one x = 5, so 3.5 is outside the first and inside
  // the second.
  w.MoveTo(3.5f, 0);
  w.Steps(1);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(w.character->isInOxygenArea);  // though still inside the big one
}

TEST(CharacterVolumes, UpgradeAreasAnnounceEntryAndExit) {
  CharacterTestWorld w;
  Lines seen;
  w.events->onUpgradeAreaEntered.innerEvent.AddListener([&] { seen.push_back("upgrade in"); });
  w.events->onUpgradeAreaExited.innerEvent.AddListener([&] { seen.push_back("upgrade out"); });
  w.events->onGunUpgradeAreaEntered.innerEvent.AddListener([&] { seen.push_back("gun in"); });
  w.events->onGunUpgradeAreaExited.innerEvent.AddListener([&] { seen.push_back("gun out"); });
  // Both boxes surround the starting point, so one step enters both and the move to x = 10 leaves
  // both. The expected list also fixes the order of the four events.
  w.Volume<UpgradeAreaTrigger>("Upgrade", {0, 1, 0}, {3, 3, 3});
  w.Volume<GunUpgradeAreaTrigger>("Gun", {0, 1, 0}, {3, 3, 3});
  w.Steps(1);
  w.MoveTo(10, 0);
  w.Steps(1);
  EXPECT_EQ(seen, (Lines{"upgrade in", "gun in", "upgrade out", "gun out"}));
}

// --- death -----------------------------------------------------------------------

TEST(CharacterDeath, LostStateFirstThenTheRagdollPushThenTheDiedEvent) {
  CharacterTestWorld w;
  w.character->forwardDeathImpulseStrength = 3;
  // The character is turned so that the push has to follow its facing; a push along a fixed world
  // axis would not show up as speed in x.
  w.character->GetTransform().SetRotation(engine::math::Euler(0, 90, 0));  // faces +X
  engine::Rigidbody& bone = *w.character->RagdollRoot();
  Lines order;
  // As the ragdoll does: it turns physical when the game is lost.
  w.events->onGameLost.innerEvent.AddListener([&] {
    order.push_back("lost, character enabled: " + std::to_string(w.character->Enabled()));
    // The push must come after this line: a kinematic bone would not take up speed from it, and
    // the speed read below would be 0.
    bone.isKinematic = false;
  });
  w.character->onCharacterDied.innerEvent.AddListener([&] {
    // The speed is cut to a whole number so that it can be compared as text.
    order.push_back("died, bone speed x " + std::to_string(static_cast<int>(bone.Velocity().x)));
  });
  // The water reaches up to 0.5 and the feet stand just above 0, so the body overlaps it from the
  // first step.
  w.Volume<DeathTrigger>("Water", {0, 0, 0}, {4, 1, 4});
  w.Steps(1);
  // The 0 shows that the character is already disabled when the lost event goes out. The speed of
  // 3 shows that the push came between the two events.
  EXPECT_EQ(order, (Lines{"lost, character enabled: 0", "died, bone speed x 3"}));
  EXPECT_EQ(w.deathNotification->text, "You drowned!");
}

TEST(CharacterDeath, OverlappingDeathVolumesGiveOneDeathAndAWonLevelIsNotLost) {
  CharacterTestWorld w;
  int deaths = 0;
  w.character->onCharacterDied.innerEvent.AddListener([&] { ++deaths; });
  // The boxes cover x from -2 to 2 and from -1 to 3, so the character at 0 touches both in the
  // same step and a second death could follow if it were not held back.
  w.Volume<DeathTrigger>("WaterA", {0, 0, 0}, {4, 1, 4});
  w.Volume<DeathTrigger>("WaterB", {1, 0, 0}, {4, 1, 4});
  w.Steps(2);
  EXPECT_EQ(deaths, 1);

  CharacterTestWorld winner;
  // Won is enabled before the water exists. The death must then be dropped entirely: no lost state
  // and no text in the notification.
  winner.won->SetEnabled(true);
  winner.Volume<DeathTrigger>("Water", {0, 0, 0}, {4, 1, 4});
  winner.Steps(2);
  EXPECT_FALSE(winner.lost->Enabled());
  EXPECT_EQ(winner.deathNotification->text, "");
}

// --- selling, printing, collecting -----------------------------------------------

struct BranchWorld : CharacterTestWorld {
  // Logs each branch as a word. The pointer is compared too, and a trailing "?" marks an event
  // sent for the wrong object. The listeners refer to this world's own members, so it must stay
  // where it was built.
  BranchWorld() {
    monetizer = &t->CreateObject("Monetizer").AddComponent<BlockMonetizer>();
    printer = &t->CreateObject("Printer").AddComponent<PrintableObject>();
    printer->woodNeeded = 5;
    character->onBlockMonetizationStarted.innerEvent.AddListener(
        [&](BlockMonetizer* m) { seen.push_back(m == monetizer ? "sell" : "sell?"); });
    character->onPrinterBlockTransferStarted.innerEvent.AddListener(
        [&](PrintableObject* p) { seen.push_back(p == printer ? "print" : "print?"); });
    character->onResourceCollectionStarted.innerEvent.AddListener(
        [&](DissolvableObject* d) { seen.push_back(d == tree ? "collect" : "collect?"); });
    character->onResourceCollectionEnded.innerEvent.AddListener([&] { seen.push_back("end"); });
  }
  // The box surrounds the starting point, so the character is inside it without moving.
  void SellingVolume() {
    Volume<BlockMonetizationTrigger>("SellHere", {0, 1, 0}, {3, 3, 3}).blockMonetizer = monetizer;
  }
  void PrinterVolume() {
    Volume<PrintableObjectTrigger>("PrintHere", {0, 1, 0}, {3, 3, 3}).printableObjectReference =
        printer;
  }
  // A tree beside the character, on the default layer, with pieces left.
  void Tree() {
    // Four pieces and a long interval keep the tree from running out during a test. At x = 1.2 it
    // lies within the pickup radius of 2.
    DissolvableObjectRig::Options slow;
    slow.pieces.assign(4, {0, 0.5f, 0});
    slow.maxInterval = 2;
    engine::Object& root = t->AddToScene(DissolvableObjectRig::Create({1.2f, 0.5f, 0}, slow));
    tree = root.GetComponent<DissolvableObject>();
  }
  BlockMonetizer* monetizer = nullptr;
  PrintableObject* printer = nullptr;
  DissolvableObject* tree = nullptr;
  Lines seen;
};

TEST(CharacterBranches, ASellingVolumeWinsOverAPrinterAndTicksAtAShrinkingInterval) {
  BranchWorld w;
  // Something has to be carried, since a sale tick with an empty backpack sends no event.
  w.character->currentWoodAmount = 3;
  w.SellingVolume();
  w.PrinterVolume();
  w.Steps(1);  // contacts begin after this step
  w.Steps(1);
  EXPECT_EQ(w.seen, Lines{"sell"});
  // The first tick shortens the interval by 0.1, from the maximum of 0.5 to 0.4, but the wait
  // already begun still uses 0.5.
  EXPECT_FLOAT_EQ(w.character->currentBlockMonetizeInterval, 0.4f);
  // The next tick comes one interval (0.5 s) later and shrinks it again.
  w.Steps(24);
  // 24 steps end just short of the next tick and three more pass it, which brackets the wait
  // without relying on the exact step.
  EXPECT_EQ(w.seen.size(), 1u);
  w.Steps(3);
  EXPECT_EQ(w.seen, (Lines{"sell", "sell"}));
  EXPECT_FLOAT_EQ(w.character->currentBlockMonetizeInterval, 0.3f);
}

TEST(CharacterBranches, WithNothingCarriedTheTicksStillComeButSendNothing) {
  BranchWorld w;
  w.SellingVolume();
  w.Steps(30);
  EXPECT_TRUE(w.seen.empty());
  // The interval shrinks though nothing was sold, so the ticks depend on standing in the volume
  // and not on what is carried.
  EXPECT_LT(w.character->currentBlockMonetizeInterval, 0.5f);
  EXPECT_GT(w.character->timeToNextBlockMonetization, 0);
}

TEST(CharacterBranches, APrinterThatWantsNothingCarriedDoesNotStopCollection) {
  struct Case {
    const char* what;
    bool started;
    int woodNeeded;
    Lines seen;
  };
  for (const Case& k : {Case{"feeds the printer", false, 5, {"print"}},
                        Case{"building started", true, 5, {"collect"}},
                        Case{"needs no wood", false, 0, {"collect"}}}) {
    // Each case gets a fresh world, so neither contacts nor logged events carry over.
    BranchWorld w;
    w.character->currentWoodAmount = 2;
    w.printer->hasBuildingStarted = k.started;
    w.printer->woodNeeded = k.woodNeeded;
    w.PrinterVolume();
    // The printer's contact has to exist before the tree does; otherwise collecting could start
    // first and the case would not show which one wins.
    w.Steps(1);
    w.Tree();
    w.Steps(2);
    EXPECT_EQ(w.seen, k.seen) << k.what;
  }
}

TEST(CharacterBranches, AFullBackpackAtATreeShowsTheNoticeAndEndsCollection) {
  BranchWorld w;
  auto& notice = w.t->CreateObject("BackpackFull").AddComponent<NoticeStandIn>();
  w.character->backpackFullUI = &notice;
  w.Tree();
  // With room left, collecting starts and the notice stays untouched; the single "show" checked
  // below covers these steps too.
  w.Steps(2);
  EXPECT_TRUE(w.character->isCollectingResources);
  // 10 of 10 places are taken, set directly so that no chunk has to arrive first. The next step
  // has to notice it alone.
  w.character->currentWoodAmount = 10;
  w.Steps(1);
  EXPECT_EQ(w.seen, (Lines{"collect", "end"}));
  EXPECT_EQ(notice.calls, Lines{"show"});
}

TEST(CharacterBranches, CollectingTurnsTheStandingCharacterTowardTheTree) {
  BranchWorld w;
  w.Tree();  // at +X
  w.Steps(60);
  const engine::Vec3 facing = w.character->GetTransform().Forward();
  // The character starts out facing +Z, where x is 0. More than 0.99 means it has turned to within
  // about 8 degrees of the tree.
  EXPECT_GT(facing.x, 0.99f);
}

}  // namespace
}  // namespace vorn
