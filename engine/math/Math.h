#pragma once
// Vorn's math: GLM types underneath, the operations the game uses on top.
//
// Conventions: left-handed world, +X right, +Y up, +Z forward. A rotation with
// no turn faces +Z. Euler angles are degrees, applied about Z, then X, then Y.
// A positive yaw turns +Z towards +X.

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  Vec4 ToVec4() const { return {r, g, b, a}; }
  static Color Lerp(const Color& a, const Color& b, float t);
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;
// Shorter vectors have no direction: Normalize returns zero for them, and
// whatever turns toward a direction refuses them by the same bound.
inline constexpr float kMinDirectionLength = 1e-5f;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline int Clamp(int v, int lo, int hi) {
  return std::min(std::max(v, lo), hi);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// Where v lies between a and b, clamped to 0..1 (0 when a == b).
float InverseLerp(float a, float b, float v);
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
bool Approximately(float a, float b);
// Hermite ease between 0 and 1 over edge0..edge1.
float SmoothStep(float from, float to, float t);

float Length(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
// Unit vector, or zero for a (near) zero vector: never NaN.
Vec3 Normalize(const Vec3& v);
Vec2 Normalize(const Vec2& v);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// Unsigned angle in degrees between two directions (0 when either is zero).
float Angle(const Vec3& from, const Vec3& to);
// Signed angle in degrees about an axis.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

inline Quat Identity() {
  return Quat(1, 0, 0, 0);
}
Quat AngleAxis(float degrees, const Vec3& axis);
// Degrees about Z, then X, then Y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
  return Euler(Vec3(x, y, z));
}
// Euler degrees (each in 0..360) that Euler() turns back into q.
Vec3 ToEuler(const Quat& q);
// The rotation whose forward is `forward` and whose up is as close to `up` as
// possible. A zero forward gives identity; a forward parallel to `up` keeps a
// defined orientation (world forward, then world right, as the up hint).
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);
inline Vec3 Rotate(const Quat& q, const Vec3& v) {
  return q * v;
}

Mat4 Trs(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 TransformPoint(const Mat4& m, const Vec3& p);
Vec3 TransformVector(const Mat4& m, const Vec3& v);

bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

}  // namespace math
}  // namespace engine
