#include "platform/GlStreamBuffer.h"

#include <cstring>

namespace tal::platform::gpu {

GlStreamBuffer::~GlStreamBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void GlStreamBuffer::Init(GLenum target, size_t capacity) {
    target_ = target;
    capacity_ = capacity;
    glGenBuffers(1, &id_);
    glBindBuffer(target_, id_);
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

size_t GlStreamBuffer::Append(const void* data, size_t size, size_t align) {
    glBindBuffer(target_, id_);
    size_t offset = (used_ + align - 1) / align * align;
    if (offset + size > capacity_) {
        while (capacity_ < size) capacity_ *= 2;
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    // The range was never written since the storage was last dropped, so
    // there is nothing to invalidate; asking for it anyway makes Mesa's
    // software driver stage every map in a copy of its own, which cost the
    // world map four fifths of its frame.
    void* p = glMapBufferRange(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                               GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (p) {
        std::memcpy(p, data, size);
        glUnmapBuffer(target_);
    } else {
        glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    }
    used_ = offset + size;
    return offset;
}

}  // namespace tal::platform::gpu
