/*
 * Steers a block in flight towards its printer and, on landing, adds one to that printer's stock;
 * both methods cope with a missing printer.
 */
#include "economy/TransferBlockToPrinter.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vorn {

engine::Vec3 TransferBlockToPrinter::TargetPosition() const {
  const vorn::PrintableObject* printer = printableObject.Get();
  const engine::Object* target = printer ? printer->BlockTransferTargetTransform() : nullptr;
  return target ? target->GetTransform().Position() : startingPosition;
}

void TransferBlockToPrinter::Land() {
  vorn::PrintableObject* printer = printableObject.Get();
  if (!printer) return;
  // Any kind other than Wood is counted as rock.
  if (resourceType == DissolvableObject::ResourceTypeEnum::Wood) {
    printer->SetWoodStored(printer->WoodStored() + 1);
  } else {
    printer->SetRockStored(printer->RockStored() + 1);
  }
}

}  // namespace vorn
