/*
 * Compiles and links a vertex and fragment shader pair and sets its uniforms by name. Compile must
 * succeed before the program is used, and Use must come before any Set, because the glUniform
 * calls act on the program currently bound. Each uniform name is looked up in GL once and then
 * served from the cache.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

const char* VersionLine() {
#ifdef __EMSCRIPTEN__
  // ES fragment shaders have no default float precision, so it is declared here for both stages.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
  return "#version 330 core\n";
#endif
}

GLuint CompileStage(GLenum stage, const char* source, const std::string& name) {
  GLuint s = glCreateShader(stage);
  // The version line must come before any other code, so sources passed in must not carry their
  // own.
  const char* parts[] = {VersionLine(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  // At least one zeroed byte keeps the log a valid string when the driver reports no length.
  std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
  glGetShaderInfoLog(s, len, nullptr, log.data());
  Log::Error("Renderer: shader '" + name + "' (" +
             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             ") does not compile: " + log.data());
  glDeleteShader(s);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Compile(const std::string& name, const char* vs, const char* fs) {
  name_ = name;
  GLuint v = CompileStage(GL_VERTEX_SHADER, vs, name);
  // Both stages are compiled before either is checked, so one run reports the errors of both.
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them along with the program, also
  // when linking fails.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("Renderer: shader '" + name + "' does not link: " + log);
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  return true;
}

void GlProgram::Use() const {
  glUseProgram(program_);
}

int GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // An unknown or unused uniform gives -1, which is cached too; GL silently ignores values set at
  // -1.
  int loc = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

void GlProgram::Set(const char* u, int v) {
  glUniform1i(Location(u), v);
}
void GlProgram::Set(const char* u, float v) {
  glUniform1f(Location(u), v);
}
void GlProgram::Set(const char* u, const Vec2& v) {
  glUniform2fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, const Vec3& v) {
  glUniform3fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, const Vec4& v) {
  glUniform4fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, const Mat4& m) {
  // No transpose is needed: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* u, const glm::mat3& m) {
  glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
