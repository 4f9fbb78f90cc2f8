/*
 * Turns a pair of GLSL sources into a linked program and remembers its uniform locations. Build
 * compiles both stages through Compile, links them and, on failure, frees what it made and returns
 * false with the driver's log. Loc needs a successful Build first, since it asks the linked
 * program.
 */
#include "engine/render/gl/gl_shader.h"

#include <vector>

namespace engine::gl {
namespace {

GLuint Compile(GLenum stage, const char* source, const char* name, std::string* error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so log.data() is a terminated string even when the driver reports
    // no log.
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    if (error)
      *error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // The program keeps attached shaders alive, so this only marks them to go with it, whether or
  // not the link succeeded.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
    glGetProgramInfoLog(program_, len, nullptr, log.data());
    if (error) *error = std::string(name) + " program: " + log.data();
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

GLint ShaderProgram::Loc(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, uniform);
  // A name the program doesn't use is cached too, as -1, which glUniform calls silently ignore.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine::gl
