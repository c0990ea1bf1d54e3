#include "economy/EconomyTypes.h"

#include "economy/Block.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/BlockMonetizer.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolvableObjectSingleMesh.h"
#include "economy/ItemJumper.h"
#include "economy/PrintableObject.h"
#include "economy/PrintableObjectTrigger.h"
#include "economy/RockBlock.h"
#include "economy/WoodBlock.h"
#include "engine/content/Reflection.h"

namespace vorn {

void RegisterEconomyTypes(engine::TypeRegistry& reg) {
  // Added by code with callbacks only; registered so content checks know it.
  reg.Component<ItemJumper>();

  using D = DissolvableObject;
  reg.Enum<D::ResourceTypeEnum>(
      "DissolvableObject.ResourceTypeEnum",
      {{"Wood", D::ResourceTypeEnum::Wood}, {"Rock", D::ResourceTypeEnum::Rock}});
  reg.Component<D>().Field("resourceType", &D::resourceType);
  reg.Component<DissolvableObjectSingleMesh>().Field(
      "owningDissolvableObject", &DissolvableObjectSingleMesh::owningDissolvableObject);
  reg.Component<Block>()
      .Field("maxAmountOfResources", &Block::maxAmountOfResources)
      .Field("resourcesAmount", &Block::resourcesAmount);
  reg.Component<WoodBlock>().Base<Block>();
  reg.Component<RockBlock>().Base<Block>();
  reg.Component<BlockMonetizer>();
  reg.Component<BlockMonetizationTrigger>().Field("blockMonetizer",
                                                  &BlockMonetizationTrigger::blockMonetizer);
  reg.Component<PrintableObject>()
      .Field("woodNeeded", &PrintableObject::woodNeeded)
      .Field("rockNeeded", &PrintableObject::rockNeeded);
  reg.Component<PrintableObjectTrigger>().Field("printableObjectReference",
                                                &PrintableObjectTrigger::printableObjectReference);
}

}  // namespace vorn
