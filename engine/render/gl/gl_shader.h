#pragma once
// Internal to the renderer: a linked GLSL program with its uniform locations
// looked up once.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine::gl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with `error` naming the stage and the log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string* error);
  void Use() const { glUseProgram(program_); }
  GLint Loc(const char* uniform);
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
