/*
 * Builds the view, projection and UI matrices that carry world or pixel positions to clip space.
 */
#include "engine/render/RenderSpace.h"

#include "engine/render/GlApi.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 RenderSpace::View(const Vec3& position, const Quat& rotation) {
  // Unit scale keeps the camera object's scale out of the view. A point 5 units ahead has z 5
  // after the inverse and -5 after the mirror.
  const Mat4 worldToCamera = glm::inverse(math::Trs(position, rotation, Vec3(1)));
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * worldToCamera;
}

Mat4 RenderSpace::Projection(const Lens& lens, float aspect) {
  const float nearPlane = std::max(lens.nearClipPlane, 1e-4f);
  // Keeps far beyond near, since equal planes would divide by zero.
  const float farPlane = std::max(lens.farClipPlane, nearPlane * 1.001f);
  const float fov = math::Clamp(lens.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad;
  return glm::perspectiveRH_NO(fov, std::max(aspect, 1e-4f), nearPlane, farPlane);
}

Mat4 RenderSpace::ScreenPixels(float width, float height) {
  return glm::orthoRH_NO(0.0f, std::max(width, 1.0f), 0.0f, std::max(height, 1.0f), -1.0f, 1.0f);
}

void RenderSpace::ApplyFrontFace() {
  glFrontFace(GL_CW);
}

}  // namespace engine
