/*
 * Picks the live virtual camera and drives this object's transform and lens from it, blending over
 * from the camera before. Each update picks, switches if the choice changed, advances the blends
 * and applies the mixed pose. The links form a chain with the newest camera in front, and an
 * unfinished link blends from the result of the links behind it, so a switch in mid-blend
 * continues from the current mix. Separate stamps record the order of activation and settle equal
 * priorities.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/scene/Runtime.h"

namespace engine {
namespace {

constexpr size_t kMaxLinks = 8;  // deeper nesting is frozen into a still pose
// Ends a blend on the frame where the summed frame times fall just short of its length through
// rounding.
constexpr float kTimeEpsilon = 1e-4f;

CameraPose PoseOf(const VirtualCamera& c) {
  const Transform& t = c.GetTransform();
  return {t.Position(), t.Rotation(), c.lens};
}

CameraPose Mix(const CameraPose& a, const CameraPose& b, float w) {
  CameraPose out;
  out.position = math::LerpUnclamped(a.position, b.position, w);
  out.rotation = math::Slerp(a.rotation, b.rotation, w);
  out.lens.fieldOfView = math::LerpUnclamped(a.lens.fieldOfView, b.lens.fieldOfView, w);
  out.lens.nearClipPlane = math::LerpUnclamped(a.lens.nearClipPlane, b.lens.nearClipPlane, w);
  out.lens.farClipPlane = math::LerpUnclamped(a.lens.farClipPlane, b.lens.farClipPlane, w);
  return out;
}

// An empty name matches even a missing camera; a given name never does.
bool Matches(const std::string& name, const VirtualCamera* c) {
  return name.empty() || (c && c->GetObject().Name() == name);
}

}  // namespace

void CameraBrain::LateUpdate() {
  const Time& t = GetRuntime().GetTime();
  ManualUpdate(ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* live = PickLive();
  if (!live) {
    // The transform and lens keep their last values, and the next live camera is taken without a
    // blend because the chain is empty.
    links_.clear();
    return;
  }
  if (links_.empty() || links_.front().camera.Get() != live) SwitchTo(*live);
  // After the switch: a blend's first frame already moves it on.
  Advance(dt);
  pose_ = Evaluate(0);
  Apply();
}

VirtualCamera* CameraBrain::ActiveCamera() const {
  return links_.empty() ? nullptr : links_.front().camera.Get();
}

bool CameraBrain::IsLive(const VirtualCamera& camera) const {
  for (const Link& l : links_) {
    if (l.camera.Get() == &camera) return true;
  }
  return false;
}

// A rule naming both cameras beats one with an empty name, wherever it stands; within each kind
// the first match wins. With ""→B listed before A→B, going from A to B uses the second rule and
// from C to B the first.
CameraBlend CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera& to) const {
  const CameraBlendRule* anyMatch = nullptr;
  for (const CameraBlendRule& r : customBlends) {
    if (!Matches(r.fromCamera, from) || !Matches(r.toCamera, &to)) continue;
    if (!r.fromCamera.empty() && !r.toCamera.empty()) return r.blend;
    if (!anyMatch) anyMatch = &r;
  }
  return anyMatch ? anyMatch->blend : defaultBlend;
}

void CameraBrain::NoteActivation(VirtualCamera& camera) {
  for (Stamp& s : stamps_) {
    if (s.camera.Get() == &camera) {
      // A fresh stamp makes the camera the newest, so it wins among equal priorities.
      s.order = nextStamp_++;
      return;
    }
  }
  std::erase_if(stamps_, [](const Stamp& s) { return !s.camera; });
  stamps_.push_back({Ref<VirtualCamera>(camera), nextStamp_++});
}

uint64_t CameraBrain::StampOf(const VirtualCamera& camera) {
  for (const Stamp& s : stamps_) {
    if (s.camera.Get() == &camera) return s.order;
  }
  // Active before this brain existed: first sight counts, in scene order.
  stamps_.push_back({Ref<VirtualCamera>(const_cast<VirtualCamera&>(camera)), nextStamp_});
  return nextStamp_++;
}

VirtualCamera* CameraBrain::PickLive() {
  VirtualCamera* best = nullptr;
  uint64_t bestStamp = 0;
  GetRuntime().ForEachOfType<VirtualCamera>([&](VirtualCamera& c) {
    // Skipped before StampOf, so an inactive camera gets no stamp just by being seen here.
    if (!c.IsActiveAndEnabled()) return;
    // What moves the cameras has run this frame (LateUpdate, before the brain).
    c.EndFirstFrame();
    const uint64_t stamp = StampOf(c);
    // Priority decides first: at priority 10, stamp 7 beats stamp 3, but a camera at priority 11
    // beats both.
    if (!best || c.priority > best->priority ||
        (c.priority == best->priority && stamp > bestStamp)) {
      best = &c;
      bestStamp = stamp;
    }
  });
  return best;
}

void CameraBrain::SwitchTo(VirtualCamera& camera) {
  // Read before the chain changes, since ActiveCamera looks at its front link.
  VirtualCamera* previous = ActiveCamera();
  Link link;
  link.camera = camera;
  link.last = PoseOf(camera);
  if (links_.empty()) {
    links_.push_back(link);
  } else {
    link.blend = BlendBetween(previous, camera);
    if (link.blend.IsCut()) {
      links_.clear();
      links_.push_back(link);
    } else {
      link.finished = false;
      // The old chain stays behind the new link as what it blends from.
      links_.insert(links_.begin(), link);
    }
  }
  if (links_.size() > kMaxLinks) {
    Link& tail = links_[kMaxLinks - 1];
    // With nine links, the eighth takes the mix of itself and the ninth as a still pose. This must
    // be worked out before its camera is cleared and the ninth dropped; with a camera still set,
    // Evaluate would overwrite the pose.
    tail.last = Evaluate(kMaxLinks - 1);
    tail.camera.Reset();
    tail.finished = true;
    links_.resize(kMaxLinks);
  }
  // Comes last, so listeners that query the brain see the finished switch.
  onCameraActivated.Invoke(&camera, previous);
}

// Works from the back of the chain to `index`. If C is at weight 0.25 over B, itself at 0.5 over
// A, the position is a quarter C plus three quarters of the midpoint of A and B. A link whose
// camera is gone keeps its last pose.
CameraPose CameraBrain::Evaluate(size_t index) {
  Link& l = links_[index];
  if (VirtualCamera* c = l.camera.Get()) l.last = PoseOf(*c);
  if (l.finished || index + 1 >= links_.size()) return l.last;
  return Mix(Evaluate(index + 1), l.last, l.blend.Weight(l.elapsed));
}

void CameraBrain::Advance(float dt) {
  // Blends covered by a newer one keep running too. The first to finish from the front hides all
  // behind it, so the chain is cut there.
  for (size_t i = 0; i < links_.size(); ++i) {
    Link& l = links_[i];
    if (l.finished) continue;
    l.elapsed += dt;
    if (l.elapsed + kTimeEpsilon >= l.blend.time) {
      l.finished = true;
      links_.resize(i + 1);  // nothing behind a finished blend is seen any more
      return;
    }
  }
}

void CameraBrain::Apply() {
  GetTransform().SetPositionAndRotation(pose_.position, pose_.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->lens = pose_.lens;
}

}  // namespace engine
