/*
 * Compiles GLSL sources into a program and sends uniforms to it by name. Build runs both stages
 * through CompileStage, links them and swaps the result in; Location then remembers where each
 * name lives, and every Set goes through it. The glUniform calls act on the program in use, so Use
 * must come before Set.
 */
#include "backends/gl/Gl.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace backends {

namespace {

GLuint CompileStage(GLenum stage, std::string_view source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // A string_view need not end in a zero byte, so GL is given the length.
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // The extra byte keeps the text terminated even when the driver reports a log of length 0.
  std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
  glGetShaderInfoLog(shader, logLength, nullptr, log.data());
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) {
    error = std::string(name) + ", " + error;
    return false;
  }
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + ", " + error;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The linked program no longer needs the stage objects; GL frees them once no program has them
  // attached.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string(name) + ", link: " + log;
    glDeleteProgram(program);
    return false;
  }
  // The old program goes only now, so a failed Build leaves the previous one and its locations
  // usable.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  locations_.clear();
  return true;
}

GLint GlProgram::Location(std::string_view uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, std::string(uniform).c_str());
  // A -1 is remembered too, so an absent uniform is also asked for only once.
  locations_.emplace(std::string(uniform), location);
  return location;
}

void GlProgram::Set(std::string_view uniform, engine::Vec4 value) {
  glUniform4f(Location(uniform), value.x, value.y, value.z, value.w);
}

void GlProgram::Set(std::string_view uniform, const engine::Mat4& value) {
  // glm stores matrices column by column as GL expects, hence no transpose.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace backends
