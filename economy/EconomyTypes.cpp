/*
 * Tells the type registry the economy's components, records and enums, with the names their fields
 * and methods go by. RegisterEconomyTypes is the entry point and calls the helpers, which group
 * the types by feature. Order matters where types inherit: a base is registered before the types
 * that name it with Base. The strings are separate from the C++ member names, so renaming a member
 * leaves its registered name as it was, while editing a string changes the name that content has
 * to use.
 */
#include "economy/EconomyTypes.h"

#include "economy/Block.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/BlockMonetizer.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolvableObjectSingleMesh.h"
#include "economy/DissolveChunk.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/ItemJumper.h"
#include "economy/MonetizeBlock.h"
#include "economy/Monetizer.h"
#include "economy/PrintableObject.h"
#include "economy/PrintableObjectTrigger.h"
#include "economy/ResourceCollection.h"
#include "economy/ResourceHandInPoint.h"
#include "economy/RockBlock.h"
#include "economy/TransferBlockToPrinter.h"
#include "economy/UnlockableAssembledLand.h"
#include "economy/UnlockableAssembledLandChunk.h"
#include "economy/UnlockableLand.h"
#include "economy/WoodBlock.h"
#include "engine/content/Reflection.h"

namespace vorn {

namespace {

// Land plots are hand-in points: registered after their base.
void RegisterLandPlots(engine::TypeRegistry& reg) {
  using L = UnlockableLand;
  // Only what a land plot adds is listed; its price, trigger group and hand-in events come from
  // ResourceHandInPoint through Base.
  reg.Component<L>()
      .Base<ResourceHandInPoint>()
      .Field("scaleInTime", &L::scaleInTime)
      .Field("landObject", &L::landObject)
      .Field("childUnlocks", &L::childUnlocks);
  using A = UnlockableAssembledLand;
  // Third link of a chain: this type builds on UnlockableLand, which builds on
  // ResourceHandInPoint, so the two registrations here cannot swap places. The blow methods are
  // registered by name next to the fields, so their strings need the same care as field names.
  reg.Component<A>()
      .Base<L>()
      .Field("fracturedPiecesParent", &A::fracturedPiecesParent)
      .Field("miscellaneousChildren", &A::miscellaneousChildren)
      .Field("playerFacesNewChunks", &A::playerFacesNewChunks)
      .Method("BlowChunks", &A::BlowChunks)
      .Method("PlayBlowAnimation", &A::PlayBlowAnimation)
      .Method("StopBlowAnimation", &A::StopBlowAnimation);
  // Registered without fields, so the registry knows the type but none of its members.
  reg.Component<UnlockableAssembledLandChunk>();
}

// Works from the parts to the whole: the enum and records first, then the hand-in point whose
// fields use them, and last the kinds derived from it.
void RegisterHandInPoints(engine::TypeRegistry& reg) {
  using P = ResourceHandInPoint;
  // The prefix in the registered name matters, because DissolvableObject has a resource enum of
  // its own that also contains Wood and Rock but has no Money.
  reg.Enum<P::ResourceType>("ResourceHandInPoint.ResourceType", {{"Money", P::ResourceType::Money},
                                                                 {"Wood", P::ResourceType::Wood},
                                                                 {"Rock", P::ResourceType::Rock}});
  reg.Record<ResourceCollection>("ResourceCollection")
      .Field("Money", &ResourceCollection::Money)
      .Field("Rock", &ResourceCollection::Rock)
      .Field("Wood", &ResourceCollection::Wood);
  // Adds no fields of its own; Money, Rock and Wood come from ResourceCollection, which therefore
  // has to be registered just before it.
  reg.Record<P::ResourceRequirements>("ResourceHandInPoint.ResourceRequirements")
      .Base<ResourceCollection>();
  using U = P::ResourceRequirementUis;
  reg.Record<U>("ResourceHandInPoint.ResourceRequirementUis")
      .Field("canvas", &U::canvas)
      .Field("moneyNeeded", &U::moneyNeeded)
      .Field("woodNeeded", &U::woodNeeded)
      .Field("rockNeeded", &U::rockNeeded)
      .Field("scaleUi", &U::scaleUi)
      .Field("magnificationUiFactor", &U::magnificationUiFactor)
      .Field("scaleTrigger", &U::scaleTrigger)
      .Field("magnificationTriggerFactor", &U::magnificationTriggerFactor)
      .Field("magnificationUpTime", &U::magnificationUpTime)
      .Field("magnificationDownTime", &U::magnificationDownTime);
  // Abstract: content names one of the kinds below.
  reg.Component<P>("ResourceHandInPoint")
      .Field("resourceRequirements", &P::resourceRequirements)
      .Field("requirementUis", &P::requirementUis)
      .Field("triggerGroup", &P::triggerGroup)
      .Field("resourceTransferVisible", &P::resourceTransferVisible)
      .Field("resourceJumpTarget", &P::resourceJumpTarget)
      .Field("onHandInEnter", &P::onHandInEnter)
      .Field("onHandInExit", &P::onHandInExit)
      .Field("onHandInComplete", &P::onHandInComplete)
      .Field("onHandInTick", &P::onHandInTick)
      .Field("onResourcePaid", &P::onResourcePaid)
      .Field("onHandingInStatusChanged", &P::onHandingInStatusChanged)
      .Method("StartHandingIn", &P::StartHandingIn)
      .Method("StopHandingIn", &P::StopHandingIn);
  // These two kinds add no registered fields, so in content they are set up entirely through those
  // of the base above.
  reg.Component<GameStateHandInTrigger>().Base<P>();
  reg.Component<Monetizer>().Base<P>();
  // Called last because land plots also name ResourceHandInPoint as their base. Moving this call
  // above that registration would break the order.
  RegisterLandPlots(reg);
}

// Trees and rocks: the sources, their intact meshes and the flying pieces.
void RegisterDissolvableTypes(engine::TypeRegistry& reg) {
  using D = DissolvableObject;
  // Registered ahead of the component below, whose resourceType field holds this enum.
  reg.Enum<D::ResourceTypeEnum>(
      "DissolvableObject.ResourceTypeEnum",
      {{"Wood", D::ResourceTypeEnum::Wood}, {"Rock", D::ResourceTypeEnum::Rock}});
  // The explode forces, angular velocity and extra gravity registered here are what a
  // DissolveChunk reads from its owner when it is thrown and while it moves. The lengths of the
  // throw and the flight are not among these fields; they come from GameSettings and are shared by
  // all sources.
  reg.Component<D>()
      .Field("resourceType", &D::resourceType)
      .Field("totalResources", &D::totalResources)
      .Field("singleMesh", &D::singleMesh)
      .Field("fracturedPiecesParent", &D::fracturedPiecesParent)
      .Field("growBackTime", &D::growBackTime)
      .Field("growBackScaleUpTime", &D::growBackScaleUpTime)
      .Field("chunkDissolveMinInterval", &D::chunkDissolveMinInterval)
      .Field("chunkDissolveMaxInterval", &D::chunkDissolveMaxInterval)
      .Field("chunkDissolveIntervalDecreasePerChunk", &D::chunkDissolveIntervalDecreasePerChunk)
      .Field("dissolveStartParticleEffect", &D::dissolveStartParticleEffect)
      .Field("resourceGrowBackEffect", &D::resourceGrowBackEffect)
      .Field("dissolveStartParticleEffectTransforms", &D::dissolveStartParticleEffectTransforms)
      .Field("growBackStartParticleEffectTransforms", &D::growBackStartParticleEffectTransforms)
      .Field("minChunkExplodeForces", &D::minChunkExplodeForces)
      .Field("maxChunkExplodeForces", &D::maxChunkExplodeForces)
      .Field("chunkAngularVelocity", &D::chunkAngularVelocity)
      .Field("chunkExtraGravity", &D::chunkExtraGravity)
      .Method("PlayDissolveStartParticleEffects", &D::PlayDissolveStartParticleEffects);
  reg.Component<DissolvableObjectSingleMesh>().Field(
      "owningDissolvableObject", &DissolvableObjectSingleMesh::owningDissolvableObject);
  // Added by code to a detached piece; registered so content checks know it.
  reg.Component<DissolveChunk>();
}

}  // namespace

// New economy types have to be added here or in one of the helpers it calls. A derived type goes
// after its base, even when the two are registered in different functions.
void RegisterEconomyTypes(engine::TypeRegistry& reg) {
  // Added by code with callbacks only; registered so content checks know it.
  reg.Component<ItemJumper>();
  RegisterHandInPoints(reg);
  RegisterDissolvableTypes(reg);
  // Has to stay ahead of WoodBlock and RockBlock, which take both of these fields from it.
  reg.Component<Block>()
      .Field("maxAmountOfResources", &Block::maxAmountOfResources)
      .Field("resourcesAmount", &Block::resourcesAmount);
  // Wood and rock blocks differ here by type alone, with no field to tell them apart. The content
  // check for printer stock relies on this as well, looking for the component type on each child.
  reg.Component<WoodBlock>().Base<Block>();
  reg.Component<RockBlock>().Base<Block>();
  reg.Component<BlockMonetizer>().Field("blocksEndTransform", &BlockMonetizer::blocksEndTransform);
  // Added by code to a flying copy of a block.
  reg.Component<MonetizeBlock>();
  reg.Component<BlockMonetizationTrigger>().Field("blockMonetizer",
                                                  &BlockMonetizationTrigger::blockMonetizer);
  using PO = PrintableObject;
  // A printer is not a hand-in point and has no Base: its price is the pair woodNeeded and
  // rockNeeded, with no money amount. CheckEconomyContent reads these two and both block parents,
  // so a change to how they are set up in content should be matched there.
  reg.Component<PO>()
      .Field("onPrintingStartForFirstTime", &PO::onPrintingStartForFirstTime)
      .Field("onPrintingCompleted", &PO::onPrintingCompleted)
      .Field("meshFilterToPrint", &PO::meshFilterToPrint)
      .Field("meshRendererToPrint", &PO::meshRendererToPrint)
      .Field("printerRoot", &PO::printerRoot)
      .Field("printerHead", &PO::printerHead)
      .Field("printerFrame", &PO::printerFrame)
      .Field("woodNeededText", &PO::woodNeededText)
      .Field("rockNeededText", &PO::rockNeededText)
      .Field("woodNeeded", &PO::woodNeeded)
      .Field("rockNeeded", &PO::rockNeeded)
      .Field("printerHeadRotateSpeed", &PO::printerHeadRotateSpeed)
      .Field("blockTransferTargetTransform", &PO::blockTransferTargetTransform)
      .Field("woodBlocksParent", &PO::woodBlocksParent)
      .Field("rockBlocksParent", &PO::rockBlocksParent)
      .Field("timeToBuild", &PO::timeToBuild);
  // Added by code to a flying copy of a block.
  reg.Component<TransferBlockToPrinter>();
  // The trigger is a component of its own and points to its printer through this field, so the two
  // can sit on different objects.
  reg.Component<PrintableObjectTrigger>().Field("printableObjectReference",
                                                &PrintableObjectTrigger::printableObjectReference);
}

}  // namespace vorn
