#pragma once
// A linked shader program with cached uniform locations. Shaders are written
// in the subset of GLSL shared by desktop 3.30 core and ES 3.00; Compile()
// prepends the version line for the platform.

#include <string>
#include <unordered_map>

#include "engine/math/Math.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False (with an error line carrying the compiler's log) on failure.
  bool Compile(const std::string& name, const char* vertexSource, const char* fragmentSource);
  bool Valid() const { return program_ != 0; }
  void Use() const;

  int Location(const char* uniform);
  void Set(const char* uniform, int v);
  void Set(const char* uniform, float v);
  void Set(const char* uniform, const Vec2& v);
  void Set(const char* uniform, const Vec3& v);
  void Set(const char* uniform, const Vec4& v);
  void Set(const char* uniform, const Mat4& m);
  void Set(const char* uniform, const glm::mat3& m);

 private:
  unsigned program_ = 0;
  std::string name_;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
