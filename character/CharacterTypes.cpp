#include "character/CharacterTypes.h"

#include "character/CameraManager.h"
#include "character/FollowCamera.h"
#include "character/GameCamera.h"
#include "character/ThirdPersonCamera.h"
#include "character/TopDownCamera.h"

namespace vorn {

namespace {

void RegisterCameras(engine::TypeRegistry& reg) {
  using C = CameraManager;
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
  reg.Component<TopDownCamera>().Base<FollowCamera>();
  reg.Component<ThirdPersonCamera>().Base<FollowCamera>();
  reg.Component<GameCamera>()
      .Field("topDownCamera", &GameCamera::topDownCamera)
      .Field("thirdPersonCamera", &GameCamera::thirdPersonCamera)
      .Method("ToggleCameraType", &GameCamera::ToggleCameraType);
}

}  // namespace

void RegisterCharacterTypes(engine::TypeRegistry& reg) {
  RegisterCameras(reg);
}

}  // namespace vorn
