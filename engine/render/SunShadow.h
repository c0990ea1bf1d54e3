#pragma once
// Where the sun's shadow map looks. One map covers what the main camera sees
// of the play area: the camera's view out to a shadow distance, cut below
// the ground plane (nothing under the water shows a shadow), seen from the
// sun along its direction. Casters that stand between the sun and that
// region (a tree top above the picture) are kept by reaching back towards
// the sun by a caster margin.
//
// The fit moves in whole shadow-map texels, so a camera that glides across
// the island does not make shadow edges crawl.

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {

struct SunShadowView {
  Vec3 cameraPosition{0};
  Quat cameraRotation = math::Identity();
  Lens lens;
  float aspect = 1;
  Vec3 sunDirection{0, -1, 0};
  // How far from the camera shadows are drawn.
  float distance = 45;
  // The lowest height a receiver can have.
  float groundHeight = -1;
  // How far behind the region (towards the sun) casters are still caught.
  float casterMargin = 40;
  int mapSize = 2048;
};

struct SunShadowFit {
  // World to the shadow map's clip space (depth -1..1).
  Mat4 viewProj{1};
  // The world size of one shadow-map texel across the map.
  float texelSize = 0;
  // False when there is nothing to cover (the camera looks above the ground).
  bool valid = false;
};

SunShadowFit FitSunShadow(const SunShadowView& view);

// Whether a box (`local` bounds under `model`) reaches into the fitted map. A
// caster wholly beside the map, or wholly outside its depth range, casts
// nothing the camera sees and need not be drawn into it.
bool ReachesShadowMap(const SunShadowFit& fit, const Mat4& model, const Bounds& local);

}  // namespace engine
