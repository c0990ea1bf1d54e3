/*
 * Goes through the hand-in points and printers of the checked content and reports each broken rule
 * as an error with its location. CheckEconomyContent is the entry point and passes each component
 * to the small checks above it. A check reports and carries on rather than stopping the run, so
 * one component can produce several errors.
 */
#include "economy/EconomyContentRules.h"

#include <string>

#include "economy/PrintableObject.h"
#include "economy/ResourceHandInPoint.h"
#include "economy/RockBlock.h"
#include "economy/WoodBlock.h"
#include "world/TriggerRelay.h"

namespace vorn {

namespace {

// Lists the amounts in a fixed order for the error text, for example "Money 5, Rock 0, Wood -2".
std::string Amounts(const ResourceCollection& price) {
  return "Money " + std::to_string(price.Money) + ", Rock " + std::to_string(price.Rock) +
         ", Wood " + std::to_string(price.Wood);
}

// A free price makes the point inert at start; a negative one would pay the
// character for standing there.
void CheckPrice(engine::CheckedContent& content, const ResourceHandInPoint& point) {
  const ResourceCollection& price = point.resourceRequirements;
  const std::string where = content.Where(point, "resourceRequirements");
  // Negative amounts are tested first, so a point gets one price error at most, and the zero
  // message is kept for prices with no amount below 0.
  if (price.Money < 0 || price.Rock < 0 || price.Wood < 0)
    content.Error(where, "a price amount is below 0 (" + Amounts(price) + ")");
  else if (price.Total() == 0)
    content.Error(where, "the price is 0 in every resource");
}

void CheckTriggerGroup(engine::CheckedContent& content, const ResourceHandInPoint& point) {
  const std::string where = content.Where(point, "triggerGroup");
  const engine::Canvas* group = point.triggerGroup.Get();
  // Returns early because the search below goes through the group's object; a missing group is
  // therefore reported once, not twice.
  if (!group) {
    content.Error(where, "no trigger group: the character can never pay here");
    return;
  }
  if (!group->GetObject().GetComponentInChildren<TriggerRelay>(true))
    content.Error(where, "the trigger group '" + group->GetObject().Name() +
                             "' holds no TriggerRelay: the character can never pay here");
}

void CheckPrinterPrice(engine::CheckedContent& content, const PrintableObject& printer) {
  // Wood and rock are tested separately so that each error points at its own field; two negative
  // amounts give two errors.
  if (printer.woodNeeded < 0)
    content.Error(content.Where(printer, "woodNeeded"), "a price amount is below 0");
  if (printer.rockNeeded < 0)
    content.Error(content.Where(printer, "rockNeeded"), "a price amount is below 0");
  // Only exact zeros count, so wood 0 with rock 5 passes, and wood -1 with rock 0 gets just the
  // negative error above.
  if (printer.woodNeeded == 0 && printer.rockNeeded == 0)
    content.Error(content.Where(printer),
                  "the price is 0 in every resource (woodNeeded and rockNeeded)");
}

// The printer shows its stock through the children that carry the block of
// their kind and skips the rest: a child without one is a slot that never
// fills.
template <class T>
void CheckStock(engine::CheckedContent& content, const engine::Ref<engine::Object>& parent,
                const char* field) {
  // A printer with no parent set for this kind is accepted. Otherwise only direct children are
  // looked at, and each one lacking the component is reported separately.
  if (!parent) return;
  for (const auto& child : parent->Children()) {
    if (child->GetComponent<T>()) continue;
    content.Error(content.Where(*child), "printer stock child '" + child->Name() + "' under " +
                                             field + " has no " + std::string(T::kTypeName));
  }
}

}  // namespace

void CheckEconomyContent(engine::CheckedContent& content) {
  content.ForEach<ResourceHandInPoint>([&](ResourceHandInPoint& point) {
    CheckPrice(content, point);
    CheckTriggerGroup(content, point);
  });
  content.ForEach<PrintableObject>([&](PrintableObject& printer) {
    CheckPrinterPrice(content, printer);
    // The block type is tied to the parent, so a child holding only a RockBlock under
    // woodBlocksParent is an error.
    CheckStock<WoodBlock>(content, printer.woodBlocksParent, "woodBlocksParent");
    CheckStock<RockBlock>(content, printer.rockBlocksParent, "rockBlocksParent");
  });
}

}  // namespace vorn
