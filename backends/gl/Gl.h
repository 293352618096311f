#pragma once
// OpenGL 3.3 core entry points on the desktop, WebGL2's OpenGL ES 3.0 in the browser; the game
// draws with the calls both share. Mesa's libGL exports every core function, so we link them
// directly instead of carrying a loader.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include <string>
#include <string_view>
#include <map>

#include "engine/core/Math.h"

namespace backends {

// A linked vertex + fragment program with its uniform locations looked up once per name.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Compiles and links; false (with the compiler's words in `error`) when either stage fails.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             std::string& error);
  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }

  // -1 when the program has no such uniform (setting it is then a no-op, as in GL).
  GLint Location(std::string_view uniform);
  void Set(std::string_view uniform, float value) { glUniform1f(Location(uniform), value); }
  void Set(std::string_view uniform, int value) { glUniform1i(Location(uniform), value); }
  void Set(std::string_view uniform, engine::Vec2 value) { glUniform2f(Location(uniform), value.x, value.y); }
  void Set(std::string_view uniform, engine::Vec3 value) { glUniform3f(Location(uniform), value.x, value.y, value.z); }
  void Set(std::string_view uniform, engine::Vec4 value);
  void Set(std::string_view uniform, const engine::Color& value) { Set(uniform, engine::Vec4(value.r, value.g, value.b, value.a)); }
  void Set(std::string_view uniform, const engine::Mat4& value);

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint, std::less<>> locations_;
};

}  // namespace backends
