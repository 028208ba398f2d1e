#pragma once
// A GL buffer that vertices and indices handed over per draw are appended
// to. When it is full its storage is dropped for a fresh one, so a draw
// never waits for the GPU to finish with earlier data.
#include "platform/GlCommon.h"

#include <cstddef>

namespace tal::platform::gpu {

class GlStreamBuffer {
public:
    GlStreamBuffer() = default;
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // target: GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER (bound in the
    // current vertex array).
    void Init(GLenum target, size_t capacity);
    // Copies size bytes at an offset that is a multiple of align (the buffer
    // is left bound) and returns that offset.
    size_t Append(const void* data, size_t size, size_t align);
    GLuint Id() const { return id_; }

private:
    GLenum target_ = GL_ARRAY_BUFFER;
    GLuint id_ = 0;
    size_t capacity_ = 0;
    size_t used_ = 0;
};

}  // namespace tal::platform::gpu
