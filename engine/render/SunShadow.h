#pragma once
// Where the sun's shadow map looks. One map covers what the main camera sees
// of the play area: the camera's view out to a shadow distance, cut below
// the ground plane (nothing under the water shows a shadow), seen from the
// sun along its direction. Casters that stand between the sun and that
// region (a tree top above the picture) are kept by reaching back towards
// the sun by a caster margin.
//
// The fit moves in whole shadow-map texels, so a camera that glides across
// the island does not make shadow edges crawl. With some slack a fit covers
// more than the view needs, so it can serve the frames after it while the
// camera follows the player a little way (StillCovers): a map of what stands
// still is then kept from frame to frame.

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
  // The room added around the region, as a share of its side.
  float slack = 0;
};

struct SunShadowFit {
  // World to the shadow map's clip space (depth -1..1).
  Mat4 viewProj{1};
  // The world size of one shadow-map texel across the map.
  float texelSize = 0;
  // False when there is nothing to cover (the camera looks above the ground).
  bool valid = false;
  // What it covers, in the sun's view (x, y across the map, z towards the
  // sun), and for which sun and map.
  Vec3 coverLo{0}, coverHi{0};
  Vec3 sunDirection{0};
  int mapSize = 0;
};

SunShadowFit FitSunShadow(const SunShadowView& view);

// Whether `kept` still serves `view`: the same sun and map size, all the
// view's region (and the casters' reach towards the sun) inside it, and its
// texels at most a third coarser than those of a fit made for `view`.
bool StillCovers(const SunShadowFit& kept, const SunShadowView& view);

// Whether a box (`local` bounds under `model`) reaches into the fitted map. A
// caster wholly beside the map, or wholly outside its depth range, casts
// nothing the camera sees and need not be drawn into it.
bool ReachesShadowMap(const SunShadowFit& fit, const Mat4& model, const Bounds& local);

}  // namespace engine
