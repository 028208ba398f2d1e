#include "platform/GlStreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace tal::platform::gpu {
namespace {

constexpr GLbitfield kLastingMap = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
// Far longer than any frame; a driver that never signals costs a torn
// picture, not a hung program.
constexpr GLuint64 kWaitNanoseconds = 5'000'000'000ull;

}  // namespace

GlStreamBuffer::~GlStreamBuffer() { Release(); }

void GlStreamBuffer::Init(GLenum target, size_t capacity, bool persistent) {
    target_ = target;
    persistent_ = persistent;
    Create(std::max<size_t>(capacity, kSegments));
}

void GlStreamBuffer::Create(size_t capacity) {
    capacity_ = capacity;
    used_ = 0;
    openFirst_ = 0;
    current_ = -1;
    glGenBuffers(1, &id_);
    glBindBuffer(target_, id_);
    if (!persistent_) {
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        return;
    }
    glBufferStorage(target_, static_cast<GLsizeiptr>(capacity_), nullptr, kLastingMap);
    mapped_ = static_cast<uint8_t*>(glMapBufferRange(target_, 0, static_cast<GLsizeiptr>(capacity_), kLastingMap));
    // A driver that offers the storage but will not map it still streams.
    if (!mapped_) {
        glDeleteBuffers(1, &id_);
        persistent_ = false;
        Create(capacity);
    }
}

void GlStreamBuffer::Release() {
    for (GLsync& fence : fences_) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
    // Deleting the buffer ends its mapping; draws still reading it keep its
    // storage until they are done.
    if (id_) glDeleteBuffers(1, &id_);
    id_ = 0;
    mapped_ = nullptr;
}

void GlStreamBuffer::Fence(int first, int last) {
    for (int s = first; s <= last; ++s) {
        if (fences_[s]) glDeleteSync(fences_[s]);
        fences_[s] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
}

void GlStreamBuffer::Wait(int first, int last) {
    for (int s = first; s <= last; ++s) {
        if (!fences_[s]) continue;
        glClientWaitSync(fences_[s], GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        glDeleteSync(fences_[s]);
        fences_[s] = nullptr;
    }
}

size_t GlStreamBuffer::Append(const void* data, size_t size, size_t align) {
    size_t offset = (used_ + align - 1) / align * align;
    if (!mapped_) {
        glBindBuffer(target_, id_);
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

    if (size == 0) return offset;
    if (offset + size > capacity_) {
        if (size > capacity_) {
            // Larger than the whole ring: a new one, the old one left to the
            // draws that still read it.
            size_t grown = capacity_;
            while (grown < size) grown *= 2;
            Release();
            Create(grown);
        } else if (current_ >= 0) {
            Fence(openFirst_, current_);
        }
        offset = 0;
        current_ = -1;
    }
    const int first = SegmentOf(offset), last = SegmentOf(offset + size - 1);
    if (current_ < 0) {
        openFirst_ = first;
    } else if (first > openFirst_) {
        Fence(openFirst_, std::min(first - 1, current_));
        openFirst_ = first;
    }
    if (last > current_) Wait(std::max(current_ + 1, first), last);
    current_ = std::max(current_, last);
    std::memcpy(mapped_ + offset, data, size);
    used_ = offset + size;
    return offset;
}

}  // namespace tal::platform::gpu
