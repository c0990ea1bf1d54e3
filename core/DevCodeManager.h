#pragma once
// Watches every tap and advances each configured code whose next key was
// tapped; a complete code raises its event, whose authored listeners decide
// what it does. A wrong tap neither advances nor resets a code; a pause longer
// than maxTimeInterval starts it over.

#include <memory>
#include <vector>

#include "core/DevCode.h"
#include "core/EventWrapper.h"
#include "engine/scene/Component.h"

namespace vorn {

class DevCodeManager : public engine::Component {
  ENGINE_COMPONENT(DevCodeManager)

 public:
  struct DevCodeData {
    std::shared_ptr<DevCode> devCode;
    EventWrapper<> onCodeRegistered;
    int indexOfLastKeyRead = -1;
    float timeSinceLastKeyRead = 0;
  };

  void Awake() override;
  void Update() override;
  void OnValidate() override;

  // Up when the pointer is at or above half the screen height (from the
  // bottom edge), compared as a float: the middle line counts as up.
  static DevCode::CodeKeys KeyAt(float pointerY, int screenHeight);

  float maxTimeInterval = 0;
  std::vector<DevCodeData> devCodes;

 private:
  void ReadKey(DevCode::CodeKeys key);
};

}  // namespace vorn
