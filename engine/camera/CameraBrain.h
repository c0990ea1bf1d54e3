#pragma once
// Sits on the main camera's object and drives it from the virtual cameras.
//
// Every frame, after the game's LateUpdate, it picks the live camera among
// the enabled virtual cameras on active objects (highest priority; ties go to
// the most recently activated), blends from the previous live camera to a new
// one over the authored time, and writes the result to its object's pose and
// to the engine::Camera beside it. The very first live camera is taken at
// once. A camera stays live while it is the active one or a source of a blend
// in progress, even if its object has been deactivated meanwhile (a blend
// then keeps following its transform, or its last pose once it is destroyed).
// Switching in the middle of a blend blends from the blend in progress.
// With no active virtual camera nothing is live and the main camera stays
// where it is. Each frame ends the first frame of every active camera (see
// VirtualCamera::JustEnabled).

#include <cstdint>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Event.h"
#include "engine/scene/ExecutionOrder.h"

namespace engine {

struct CameraPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Lens lens;
};

class CameraBrain : public Component {
  ENGINE_COMPONENT(CameraBrain)
 public:
  CameraBlend defaultBlend;
  // Checked in order: an exact pair first, then rules with one side "any".
  std::vector<CameraBlendRule> customBlends;
  bool ignoreTimeScale = false;
  // (new live camera, previous live camera or null) when the live camera changes.
  Event<VirtualCamera*, VirtualCamera*> onCameraActivated;

  int ExecutionOrder() const override { return order::kCameraBrain; }
  void LateUpdate() override;

  // Picks the live camera, advances blends by `dt` and writes the main camera.
  void ManualUpdate(float dt);

  VirtualCamera* ActiveCamera() const;
  bool IsLive(const VirtualCamera& camera) const;
  bool IsBlending() const { return links_.size() > 1; }
  const CameraPose& CurrentPose() const { return pose_; }
  // The blend used to go from one camera to another.
  CameraBlend BlendBetween(const VirtualCamera* from, const VirtualCamera& to) const;

  // Called by a virtual camera when it becomes active.
  void NoteActivation(VirtualCamera& camera);

 private:
  struct Link {
    Ref<VirtualCamera> camera;
    CameraPose last;    // kept for a camera that has gone away
    CameraBlend blend;  // from the next link to this one
    float elapsed = 0;
    bool finished = true;  // the last link is never blending
  };
  struct Stamp {
    Ref<VirtualCamera> camera;
    uint64_t order;
  };

  VirtualCamera* PickLive();
  uint64_t StampOf(const VirtualCamera& camera);
  void SwitchTo(VirtualCamera& camera);
  CameraPose Evaluate(size_t index);
  void Advance(float dt);
  void Apply();

  std::vector<Link> links_;  // [0] is the live camera, blending from [1], ...
  std::vector<Stamp> stamps_;
  uint64_t nextStamp_ = 1;
  CameraPose pose_;
};

}  // namespace engine
