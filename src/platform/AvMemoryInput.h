#pragma once
// Bytes in memory as the input of libavformat's custom I/O.
#include <cstddef>
#include <cstdint>

namespace tal::platform {

struct AvMemoryInput {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// The read and seek callbacks of avio_alloc_context; opaque is an AvMemoryInput.
int AvReadMemory(void* opaque, uint8_t* buffer, int length);
int64_t AvSeekMemory(void* opaque, int64_t offset, int whence);

}  // namespace tal::platform
