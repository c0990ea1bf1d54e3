/*
 * Builds a dissolvable object in code: it copies the options into the component, adds the intact
 * mesh and the pieces as children, and links both to the component, all before the object joins a
 * scene and its set-up reads them.
 */
#include "economy/DissolvableObjectRig.h"

#include <string>

#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vorn {

std::unique_ptr<engine::Object> DissolvableObjectRig::Create(const engine::Vec3& position,
                                                             const Options& options) {
  auto root = engine::Object::Create("Tree");
  root->GetTransform().SetPosition(position);
  Build(*root, root->AddComponent<DissolvableObject>(), options);
  return root;
}

void DissolvableObjectRig::Build(engine::Object& root, DissolvableObject& source,
                                 const Options& options) {
  source.resourceType = options.resourceType;
  source.totalResources = options.totalResources;
  source.growBackTime = options.growBackTime;
  source.growBackScaleUpTime = options.growBackScaleUpTime;
  source.chunkDissolveMinInterval = options.minInterval;
  source.chunkDissolveMaxInterval = options.maxInterval;
  source.chunkDissolveIntervalDecreasePerChunk = options.decreasePerChunk;
  source.minChunkExplodeForces = options.minForces;
  source.maxChunkExplodeForces = options.maxForces;
  source.chunkAngularVelocity = options.angularVelocity;
  source.chunkExtraGravity = options.extraGravity;

  engine::Object& intact = root.AddChild("Intact");
  // Set-up records this as the starting scale, so regrowth ends at it.
  intact.GetTransform().SetLocalScale(options.intactScale);
  intact.AddComponent<engine::MeshFilter>();
  intact.AddComponent<engine::MeshRenderer>();
  intact.AddComponent<engine::SphereCollider>().radius = options.colliderRadius;
  source.singleMesh = &intact;

  engine::Object& pieces = root.AddChild("Pieces");
  // The order of the list becomes the child order, which decides between pieces of equal height.
  // An empty list still leaves a "Pieces" parent, so set-up reports no error for it.
  for (size_t i = 0; i < options.pieces.size(); ++i) {
    engine::Object& piece = pieces.AddChild("Piece " + std::to_string(i));
    piece.GetTransform().SetLocalPosition(options.pieces[i]);
  }
  source.fracturedPiecesParent = &pieces;
}

}  // namespace vorn
