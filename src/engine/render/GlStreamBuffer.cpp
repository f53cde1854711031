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
    // Small pieces: a threaded GL driver queues writes this size but makes the caller wait
    // for all queued work before a larger one (Mesa with glthread: 2 ms instead of 0.3 ms).
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < bytes; at += kPiece) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at),
                        static_cast<GLsizeiptr>(std::min(kPiece, bytes - at)), bytesIn + at);
    }
    lastBuffer_ = buffers_[turn];
    return lastBuffer_;
}

}  // namespace engine
