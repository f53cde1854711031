#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// Vertex data rewritten every frame. Storage grows and is then reused, and a few buffers are
// taken in turn, so that a write neither reallocates nor waits for draws still reading the
// previous frame's data; the bytes are written into the buffer through a mapping. Data that is
// the same as last time is not sent again: the buffer that holds it is bound once more.
class GlStreamBuffer {
  public:
    GlStreamBuffer();
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Copies the bytes into the next buffer, unless they are those of the last upload, and
    // leaves the buffer holding them bound to GL_ARRAY_BUFFER.
    GLuint upload(const void* data, std::size_t bytes);
    // Uploads that found their bytes already there.
    long kept() const { return kept_; }

  private:
    static constexpr std::size_t kTurns = 3;
    std::array<GLuint, kTurns> buffers_{};
    std::array<std::size_t, kTurns> capacity_{};
    std::size_t next_ = 0;
    std::vector<unsigned char> last_;  // the bytes of the last upload
    GLuint lastBuffer_ = 0;
    long kept_ = 0;
};

}  // namespace engine
