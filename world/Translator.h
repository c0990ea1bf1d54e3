#pragma once
// Moves a transform in world space between two marker objects, following the
// markers if they move: once, looping, or back and forth. The leg time is
// authored directly or follows from the markers' distance and a speed.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class Translator : public engine::Component {
  ENGINE_COMPONENT(Translator)

 public:
  enum class TranslationType : int32_t { Single = 0, Loop = 1, PingPong = 2 };
  enum class TranslationParamType : int32_t { Speed = 0, Time = 1 };

  TranslationType translationType = TranslationType::Single;
  TranslationParamType translationParamType = TranslationParamType::Speed;
  engine::Ref<engine::Object> transformToTranslate;
  float minimumStartDelay = 0;
  float maximumStartDelay = 0;
  engine::Ref<engine::Object> startPosition;
  engine::Ref<engine::Object> endPosition;
  float minimumMovementSpeed = 1;
  float maximumMovementSpeed = 1;
  float minimumMovementTime = 1;
  float maximumMovementTime = 1;

  float startDelayTimeLeft = 0;
  float timePassed = 0;
  // Infinite when the speed is zero: the object then stays on the start marker.
  float movementTimeInternal = 0;
  engine::Ref<engine::Object> startPositionTransform;
  engine::Ref<engine::Object> endPositionTransform;

  void OnEnable() override;
  void Update() override;
  void OnValidate() override;

 private:
  void ComputeMovementTime();
  bool HasTargets() const;
};

}  // namespace vorn
