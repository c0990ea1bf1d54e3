/*
 * Turns the scene as it stands into one target: locked plots are filtered against the route line,
 * the way is cut at the first unpaid gap, and then plots, sources and the goal are tried in turn.
 * Choose is the only function here that keeps state: it refills plots_ on each call and reuses
 * gate_ while that list is unchanged. The others read prices, payments and positions afresh, so
 * the choice and outside callers share the same tests. The plots must be found before the gate,
 * since the gate is looked for only among them.
 */
#include "flow/NextGoal.h"

#include <algorithm>
#include <limits>

#include "core/Saturating.h"
#include "core/SaveDataManager.h"
#include "economy/DissolvableObject.h"
#include "economy/EconomyCharacter.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/UnlockableLand.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "flow/GameStateWinTrigger.h"
#include "level/Route.h"

namespace vorn {
namespace {

using engine::Vec3;

// Means "no limit": as a gate it holds nothing back, and as a starting distance it loses to the
// first real one measured.
constexpr float kFar = std::numeric_limits<float>::max();

// What is left to pay of each part of the point's price.
ResourceCollection Left(const ResourceHandInPoint& point) {
  const ResourceCollection& price = point.resourceRequirements;
  const ResourceCollection& paid = point.resourcesPaid;
  ResourceCollection left;
  left.Money = SaturatingSub(price.Money, paid.Money);
  left.Wood = SaturatingSub(price.Wood, paid.Wood);
  left.Rock = SaturatingSub(price.Rock, paid.Rock);
  return left;
}

// The goal as a point to pay, when it is one still to be paid.
const GameStateHandInTrigger* GoalToPay(const engine::Runtime& rt) {
  // Null covers a goal that is absent, not set up or already paid, and callers treat the three
  // alike.
  const auto* goal = rt.FindObjectOfType<GameStateHandInTrigger>();
  return goal && goal->IsSetUp() && !NextGoal::PricePaid(*goal) ? goal : nullptr;
}

}  // namespace

Vec3 NextGoal::VolumeCenter(const engine::Component& c) {
  if (const auto* collider = c.GetComponent<engine::Collider>()) {
    return collider->WorldBounds().center;
  }
  return c.GetTransform().Position();
}

Vec3 NextGoal::PayVolumeCenter(const ResourceHandInPoint& point) {
  if (const engine::Canvas* group = point.triggerGroup.Get()) {
    // A group without a collider falls through to the point's own volume, just as a missing group
    // does.
    if (const auto* relay = group->GetObject().GetComponentInChildren<engine::Collider>(true))
      return relay->WorldBounds().center;
  }
  return VolumeCenter(point);
}

bool NextGoal::PricePaid(const ResourceHandInPoint& point) {
  return point.resourcesPaid.Satisfies(point.resourceRequirements);
}

bool NextGoal::Locked(const UnlockableLand& plot, const SaveDataManager* save) {
  // A plot that is hidden or not set up cannot be paid yet, so it counts as not locked.
  if (!plot.Enabled() || !plot.IsSetUp() || !plot.GetObject().ActiveInHierarchy()) return false;
  // The save record wins over the amounts paid; with a null save the payment alone decides.
  if (save && save->GetUnlockableLandState(plot)) return false;
  return !PricePaid(plot);
}

bool NextGoal::TakesFrom(const ResourceHandInPoint& point, const EconomyCharacter& character) {
  const ResourceCollection& price = point.resourceRequirements;
  const ResourceCollection& paid = point.resourcesPaid;
  // Money plays no part, and one type is enough: with 5 wood owed and 1 carried the answer is true
  // whatever the rock.
  return (price.Wood > paid.Wood && character.CurrentWoodAmount() > 0) ||
         (price.Rock > paid.Rock && character.CurrentRockAmount() > 0);
}

bool NextGoal::Affordable(const ResourceHandInPoint& point, const EconomyCharacter& character) {
  // Measures against the remainder, not the full price: 10 wood with 7 paid needs only 3 in the
  // backpack.
  const ResourceCollection left = Left(point);
  return left.Money <= character.Money() && left.Wood <= character.CurrentWoodAmount() &&
         left.Rock <= character.CurrentRockAmount();
}

bool NextGoal::Gives(const DissolvableObject& source, int32_t wood, int32_t rock) {
  // Every type other than Wood is judged by the rock count, and a need of zero or less rules the
  // source out.
  const bool wanted =
      source.resourceType == DissolvableObject::ResourceTypeEnum::Wood ? wood > 0 : rock > 0;
  return wanted && !source.IsGrowing() && source.NumberOfChunksLeft() > 0;
}

void NextGoal::FindPlotsOnTheWay(const engine::Runtime& rt, const std::vector<Vec3>& line,
                                 PlotsAlong& found) {
  // Clearing keeps the vector's capacity, which is what spares a repeated caller new allocations.
  found.clear();
  const SaveDataManager* save = rt.FindObjectOfType<SaveDataManager>();
  rt.ForEachOfType<UnlockableLand>([&](const UnlockableLand& plot) {
    if (!Locked(plot, save)) return;
    const auto [along, off] = OnTheLine(line, PayVolumeCenter(plot));
    if (off > kPlotReach) return;
    // After its equals: ties keep scene order.
    const auto at = std::upper_bound(found.begin(), found.end(), along,
                                     [](float a, const auto& entry) { return a < entry.first; });
    // The list is sorted before each insertion, as upper_bound requires: with 12 and 30 held, 20
    // goes between them.
    found.insert(at, {along, &plot});
  });
}

std::vector<const UnlockableLand*> NextGoal::PlotsOnTheWay(const engine::Runtime& rt,
                                                           const std::vector<Vec3>& line) {
  PlotsAlong found;
  FindPlotsOnTheWay(rt, line, found);
  std::vector<const UnlockableLand*> plots;
  plots.reserve(found.size());
  for (const auto& [along, plot] : found)
    plots.push_back(plot);
  return plots;
}

// A plot's land lying across the line is a gap in the ground until it is
// paid: the way does not go on past where the land begins.
float NextGoal::GateAlongLine(const PlotsAlong& plots, const Route& route) {
  float gate = kFar;
  for (const auto& [along, plot] : plots) {
    const engine::Object* land = plot->landObject.Get();
    const auto* collider = land ? land->GetComponentInChildren<engine::Collider>(true) : nullptr;
    if (!collider) continue;
    // Plots are ordered by where they are paid, not by where their land begins, so all are
    // compared instead of stopping at the first.
    gate = std::min(gate, route.WhereLineEnters(collider->WorldBounds()));
  }
  return gate;
}

float NextGoal::GateAlongLine(const engine::Runtime& rt, const Route& route) {
  PlotsAlong plots;
  FindPlotsOnTheWay(rt, route.Line(), plots);
  return GateAlongLine(plots, route);
}

NextGoal::Choice NextGoal::Choose(const engine::Runtime& rt, const EconomyCharacter& character,
                                  const Route& route) {
  const Vec3 here = character.GetTransform().Position();
  FindPlotsOnTheWay(rt, route.Line(), plots_);
  // The gate moves only when a plot is paid; reading a land's bounds before
  // its collider is built makes a shape for the purpose.
  if (!gateKnown_ || plots_ != gatePlots_) {
    // The comparison covers distances as well as plots, and gateKnown_ covers the first call, when
    // both lists can be empty and therefore equal.
    gate_ = GateAlongLine(plots_, route);
    gatePlots_ = plots_;
    gateKnown_ = true;
  }
  const float gate = gate_;

  // The nearest plot the backpack pays for, short of the gap.
  Choice choice;
  // Shared by both searches: sources are tried only when no plot was chosen, so it is still kFar
  // by then.
  float nearest = kFar;
  for (const auto& [along, plot] : plots_) {
    if (along > gate || !Affordable(*plot, character)) continue;
    const Vec3 at = PayVolumeCenter(*plot);
    const float d = route.Distance(here, at);
    if (d < nearest) {
      nearest = d;
      choice = {Kind::Plot, at, &plot->GetObject()};
    }
  }
  if (choice.kind != Kind::None) return choice;

  // The next price: the first plot on the way whose money is in hand, else
  // the goal's.
  const ResourceHandInPoint* next = GoalToPay(rt);
  for (const auto& [along, plot] : plots_) {
    // Takes the earliest match: with 5 money in hand, a plot still asking 8 is passed over for a
    // later one asking 5.
    if (along <= gate && Left(*plot).Money <= character.Money()) {
      next = plot;
      break;
    }
  }
  if (next) {
    const ResourceCollection left = Left(*next);
    // Carried blocks count as good as paid: a price of 10 with 4 paid and 5 carried leaves 1 to
    // gather.
    const int32_t wood = SaturatingSub(left.Wood, character.CurrentWoodAmount());
    const int32_t rock = SaturatingSub(left.Rock, character.CurrentRockAmount());
    rt.ForEachOfType<DissolvableObject>([&](const DissolvableObject& source) {
      if (!Gives(source, wood, rock)) return;
      const Vec3 at = source.GetTransform().Position();
      // Only the distance along the line is tested, so unlike a plot a source may lie far to the
      // side.
      if (route.AlongLine(at).first > gate) return;
      const float d = route.Distance(here, at);
      if (d < nearest) {
        nearest = d;
        choice = {Kind::Source, at, &source.GetObject()};
      }
    });
    if (choice.kind != Kind::None) return choice;
  }

  // Reached when nothing more needs gathering or no source short of the gap can give now, so the
  // goal may not be affordable yet.
  if (const GameStateHandInTrigger* goal = GoalToPay(rt)) {
    return {Kind::Goal, PayVolumeCenter(*goal), &goal->GetObject()};
  }
  if (const auto* win = rt.FindObjectOfType<GameStateWinTrigger>()) {
    return {Kind::Goal, VolumeCenter(*win), &win->GetObject()};
  }
  // An empty route has no last point to take, so the answer is Kind::None.
  if (route.Empty()) return {};
  return {Kind::Goal, route.Points().back(), nullptr};
}

}  // namespace vorn
