/*
 * Keeps a ground arrow pointing from the character to the next goal. Each frame LateUpdate gets
 * the feet from Playing, lets Choose renew the target when due, turns the flat distance into a
 * fade with Opacity and into a place along the way with Reach, and hands the fade to Show, which
 * switches the renderer and writes the material's alpha. Show and LateUpdate share placed_: hiding
 * clears it, so the next appearance jumps into place instead of gliding in from the old spot.
 */
#include "flow/GuideArrow.h"

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSpace.h"
#include "engine/scene/Runtime.h"
#include "flow/GameState.h"
#include "level/LevelGenerator.h"

namespace vorn {
namespace {

using engine::Vec3;

// Halvings of the way when finding the screen's edge along it: a thousandth
// of the way is closer than the arrow can be seen to move.
constexpr int kEdgeSteps = 10;

// The camera the picture is drawn from: the first enabled one tagged
// "MainCamera".
const engine::Camera* MainCamera(const engine::Runtime& rt) {
  const engine::Camera* found = nullptr;
  rt.ForEachOfType<engine::Camera>([&found](const engine::Camera& c) {
    if (!found && c.Enabled() && c.GetObject().Tag() == "MainCamera") found = &c;
  });
  return found;
}

}  // namespace

void GuideArrow::Start() {
  if (!arrow) engine::Log::Error("GuideArrow on '" + GetObject().Name() + "' has no arrow");
  // Read once, before any fade is written. Show scales this value each time, so two frames at 0.5
  // give half the alpha, not a quarter.
  if (arrow && arrow->SharedMaterial()) baseAlpha_ = arrow->SharedMaterial()->MainColor().a;
  Show(0);
}

float GuideArrow::Opacity(float distance) const {
  if (distance >= fadeDistance) return 1;
  // Past this line fadeDistance exceeds hiddenDistance, so the division has a positive span: with
  // 3 and 1, a distance of 2 gives (2 - 1) / (3 - 1) = 0.5.
  if (distance <= hiddenDistance || fadeDistance <= hiddenDistance) return 0;
  return (distance - hiddenDistance) / (fadeDistance - hiddenDistance);
}

bool GuideArrow::Playing(Vec3& feet) {
  const engine::Runtime& rt = GetRuntime();
  const GameState* state = rt.FindObjectOfType<GameState>();
  const Character* character = rt.FindObjectOfType<Character>();
  if (!state || !state->Enabled() || !character) return false;
  if (route_.Empty()) {
    const LevelGenerator* generator = rt.FindObjectOfType<LevelGenerator>();
    if (generator) route_.Build(*generator);
  }
  feet = character->GetTransform().Position();
  const engine::CapsuleCollider* capsule = character->capsuleCollider.Get();
  feet.y = capsule ? capsule->WorldBounds().Min().y : feet.y - character->Height() / 2;
  return true;
}

void GuideArrow::Choose() {
  const engine::Runtime& rt = GetRuntime();
  const double now = rt.GetTime().unscaledTime;
  // The wait holds only while there is a target; with none, the rule runs again every frame of
  // play.
  if (target_.kind != NextGoal::Kind::None && now - chosenAt_ < refreshSeconds) return;
  const Character* character = rt.FindObjectOfType<Character>();
  if (!character) return;
  target_ = rule_.Choose(rt, *character, route_);
  chosenAt_ = now;
}

// As far out along the way as the picture shows (less its margin), when the
// target itself is off screen; else aheadDistance.
float GuideArrow::Reach(Vec3 from, Vec3 direction, float length) const {
  engine::Runtime& rt = GetRuntime();
  const engine::Camera* camera = MainCamera(rt);
  const engine::Input& input = rt.GetInput();
  const float ahead = std::min(aheadDistance, length);
  if (!camera || input.ScreenWidth() <= 0 || input.ScreenHeight() <= 0) return ahead;
  const engine::Transform& eye = camera->GetTransform();
  const engine::Mat4 toClip =
      engine::RenderSpace::Projection(camera->lens, static_cast<float>(input.ScreenWidth()) /
                                                        static_cast<float>(input.ScreenHeight())) *
      engine::RenderSpace::View(eye.Position(), eye.Rotation());
  // Clip coordinates run from -w to w, two units across, so the margin counts double: 0.08 leaves
  // a limit of 0.84.
  const float inside = 1 - 2 * screenMargin;
  const auto shown = [&](float t) {
    const engine::Vec4 clip = toClip * engine::Vec4(from + direction * t, 1);
    return clip.w > 0 && std::abs(clip.x) <= inside * clip.w && std::abs(clip.y) <= inside * clip.w;
  };
  // The search below needs its near end shown and its far end not; in the other cases the arrow
  // stays at the near end.
  if (shown(length) || !shown(ahead)) return ahead;
  // The way crosses the edge once: the picture is convex and its start is in it.
  float in = ahead, out = length;
  for (int i = 0; i < kEdgeSteps; ++i) {
    const float mid = (in + out) / 2;
    (shown(mid) ? in : out) = mid;
  }
  // The tip, not the middle, stops at the edge.
  return std::max(ahead, in - tipLength);
}

void GuideArrow::Show(float opacity) {
  opacity_ = opacity;
  engine::MeshRenderer* renderer = arrow.Get();
  if (!renderer) return;
  renderer->SetEnabled(opacity > 0);
  if (opacity <= 0) {
    placed_ = false;
    return;
  }
  const std::shared_ptr<engine::Material> material = renderer->Material();
  if (!material) return;
  engine::Color color = material->MainColor();
  color.a = baseAlpha_ * opacity;
  material->SetMainColor(color);
}

void GuideArrow::LateUpdate() {
  Vec3 feet{0};
  if (!Playing(feet)) {
    Show(0);
    // Forgetting the target lets Choose pick afresh on the first frame back in play, without
    // waiting out refreshSeconds.
    target_ = {};
    return;
  }
  Choose();
  engine::MeshRenderer* renderer = arrow.Get();
  if (target_.kind == NextGoal::Kind::None || !renderer) {
    Show(0);
    return;
  }
  Vec3 way = target_.position - feet;
  way.y = 0;
  const float length = glm::length(way);
  const float opacity = Opacity(length);
  if (opacity <= 0 || length <= 0) {
    Show(0);
    return;
  }
  const Vec3 direction = way / length;
  Vec3 want = feet + direction * Reach(feet, direction, length);
  want.y = feet.y + heightAboveFeet;
  engine::Transform& pose = renderer->GetTransform();
  const float dt = GetRuntime().GetTime().unscaledDeltaTime;
  // An exponential share makes the pace independent of the frame rate: at 10 per second a 1/60 s
  // frame covers 1 - exp(-1/6), about 15% of the gap.
  const float glide = placed_ ? 1 - std::exp(-followRate * dt) : 1;
  pose.SetPositionAndRotation(pose.Position() + (want - pose.Position()) * glide,
                              engine::math::LookRotation(direction));
  placed_ = true;
  Show(opacity);
}

}  // namespace vorn
