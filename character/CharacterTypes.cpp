/*
 * Tells the type registry which components, records, enums and assets of the character subsystem
 * content may use, and which of their fields and methods it can reach by name.
 * RegisterCharacterTypes is the one way in: it passes the same registry to six helpers, grouped by
 * theme, and each describes its types in chains of calls. A derived type names its base and lists
 * just what it adds. The strings are what authored data is matched against, so renaming a C++
 * member is harmless as long as its string stays, while changing a string cuts off content that
 * uses it.
 */
#include "character/CharacterTypes.h"

#include "character/AttackAnimStateBehavior.h"
#include "character/AttackData.h"
#include "character/BackpackFullNotice.h"
#include "character/Character.h"
#include "character/CharacterRagdoll.h"
#include "character/CharacterRenderer.h"
#include "character/DeathTrigger.h"
#include "character/DissolvableEnemy.h"
#include "character/GunUpgradeAreaTrigger.h"
#include "character/HealthBar.h"
#include "character/JumpTrigger.h"
#include "character/NavMeshObstacle.h"
#include "character/OxygenAreaTrigger.h"
#include "character/Player.h"
#include "character/PlayerCharacter.h"
#include "character/ProjectileDamageTrigger.h"
#include "character/UIAnalogStick.h"
#include "character/UpgradeAreaTrigger.h"
#include "character/camera/CameraManager.h"
#include "character/camera/FollowCamera.h"
#include "character/camera/GameCamera.h"
#include "character/camera/ThirdPersonCamera.h"
#include "character/camera/TopDownCamera.h"
#include "engine/ui/UiImage.h"

namespace vorn {

namespace {

// Abstract types are given a name as a string and the concrete cameras are not; the two followers
// share one set of fields through their base.
void RegisterCameras(engine::TypeRegistry& reg) {
  using C = CameraManager;
  // The data class is nested in the manager, so its registered name is spelled with the outer
  // class in front to keep it distinct.
  reg.Record<C::CameraDataClass>("CameraManager.CameraDataClass")
      .Field("mainMenu", &C::CameraDataClass::mainMenu)
      .Field("game", &C::CameraDataClass::game)
      .Field("lost", &C::CameraDataClass::lost)
      .Field("won", &C::CameraDataClass::won);
  reg.Component<C>()
      .Field("mainCamera", &C::mainCamera)
      .Field("skybox", &C::skybox)
      .Field("cameraData", &C::cameraData)
      .Field("onTransitionComplete", &C::onTransitionComplete);
  // Abstract: content names TopDownCamera or ThirdPersonCamera.
  reg.Component<FollowCamera>("FollowCamera")
      .Field("target", &FollowCamera::target)
      .Field("offset", &FollowCamera::offset)
      .Field("rotation", &FollowCamera::rotation)
      .Field("positionDamping", &FollowCamera::positionDamping)
      .Field("rotationDamping", &FollowCamera::rotationDamping);
  // Neither follower adds a field here: target, offset, rotation and both dampings come through
  // Base. A field added to FollowCamera's list is therefore shared by both, and one meant for a
  // single camera belongs in that camera's own chain.
  reg.Component<TopDownCamera>().Base<FollowCamera>();
  reg.Component<ThirdPersonCamera>().Base<FollowCamera>();
  reg.Component<GameCamera>()
      .Field("topDownCamera", &GameCamera::topDownCamera)
      .Field("thirdPersonCamera", &GameCamera::thirdPersonCamera)
      .Method("ToggleCameraType", &GameCamera::ToggleCameraType);
}

// Splits the fields between the abstract character and the player built on it. Events, body
// measurements and backpack methods sit on the base; stick, jump and interaction fields sit on the
// derived type.
void RegisterCharacter(engine::TypeRegistry& reg) {
  using C = Character;
  // Abstract: content names PlayerCharacter.
  reg.Component<C>("Character")
      .Field("onCharacterDied", &C::onCharacterDied)
      .Field("onResourceCollectionStarted", &C::onResourceCollectionStarted)
      .Field("onResourceCollectionEnded", &C::onResourceCollectionEnded)
      .Field("onWoodAdded", &C::onWoodAdded)
      .Field("onRocksAdded", &C::onRocksAdded)
      .Field("onWoodRemoved", &C::onWoodRemoved)
      .Field("onRocksRemoved", &C::onRocksRemoved)
      .Field("onBlockMonetizationStarted", &C::onBlockMonetizationStarted)
      .Field("onPrinterBlockTransferStarted", &C::onPrinterBlockTransferStarted)
      .Field("onOxygenLossStarted", &C::onOxygenLossStarted)
      .Field("onOxygenLossEnded", &C::onOxygenLossEnded)
      .Field("onJump", &C::onJump)
      .Field("backpackFullUI", &C::backpackFullUI)
      .Field("physicMaterial", &C::physicMaterial)
      .Field("mass", &C::mass)
      .Field("drag", &C::drag)
      .Field("height", &C::height)
      .Field("radius", &C::radius)
      .Field("ragdollRoot", &C::ragdollRoot)
      .Field("forwardDeathImpulseStrength", &C::forwardDeathImpulseStrength)
      .Field("maximumOxygen", &C::maximumOxygen)
      .Method("AddWood", &C::AddWood)
      .Method("AddRocks", &C::AddRocks)
      .Method("RemoveWood", &C::RemoveWood)
      .Method("RemoveRocks", &C::RemoveRocks)
      .Method("RemoveAllResources", &C::RemoveAllResources)
      .Method("AddMoney", &C::AddMoney)
      .Method("RemoveMoney", &C::RemoveMoney)
      .Method("UpgradeMaxNumberOfBackpackBlocks", &C::UpgradeMaxNumberOfBackpackBlocks)
      .Method("UpgradeGunResourceMultiplier", &C::UpgradeGunResourceMultiplier)
      .Method("LoadCharacterResources", &C::LoadCharacterResources);
  using P = PlayerCharacter;
  // Base<C> brings in the character's list above, so repeating one of its fields here is not
  // needed.
  reg.Component<P>()
      .Base<C>()
      .Field("onInteractableTriggerEntered", &P::onInteractableTriggerEntered)
      .Field("onInteractableTriggerExited", &P::onInteractableTriggerExited)
      .Field("uIAnalogStick", &P::uIAnalogStick)
      .Field("jumpForce", &P::jumpForce)
      .Field("navMeshObstacle", &P::navMeshObstacle)
      .Method("AddXP", &P::AddXP);
  // Player and NavMeshObstacle are registered with no fields or methods: content can name them but
  // has nothing to set on them.
  reg.Component<Player>();
  reg.Component<NavMeshObstacle>();
}

void RegisterPresentation(engine::TypeRegistry& reg) {
  using R = CharacterRenderer;
  // The fields are the ones in the header's authored section. Run-time members such as
  // resourceBlocks, targetLayerWeight and the chunk counter are left out on purpose of keeping
  // them the renderer's own: it fills them while running, so they have no place in authored data.
  reg.Component<R>()
      .Field("animator", &R::animator)
      .Field("resourcePickupEffects", &R::resourcePickupEffects)
      .Field("landEmittanceEffects", &R::landEmittanceEffects)
      .Field("resourcePickupEffectsSpeed", &R::resourcePickupEffectsSpeed)
      .Field("gunPullOutSpeed", &R::gunPullOutSpeed)
      .Field("handGun", &R::handGun)
      .Field("holsterGun", &R::holsterGun)
      .Field("resourcePickupTarget", &R::resourcePickupTarget)
      .Field("woodBlocksParent", &R::woodBlocksParent)
      .Field("rockBlocksParent", &R::rockBlocksParent)
      .Field("oxygenFill", &R::oxygenFill)
      .Field("oxygenFillParticleEffect", &R::oxygenFillParticleEffect)
      .Field("showOxygenFxOnHit", &R::showOxygenFxOnHit)
      .Field("oxygenFxLifetime", &R::oxygenFxLifetime)
      .Method("HolsterGun", &R::HolsterGun)
      .Method("OnGameWonStateEntered", &R::OnGameWonStateEntered);
  using D = CharacterRagdoll;
  // BeginRagdoll is reachable by name, so content can start the ragdoll as well as code.
  reg.Component<D>()
      .Field("animator", &D::animator)
      .Field("buoyancyStrength", &D::buoyancyStrength)
      .Field("viscosity", &D::viscosity)
      .Method("BeginRagdoll", &D::BeginRagdoll);
}

void RegisterControls(engine::TypeRegistry& reg) {
  using S = UIAnalogStick;
  // Both images and the radius are authored together, since the stick's picture and its travel
  // have to agree in the laid-out UI.
  reg.Component<S>()
      .Field("onAnalogStickReleased", &S::onAnalogStickReleased)
      .Field("radius", &S::radius)
      .Field("bgImage", &S::bgImage)
      .Field("analogStickImage", &S::analogStickImage);
  reg.Component<JumpTrigger>().Field("jumpMultiplier", &JumpTrigger::jumpMultiplier);
}

// Volumes the character recognises, and what hits it.
void RegisterVolumes(engine::TypeRegistry& reg) {
  // These four volumes carry no data: the component's presence on a trigger box is the whole
  // message. The projectile trigger differs in that each one states how much oxygen a hit takes.
  reg.Component<OxygenAreaTrigger>();
  reg.Component<UpgradeAreaTrigger>();
  reg.Component<GunUpgradeAreaTrigger>();
  reg.Component<DeathTrigger>();
  reg.Component<ProjectileDamageTrigger>().Field("oxygenDamage",
                                                 &ProjectileDamageTrigger::oxygenDamage);
}

// Turrets that shoot at the player and dissolve like trees, and their parts.
void RegisterEnemies(engine::TypeRegistry& reg) {
  using E = DissolvableEnemy;
  // Maps the spelling used in content to the enum value, so a new state needs an entry here before
  // content can name it.
  reg.Enum<E::State>("DissolvableEnemy.State",
                     {{"Idle", E::State::Idle}, {"Attacking", E::State::Attacking}});
  // The enemy is a dissolvable object first: Base brings those fields along, and the four below
  // add only the shooting.
  reg.Component<E>()
      .Base<DissolvableObject>()
      .Field("attackFrequency", &E::attackFrequency)
      .Field("headRoot", &E::headRoot)
      .Field("projectileSource", &E::projectileSource)
      .Field("projectileTemplate", &E::projectileTemplate);
  reg.Component<HealthBar>().Field("fillImage", &HealthBar::fillImage);
  // Assets take their registered name from the class's own kTypeName, so the name is kept in one
  // place and not repeated as a literal here.
  reg.Asset<AttackAnimStateBehavior>(std::string(AttackAnimStateBehavior::kTypeName))
      .Field("defaultAttackAnimatorController",
             &AttackAnimStateBehavior::defaultAttackAnimatorController);
  using A = AttackData;
  reg.Asset<A>(std::string(A::kTypeName))
      .Field("attackAnimationClip", &A::attackAnimationClip)
      .Field("isRanged", &A::isRanged)
      .Field("projectile", &A::projectile)
      .Field("projectileSpeed", &A::projectileSpeed);
}

}  // namespace

// The helpers above are local to this source, so a new one has no effect until it is called from
// here.
void RegisterCharacterTypes(engine::TypeRegistry& reg) {
  RegisterCameras(reg);
  RegisterCharacter(reg);
  RegisterPresentation(reg);
  RegisterControls(reg);
  RegisterVolumes(reg);
  RegisterEnemies(reg);
}

}  // namespace vorn
