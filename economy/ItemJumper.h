#pragma once
// Flies its object from where it stands to a target over 0.9 of the settings'
// chunk dissolve time, scaling it on the way, then calls back once and
// disables itself. What becomes of the item afterwards is the caller's choice.

#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class ItemJumper : public engine::Component {
  ENGINE_COMPONENT(ItemJumper)

 public:
  using ArrivalCallback = std::function<void(ItemJumper&)>;
  using TargetFunction = std::function<engine::Vec3()>;
  using OffsetFunction = std::function<engine::Vec3(float)>;
  using ScaleFunction =
      std::function<engine::Vec3(const engine::Vec3&, const engine::Vec3&, float)>;

  // Where the item flies: a fixed world position, or a scene object whose
  // position is read anew every frame (its last known position once it is gone).
  struct Target {
    Target(const engine::Vec3& position) : position(position) {}  // NOLINT
    Target(engine::Object& object) : object(&object) {}           // NOLINT
    engine::Vec3 position{0};
    engine::Object* object = nullptr;
  };

  ArrivalCallback onArrival;
  // Replaces the Create target when set.
  TargetFunction getTargetPosition;
  OffsetFunction evaluatePositionOffset;
  ScaleFunction evaluateScale;
  engine::Vec3 startingPosition{0};
  engine::Vec3 startingScale{1};
  engine::Vec3 targetScale{1};
  float timePassed = 0;

  static ItemJumper& Create(engine::Object& direct, const Target& moveTarget);
  static ItemJumper& Create(engine::Object& direct, const Target& moveTarget,
                            ArrivalCallback onArrival);
  static ItemJumper& Create(engine::Object& direct, const Target& moveTarget,
                            ArrivalCallback onArrival, const engine::Vec3& targetScale);
  static ItemJumper& Create(engine::Object& direct, const Target& moveTarget,
                            ArrivalCallback onArrival, const engine::Vec3& targetScale,
                            OffsetFunction evaluatePositionOffset);
  static ItemJumper& Create(engine::Object& direct, const Target& moveTarget,
                            ArrivalCallback onArrival, const engine::Vec3& targetScale,
                            OffsetFunction evaluatePositionOffset, ScaleFunction evaluateScale);

  void Start() override;
  void Update() override;

  // The whole flight time T; 0 (arrive at once) when no settings are packaged.
  static float FlightTime();

  // Where the item flies now: getTargetPosition when set, else the Create
  // target; HasTarget is false when neither is.
  bool HasTarget() const { return getTargetPosition || hasTarget_; }
  engine::Vec3 TargetPosition() const;

 private:
  void Arrive();

  // The Create target, kept here rather than in a callable so that following
  // an object costs no allocation.
  bool hasTarget_ = false;
  engine::Ref<engine::Object> targetObject_;
  mutable engine::Vec3 targetLast_{0};  // its last known position
};

}  // namespace vorn
