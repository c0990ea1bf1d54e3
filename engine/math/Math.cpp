/*
 * Interpolates, measures and rotates with GLM's vectors, quaternions and matrices. The functions
 * keep no state, so calls need no order. The vector Normalize returns zero for a direction too
 * short to use, and AngleAxis, LookRotation and FromToRotation test for that zero and give
 * identity. Euler and ToEuler must agree on axis order, and RotateTowards takes its step fraction
 * from the quaternion Angle.
 */
#include "engine/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

namespace math {

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  // Works for a > b too: from 10 to 0, v = 7.5 gives -2.5 / -10 = 0.25.
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = Length(d);
  // The zero test matters when maxDelta is negative, where the first test fails and the division
  // below would give NaN.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

bool Approximately(float a, float b) {
  // The tolerance is relative above magnitude 8 and a flat 8e-6 below it, so values near zero can
  // still match.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Here t is a blend fraction, not a position between edges: 0.25 becomes 0.15625, so 0 to 10
  // gives 1.5625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Length(const Vec3& v) {
  return std::sqrt(glm::dot(v, v));
}
float Distance(const Vec3& a, const Vec3& b) {
  return Length(a - b);
}
float Dot(const Vec3& a, const Vec3& b) {
  return glm::dot(a, b);
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return glm::cross(a, b);
}

Vec3 Normalize(const Vec3& v) {
  float len = Length(v);
  if (len < kMinDirectionLength) return Vec3(0);
  return v / len;
}

Vec2 Normalize(const Vec2& v) {
  float len = std::sqrt(glm::dot(v, v));
  if (len < kMinDirectionLength) return Vec2(0);
  return v / len;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
  float sq = glm::dot(n, n);
  if (sq < kEpsilon) return v;
  // Dividing by the squared length lets n have any length above the cutoff.
  return v - n * (glm::dot(v, n) / sq);
}

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  // Exactly opposite directions have a zero cross product and so give +180.
  return s < 0 ? -a : a;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalize(axis);
  if (n == Vec3(0)) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(const Vec3& d) {
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

static float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360; this brings it back to 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 ToEuler(const Quat& qIn) {
  // R = Ry * Rx * Rz; read the angles off the rotation matrix.
  Quat q = Normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // column major: m[col][row]
  // Column 2 is the rotated forward axis, whose y is -sin(x) in this axis order.
  float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0;
  float z = 0;
  // Near 90 degrees of pitch cos(x) nears zero, and both atan2 calls would work on rounding noise.
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalize(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 r = glm::cross(up, f);
  // The cross product vanishes when up is parallel to f or zero. The second fallback is for an f
  // that also lies along world forward.
  if (glm::dot(r, r) < 1e-10f) r = glm::cross(kForward, f);
  if (glm::dot(r, r) < 1e-10f) r = glm::cross(kRight, f);
  r = Normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return Normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalize(from);
  Vec3 b = Normalize(to);
  if (a == Vec3(0) || b == Vec3(0)) return Identity();
  float d = Clamp(glm::dot(a, b), -1.0f, 1.0f);
  if (d > 0.999999f) return Identity();
  // Opposite vectors have no unique axis, so any perpendicular one serves for the half turn; kUp
  // steps in when a lies along kRight.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(kRight, a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
    return glm::angleAxis(kPi, Normalize(axis));
  }
  return glm::angleAxis(std::acos(d), Normalize(glm::cross(a, b)));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping the sign blends along the shorter arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return Normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                        a.z + (bb.z - a.z) * t));
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::abs(glm::dot(Normalize(a), Normalize(b))), 1.0f);
  // The dot product is the cosine of half the angle, hence the doubling. Rotations less than about
  // 0.16 degrees apart count as equal.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below, and lands exactly on the target once the rest is too small to
  // measure.
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) {
  return glm::inverse(q);
}

Quat Normalize(const Quat& q) {
  float len = std::sqrt(glm::dot(q, q));
  if (len < 1e-12f || !std::isfinite(len)) return Identity();
  return q / len;
}

Mat4 Trs(const Vec3& p, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the columns applies scale before rotation, along the object's own axes.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.0f);
  return m;
}

Vec3 TransformPoint(const Mat4& m, const Vec3& p) {
  return Vec3(m * Vec4(p, 1.0f));
}
Vec3 TransformVector(const Mat4& m, const Vec3& v) {
  return Vec3(m * Vec4(v, 0.0f));
}

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace math
}  // namespace engine
