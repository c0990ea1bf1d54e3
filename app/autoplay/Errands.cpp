#include "app/autoplay/Errands.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "character/OxygenAreaTrigger.h"
#include "character/PlayerCharacter.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "core/Saturating.h"
#include "core/SaveDataManager.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/DissolvableObject.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/UnlockableLand.h"
#include "engine/scene/Runtime.h"
#include "flow/GameStateWinTrigger.h"
#include "flow/NextGoal.h"
#include "level/Route.h"

namespace vorn::autoplay {
namespace {

using engine::Vec3;
using Waypoint = Errands::Waypoint;

// Oxygen kept in hand beyond an errand, in percent, and the factor on the
// distance along the route for cut corners, detours and speeding up.
constexpr float kOxygenMargin = 12.0f;
constexpr float kRouteFactor = 1.2f;
// Seconds spent next to a source while it comes apart.
constexpr float kGatherSeconds = 2.0f;
// Refilled enough to go on.
constexpr float kOxygenFull = 98.0f;
// What a plot errand leaves unused of a full tank, in percent.
constexpr float kTankSpare = 10.0f;
// This close to a hand-in point, what it takes is handed in before more is
// gathered.
constexpr float kPayFirstDistance = 3.0f;
// Seconds a plot just paid may take to build its land, for the oxygen plan.
constexpr float kBuildSeconds = 4.0f;

// Oxygen (percent) lost each second, and the seconds a hand-in takes at most.
float OxygenLossPerSecond() {
  const GameSettings* settings = AssetAccessor::Settings();
  return settings ? settings->oxygenLossPerSecond : 0.f;
}

float HandInSeconds() {
  const GameSettings* settings = AssetAccessor::Settings();
  return settings ? settings->maxHandInTime : 2.f;
}

int32_t PlotId(const UnlockableLand& plot) {
  return SaveDataManager::LandIdByPosition(plot.GetTransform().Position());
}

std::string PlotName(const UnlockableLand& plot) {
  return "plot " + std::to_string(PlotId(plot)) + " (" + plot.GetObject().Name() + ")";
}

}  // namespace

void Errands::Clear() {
  unlockedPlots_.clear();
  payingPlot_.reset();
  buildingPlot_.reset();
  blockedSources_.clear();
}

float Errands::OxygenFor(const PlayerCharacter& player, float metres) {
  const GameSettings* settings = AssetAccessor::Settings();
  if (!settings || player.MaxSidewaysSpeed() <= 0) return 0;
  return metres * kRouteFactor / player.MaxSidewaysSpeed() * settings->oxygenLossPerSecond;
}

Waypoint Errands::NextTarget(const engine::Runtime& rt, const PlayerCharacter& player,
                             const Route& route, const std::string& watched) {
  const Vec3 here = player.GetTransform().Position();

  // The oxygen area nearest along the way; once in it, stay until refilled.
  const OxygenAreaTrigger* area = nullptr;
  float areaDistance = std::numeric_limits<float>::max();
  for (const OxygenAreaTrigger* a : rt.FindObjectsOfType<OxygenAreaTrigger>()) {
    const float d = route.Distance(here, NextGoal::VolumeCenter(*a));
    if (d < areaDistance) {
      areaDistance = d;
      area = a;
    }
  }
  const bool refilled = player.CurrentOxygen() >= kOxygenFull;
  if (area && player.IsInOxygenArea() && !refilled && watched == "oxygen") {
    return {here, "oxygen"};
  }

  Waypoint plan;
  const engine::Object* safety = area ? &area->GetObject() : nullptr;
  if (std::optional<Waypoint> errand = PlotErrand(rt, player, route, safety)) {
    plan = std::move(*errand);
  } else if (const auto* goal = rt.FindObjectOfType<GameStateHandInTrigger>()) {
    plan = HandInTarget(rt, player, route, *goal, "the goal", safety, true);
  } else if (const auto* win = rt.FindObjectOfType<GameStateWinTrigger>()) {
    const Vec3 at = NextGoal::VolumeCenter(*win);
    plan = {at, "the goal", OxygenFor(player, route.Distance(here, at)) + kOxygenMargin};
  } else if (route.Empty()) {
    return {here, "a level without segments"};
  } else {
    return {route.Points().back(), kNoGoal};
  }
  if (!area || player.CurrentOxygen() >= plan.oxygen) return plan;
  // With the tank too low to get back, pressing on is the only chance: the
  // goal's price may still be paid in the seconds left.
  if (!player.IsInOxygenArea() && player.CurrentOxygen() < OxygenFor(player, areaDistance))
    return plan;
  if (!player.IsInOxygenArea()) return {NextGoal::VolumeCenter(*area), "oxygen"};
  if (!refilled) return {here, "oxygen"};
  // A full tank does not reach it: wait for something nearer to grow back.
  return {here, "waiting at the oxygen: " + plan.name + " is out of reach"};
}

// What a hand-in point still needs beyond what is carried comes from the
// nearest source with pieces left that the tank reaches and returns from;
// with all of it in the backpack, the bot stands in the point's volume until
// the price is paid.
Waypoint Errands::HandInTarget(const engine::Runtime& rt, const PlayerCharacter& player,
                               const Route& route, const ResourceHandInPoint& point,
                               const std::string& name, const engine::Object* oxygen,
                               bool wins) const {
  const GameSettings* settings = AssetAccessor::Settings();
  const float loss = OxygenLossPerSecond();
  const ResourceCollection& price = point.resourceRequirements;
  const ResourceCollection& paid = point.resourcesPaid;
  const int wood = price.Wood - paid.Wood - player.CurrentWoodAmount();
  const int rock = price.Rock - paid.Rock - player.CurrentRockAmount();
  const Vec3 here = player.GetTransform().Position();
  const Vec3 pay = NextGoal::PayVolumeCenter(point);
  const Vec3 safety = oxygen ? oxygen->GetTransform().Position() : pay;
  // A plot leaves the character where it was, with its land still to build.
  const float after =
      wins ? 0.f : OxygenFor(player, route.Distance(pay, safety)) + kBuildSeconds * loss;
  const float payOxygen =
      OxygenFor(player, route.Distance(here, pay)) + HandInSeconds() * loss + after + kOxygenMargin;
  // At the point with something it still takes: hand that in first, as it
  // frees room in the backpack and the tank may not allow another visit.
  const bool takes = NextGoal::TakesFrom(point, player);
  const bool atPoint = Flat(here, pay) < kPayFirstDistance;
  // A full backpack of blocks the point does not take goes to be sold.
  if ((wood <= 0 && rock <= 0) || (player.FreeSpaceInBackpack() <= 0 && takes) ||
      (takes && atPoint)) {
    return {pay, "paying at " + name, payOxygen};
  }

  const float gate = NextGoal::GateAlongLine(rt, route);
  // A backpack without room for what is still needed, holding blocks the
  // point does not take: sell blocks until there is room.
  const int excess = std::max(player.CurrentWoodAmount() - (price.Wood - paid.Wood), 0) +
                     std::max(player.CurrentRockAmount() - (price.Rock - paid.Rock), 0);
  if (excess > 0 && player.FreeSpaceInBackpack() < std::max(wood, 0) + std::max(rock, 0)) {
    const BlockMonetizationTrigger* seller = nullptr;
    float sellerDistance = std::numeric_limits<float>::max();
    for (const BlockMonetizationTrigger* m : rt.FindObjectsOfType<BlockMonetizationTrigger>()) {
      if (!m->IsActiveAndEnabled() || route.AlongLine(NextGoal::VolumeCenter(*m)).first > gate)
        continue;
      const float d = route.Distance(here, NextGoal::VolumeCenter(*m));
      if (d < sellerDistance) {
        sellerDistance = d;
        seller = m;
      }
    }
    if (seller) {
      const Vec3 at = NextGoal::VolumeCenter(*seller);
      return {at, "selling blocks " + name + " does not take",
              OxygenFor(player, sellerDistance + route.Distance(at, safety)) +
                  kGatherSeconds * loss + kOxygenMargin};
    }
  }

  // Close enough to pull a source apart, not so close as to push into it.
  const float reach = settings ? settings->pickupRadius * 0.6f : 1.0f;
  Waypoint best{pay, "paying at " + name + " (no source of what it still needs)", payOxygen};
  Waypoint nearest = best;
  float bestDistance = std::numeric_limits<float>::max();
  float nearestDistance = bestDistance;
  for (const DissolvableObject* d : rt.FindObjectsOfType<DissolvableObject>()) {
    if (!NextGoal::Gives(*d, wood, rock)) continue;
    const Vec3 at = d->GetTransform().Position();
    if (route.AlongLine(at).first > gate || Blocked(at, rt.GetTime().time)) continue;
    const float distance = Flat(at, here);
    const Vec3 stand = distance <= reach ? here : at + (here - at) * (reach / distance);
    const float walk = route.Distance(here, stand);
    const Waypoint errand{stand, std::string(wood > 0 ? "wood" : "rock") + " for " + name,
                          OxygenFor(player, walk + route.Distance(stand, safety)) +
                              kGatherSeconds * loss + kOxygenMargin,
                          (wood > 0 ? 0 : kAvoidWood) | (rock > 0 ? 0 : kAvoidRock), at};
    if (walk < nearestDistance) {
      nearestDistance = walk;
      nearest = errand;
    }
    if (errand.oxygen <= player.CurrentOxygen() && walk < bestDistance) {
      bestDistance = walk;
      best = errand;
    }
  }
  return bestDistance < std::numeric_limits<float>::max() ? best : nearest;
}

bool Errands::Blocked(Vec3 source, double now) const {
  return std::any_of(blockedSources_.begin(), blockedSources_.end(), [&](const BlockedSource& b) {
    return b.until > now && Flat(b.position, source) < 0.1f;
  });
}

bool Errands::InTankReach(const PlayerCharacter& player, const Route& route,
                          const UnlockableLand& plot, const engine::Object* oxygen) {
  if (!oxygen) return true;
  const float there = OxygenFor(
      player, route.Distance(oxygen->GetTransform().Position(), NextGoal::PayVolumeCenter(plot)));
  // With room to spare: an errand that only just fits is given up as soon
  // as the tank drops below it on the way out, and tried again once full.
  const float atPlot = (HandInSeconds() + kBuildSeconds) * OxygenLossPerSecond();
  return 2 * there + atPlot + kOxygenMargin + kTankSpare <= kOxygenFull;
}

// The plots on the way, in route order, each before the goal: gather for
// and pay the first still locked, then wait by it while its land builds,
// since the way on may run over that land. Left out: a plot asking for more
// money than the character has (only blocks are gathered), and one too far
// from the oxygen to come back from.
std::optional<Waypoint> Errands::PlotErrand(const engine::Runtime& rt,
                                            const PlayerCharacter& player, const Route& route,
                                            const engine::Object* oxygen) {
  const SaveDataManager* save = rt.FindObjectOfType<SaveDataManager>();
  const auto byId = [&rt](int32_t id) -> const UnlockableLand* {
    for (const UnlockableLand* plot : rt.FindObjectsOfType<UnlockableLand>()) {
      if (PlotId(*plot) == id) return plot;
    }
    return nullptr;
  };
  if (payingPlot_) {
    const UnlockableLand* plot = byId(*payingPlot_);
    if (!plot || !NextGoal::Locked(*plot, save)) {
      if (plot && NextGoal::PricePaid(*plot)) {
        unlockedPlots_.push_back(*payingPlot_);
        buildingPlot_ = payingPlot_;
      }
      payingPlot_.reset();
    }
  }
  if (buildingPlot_) {
    const UnlockableLand* plot = byId(*buildingPlot_);
    // Both kinds switch themselves off once the land is in place.
    if (plot && plot->Enabled() && plot->landObject) {
      const Vec3 here = player.GetTransform().Position();
      const Vec3 safety = oxygen ? oxygen->GetTransform().Position() : here;
      return Waypoint{here, "waiting by " + PlotName(*plot) + " while its land builds",
                      OxygenFor(player, route.Distance(here, safety)) +
                          kBuildSeconds * OxygenLossPerSecond() + kOxygenMargin};
    }
    buildingPlot_.reset();
  }
  for (const UnlockableLand* plot : NextGoal::PlotsOnTheWay(rt, route.Line())) {
    const int money = SaturatingSub(plot->resourceRequirements.Money, plot->resourcesPaid.Money);
    if (money > player.Money() || !InTankReach(player, route, *plot, oxygen)) continue;
    payingPlot_ = PlotId(*plot);
    return HandInTarget(rt, player, route, *plot, PlotName(*plot), oxygen, false);
  }
  return std::nullopt;
}

}  // namespace vorn::autoplay
