#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>

namespace engine {

// Vertex data rewritten every frame. Storage grows and is then reused, and a few buffers are
// taken in turn, so that a write neither reallocates nor waits for draws still reading the
// previous frame's data.
class GlStreamBuffer {
  public:
    GlStreamBuffer();
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Copies the bytes into the next buffer and leaves it bound to GL_ARRAY_BUFFER.
    GLuint upload(const void* data, std::size_t bytes);

  private:
    static constexpr std::size_t kTurns = 3;
    std::array<GLuint, kTurns> buffers_{};
    std::array<std::size_t, kTurns> capacity_{};
    std::size_t next_ = 0;
};

}  // namespace engine
