#pragma once
// A detached piece of a dissolvable object on its way to the character: thrown
// by physics for GameSettings.chunkExplodeTime, then flown in a straight line
// into the character's pickup point while shrinking to nothing over
// chunkDissolveTime. On arrival it delivers its amount, puts the piece back in
// its place (inactive, its body frozen) and removes itself; the piece flies
// again in a later cycle with a new chunk.
//
// Its creation and destruction are announced on GameEvents
// (onDissolveChunkCreated / onDissolveChunkDestroyed), so the character's
// look can count pieces in flight.

#include "core/EventWrapper.h"
#include "economy/DissolvableObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

namespace vorn {

class EconomyCharacter;

class DissolveChunk : public engine::Component {
  ENGINE_COMPONENT(DissolveChunk)

 public:
  EconomyCharacter* TargetCharacter() const;
  void SetTargetCharacter(EconomyCharacter* character);
  DissolvableObject* OwningDissolvableObject() const { return owningDissolvableObject.Get(); }
  void SetOwningDissolvableObject(DissolvableObject* owner) { owningDissolvableObject = owner; }
  DissolvableObject::ResourceTypeEnum ResourceType() const { return resourceType; }
  void SetResourceType(DissolvableObject::ResourceTypeEnum type) { resourceType = type; }
  int ResourceAmount() const { return resourceAmount; }
  void SetResourceAmount(int amount) { resourceAmount = amount; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  EventWrapper<DissolveChunk*> onChunkCollected;
  engine::Vec3 startingPosition{0};
  engine::Quat startingRotation{1, 0, 0, 0};
  engine::Vec3 startingScale{1};
  engine::Vec3 explodePosition{0};
  engine::Vec3 explodeScale{1};
  engine::Ref<EconomyCharacter> targetCharacter;
  engine::Ref<DissolvableObject> owningDissolvableObject;
  float timePassed = 0;
  engine::Ref<engine::Rigidbody> chunkBody;
  DissolvableObject::ResourceTypeEnum resourceType = DissolvableObject::ResourceTypeEnum::Wood;
  int resourceAmount = 0;

 private:
  void Throw();
  // The pickup point of the target character now; where it was last seen
  // once the character is gone.
  engine::Vec3 PickupTargetPosition();
  void Arrive();

  engine::Vec3 lastTargetPosition_{0};
};

}  // namespace vorn
