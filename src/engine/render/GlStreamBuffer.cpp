#include "engine/render/GlStreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlStreamBuffer::GlStreamBuffer() {
    glGenBuffers(static_cast<GLsizei>(kTurns), buffers_.data());
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(static_cast<GLsizei>(kTurns), buffers_.data());
}

GLuint GlStreamBuffer::upload(const void* data, std::size_t bytes) {
    const auto* bytesIn = static_cast<const unsigned char*>(data);
    if (lastBuffer_ != 0 && bytes == last_.size() &&
        (bytes == 0 || std::memcmp(bytesIn, last_.data(), bytes) == 0)) {
        glBindBuffer(GL_ARRAY_BUFFER, lastBuffer_);
        ++kept_;
        return lastBuffer_;
    }
    last_.assign(bytesIn, bytesIn + bytes);
    const std::size_t turn = next_;
    next_ = (next_ + 1) % kTurns;
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[turn]);
    if (bytes > capacity_[turn]) {
        capacity_[turn] = std::max(bytes, capacity_[turn] * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_[turn]), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes == 0) {
        lastBuffer_ = buffers_[turn];
        return lastBuffer_;
    }
    // Written through a mapping, not handed over as a copy: a threaded driver (Mesa's GL thread)
    // carries a copy through its command queue, which a frame's few tens of kilobytes filled,
    // and the caller then waited for the driver's thread in about one frame in six.
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (mapped) {
        std::memcpy(mapped, bytesIn, bytes);
        // The storage was lost meanwhile (a context reset): written again next time.
        if (glUnmapBuffer(GL_ARRAY_BUFFER) == GL_FALSE) last_.clear();
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), bytesIn);
    }
    lastBuffer_ = buffers_[turn];
    return lastBuffer_;
}

}  // namespace engine
