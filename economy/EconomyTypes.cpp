#include "economy/EconomyTypes.h"

#include "economy/BlockMonetizationTrigger.h"
#include "economy/BlockMonetizer.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolvableObjectSingleMesh.h"
#include "economy/DissolveChunk.h"
#include "economy/ItemJumper.h"
#include "economy/PrintableObject.h"
#include "economy/PrintableObjectTrigger.h"
#include "engine/content/Reflection.h"

namespace vorn {

namespace {

// Trees and rocks: the sources, their intact meshes and the flying pieces.
void RegisterDissolvableTypes(engine::TypeRegistry& reg) {
  using D = DissolvableObject;
  reg.Enum<D::ResourceTypeEnum>(
      "DissolvableObject.ResourceTypeEnum",
      {{"Wood", D::ResourceTypeEnum::Wood}, {"Rock", D::ResourceTypeEnum::Rock}});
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

void RegisterEconomyTypes(engine::TypeRegistry& reg) {
  // Added by code with callbacks only; registered so content checks know it.
  reg.Component<ItemJumper>();

  RegisterDissolvableTypes(reg);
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
