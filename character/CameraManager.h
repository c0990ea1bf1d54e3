#pragma once
// Switches between the four virtual cameras of a level and reports when a
// blend has finished. Declared with what the main-menu state uses; the
// cameras issue gives it its switching.

#include "core/EventWrapper.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vorn {

class CameraManager : public engine::Component {
  ENGINE_COMPONENT(CameraManager)

 public:
  struct CameraDataClass {
    engine::Ref<engine::VirtualCamera> mainMenu;
    engine::Ref<engine::VirtualCamera> game;
    engine::Ref<engine::VirtualCamera> lost;
    engine::Ref<engine::VirtualCamera> won;

    engine::VirtualCamera* MainMenu() const { return mainMenu.Get(); }
    engine::VirtualCamera* Game() const { return game.Get(); }
    engine::VirtualCamera* Lost() const { return lost.Get(); }
    engine::VirtualCamera* Won() const { return won.Get(); }
  };

  const CameraDataClass& CameraData() const { return cameraData; }

  CameraDataClass cameraData;
  // Raised with the camera reached when a blend has finished.
  EventWrapper<engine::VirtualCamera*> onTransitionComplete;
};

}  // namespace vorn
