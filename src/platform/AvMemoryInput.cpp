/*
 * Lets libavformat read and seek in a block of memory; both callbacks share the position in the
 * AvMemoryInput.
 */
#include "platform/AvMemoryInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tal::platform {

int AvReadMemory(void* opaque, uint8_t* buffer, int length) {
    auto* in = static_cast<AvMemoryInput*>(opaque);
    // The seek keeps position within size, so the subtraction cannot wrap.
    const size_t n = std::min(static_cast<size_t>(length), in->size - in->position);
    // The end is told by this code, not by a count of 0.
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buffer, in->data + in->position, n);
    in->position += n;
    return static_cast<int>(n);
}

int64_t AvSeekMemory(void* opaque, int64_t offset, int whence) {
    auto* in = static_cast<AvMemoryInput*>(opaque);
    // A question for the total length; the position stays.
    if (whence & AVSEEK_SIZE) return static_cast<int64_t>(in->size);
    int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: target += static_cast<int64_t>(in->position); break;
        case SEEK_END: target += static_cast<int64_t>(in->size); break;
        default: return -1;
    }
    // A target equal to size is allowed: the next read then reports the end.
    if (target < 0 || static_cast<uint64_t>(target) > in->size) return -1;
    in->position = static_cast<size_t>(target);
    return target;
}

}  // namespace tal::platform
