#pragma once

#include <GLES3/gl3.h>

namespace engine {

// A linked GLSL ES program; owns the GL object. Throws RenderError with the compiler's log.
class GlProgram {
  public:
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    // -1 for a uniform the compiler dropped; GL ignores writes to -1.
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace engine
