/*
 * Manages the storage behind the byte queue, whose content lies between readPos_ and writePos_.
 * Append goes through Reserve, which makes room by moving or growing the content, so a pointer
 * obtained earlier may no longer hold after it.
 */
#include "network/CByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

void CByteBuffer::Reset(int32_t capacity) {
    readPos_ = 0;
    writePos_ = 0;
    storage_.assign(capacity > 0 ? static_cast<size_t>(capacity) : 0, 0);
    storage_.shrink_to_fit();
}

uint8_t* CByteBuffer::Reserve(int32_t length) {
    if (length < 0) return nullptr;
    const int64_t stored = Size();
    const int64_t needed = stored + length;
    if (needed > std::numeric_limits<int32_t>::max()) return nullptr;
    // The tail is too short, but moving the content forward may do. With capacity 10, positions 6
    // and 9 and 4 bytes wanted, 3 + 4 fits: the 3 bytes move to the front and nothing is
    // allocated.
    if (static_cast<int64_t>(writePos_) + length > GetCapacity()) {
        if (needed > GetCapacity()) {
            // One doubling may not be enough for a large packet.
            int64_t capacity = std::max<int64_t>(GetCapacity(), 1);
            while (capacity < needed) capacity *= 2;
            capacity = std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max());
            storage_.resize(static_cast<size_t>(capacity));
        }
        // The old and new ranges can overlap, hence memmove.
        if (readPos_ > 0 && stored > 0) std::memmove(storage_.data(), storage_.data() + readPos_, static_cast<size_t>(stored));
        readPos_ = 0;
        writePos_ = static_cast<int32_t>(stored);
    }
    return storage_.data() + writePos_;
}

void CByteBuffer::Commit(int32_t length) {
    if (length > 0) writePos_ += std::min(length, GetCapacity() - writePos_);
}

bool CByteBuffer::Append(int32_t length, const uint8_t* bytes) {
    if (length <= 0 || !bytes) return true;
    uint8_t* space = Reserve(length);
    if (!space) return false;
    std::memcpy(space, bytes, static_cast<size_t>(length));
    writePos_ += length;
    return true;
}
