/*
 * Tells a type registry how content names the physics types and which members those names fill.
 * Each entry ties an authored string to a member pointer or an enum value, so a member can be
 * renamed freely while a changed string breaks content that uses it. The collider shapes share the
 * fields of their common base and add only their own.
 */
#include "engine/physics/PhysicsTypes.h"

#include <string>

#include "engine/content/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// MeshCollider declares this function a friend, which is what lets it bind private members; a
// change of signature has to be made there too.
void RegisterPhysicsTypes(TypeRegistry& reg) {
  reg.Enum<CollisionDetection>(
      "CollisionDetection",
      {{"Discrete", CollisionDetection::Discrete}, {"Continuous", CollisionDetection::Continuous}});
  // These are bit flags, and content may list several: FreezeRotation with FreezePositionX gives
  // the two masks combined by OR. The last three names are shorthands for groups of axes.
  reg.Enum<RigidbodyConstraints>("RigidbodyConstraints", {{"FreezePositionX", kFreezePositionX},
                                                          {"FreezePositionY", kFreezePositionY},
                                                          {"FreezePositionZ", kFreezePositionZ},
                                                          {"FreezeRotationX", kFreezeRotationX},
                                                          {"FreezeRotationY", kFreezeRotationY},
                                                          {"FreezeRotationZ", kFreezeRotationZ},
                                                          {"FreezePosition", kFreezePosition},
                                                          {"FreezeRotation", kFreezeRotation},
                                                          {"FreezeAll", kFreezeAll}});

  reg.Asset<PhysicsMaterial>("PhysicsMaterial")
      .Field("friction", &PhysicsMaterial::friction)
      .Field("bounciness", &PhysicsMaterial::bounciness);

  // The authored constraints go into a member of their own, not into the public constraints that
  // code reads.
  reg.Component<Rigidbody>()
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::authoredConstraints_)
      .Field("interpolate", &Rigidbody::interpolate)
      .Field("collisionDetection", &Rigidbody::collisionDetection)
      .Method("WakeUp", &Rigidbody::WakeUp);

  reg.Component<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("material", &Collider::material);
  reg.Component<BoxCollider>().Base<Collider>().Field("size", &BoxCollider::size);
  reg.Component<SphereCollider>().Base<Collider>().Field("radius", &SphereCollider::radius);
  reg.Component<CapsuleCollider>()
      .Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  // The indices are bound to the signed authored list, so a negative index in content is held as
  // written until validation looks at it. Binding indices_ directly would bypass that.
  reg.Component<MeshCollider>()
      .Base<Collider>()
      .Field("convex", &MeshCollider::convex)
      .Field("positions", &MeshCollider::positions_)
      .Field("indices", &MeshCollider::authoredIndices_);

  reg.Component<ConeTwistJoint>()
      .Field("connectedBody", &ConeTwistJoint::connectedBody)
      .Field("anchor", &ConeTwistJoint::anchor)
      .Field("axis", &ConeTwistJoint::axis)
      .Field("swingLimit1", &ConeTwistJoint::swingLimit1)
      .Field("swingLimit2", &ConeTwistJoint::swingLimit2)
      .Field("twistLimit", &ConeTwistJoint::twistLimit);
}

}  // namespace engine
