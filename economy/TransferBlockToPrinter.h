#pragma once
// A block in flight from the character's back into a printer's stock; stores
// one block of its kind in the printer when it lands.

#include "economy/DissolvableObject.h"
#include "economy/EconomyCharacter.h"
#include "economy/FlyingBlock.h"
#include "economy/PrintableObject.h"
#include "engine/scene/Ref.h"

namespace vorn {

class TransferBlockToPrinter : public FlyingBlock {
  ENGINE_COMPONENT(TransferBlockToPrinter)

 public:
  EconomyCharacter* TargetCharacter() const { return targetCharacter.Get(); }
  void SetTargetCharacter(EconomyCharacter* c) { targetCharacter = c; }
  vorn::PrintableObject* PrintableObject() const { return printableObject.Get(); }
  void SetPrintableObject(vorn::PrintableObject* p) { printableObject = p; }
  DissolvableObject::ResourceTypeEnum ResourceType() const { return resourceType; }
  void SetResourceType(DissolvableObject::ResourceTypeEnum t) { resourceType = t; }

  engine::Ref<EconomyCharacter> targetCharacter;
  engine::Ref<vorn::PrintableObject> printableObject;
  DissolvableObject::ResourceTypeEnum resourceType = DissolvableObject::ResourceTypeEnum::Wood;

 protected:
  engine::Vec3 TargetPosition() const override;
  void Land() override;
};

}  // namespace vorn
