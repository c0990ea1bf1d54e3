#pragma once
// The one place where the left-handed world (+Y up, +Z forward) meets the
// graphics API's right-handed clip space (the camera looks down -Z).
//
// The view matrix mirrors Z after moving into the camera's frame, so the
// picture is what a left-handed camera sees: +X right, +Y up on screen.
// Mirroring depth does not change on-screen winding, so front faces keep
// the world's convention: clockwise on screen (see engine/render/Mesh.h).

#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class RenderSpace {
 public:
  // World to the API's eye space for a camera at `position` with `rotation`.
  static Mat4 View(const Vec3& position, const Quat& rotation);
  // Eye space to clip space (depth -1..1), vertical field of view from the lens.
  static Mat4 Projection(const Lens& lens, float aspect);
  // Pixels (origin bottom-left, y up) to clip space for screen-space UI.
  static Mat4 ScreenPixels(float width, float height);
  // Sets the API's front-face winding to match the world's (needs a context).
  static void ApplyFrontFace();
};

}  // namespace engine
