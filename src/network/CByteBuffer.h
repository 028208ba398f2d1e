#pragma once
// A growable byte queue: bytes are appended at the back and taken from the
// front. Storage grows by doubling and reuses the space in front of the read
// position before it grows.
#include <cstdint>
#include <cstring>
#include <vector>

class CByteBuffer {
public:
    CByteBuffer() = default;
    explicit CByteBuffer(int32_t capacity) { Reset(capacity); }

    // Empties the queue (both positions 0) with storage of `capacity` bytes.
    void Reset(int32_t capacity);
    // False, storing nothing, only when the queue would pass 2 GB.
    bool Append(int32_t length, const uint8_t* bytes);
    // Room for `length` more bytes at the back, to be filled in place and
    // then kept with Commit; null, changing nothing, past 2 GB.
    uint8_t* Reserve(int32_t length);
    // Keeps `length` bytes written into the room Reserve gave.
    void Commit(int32_t length);
    // Copy out (and take) the first `length` stored bytes; false, copying
    // nothing, when fewer are stored.
    // Inline: the framing calls these once or twice per received packet.
    bool Read(int32_t length, uint8_t* destination) {
        if (!Peek(length, destination)) return false;
        readPos_ += length;
        return true;
    }
    bool Peek(int32_t length, uint8_t* destination) const {
        if (length < 0 || length > Size()) return false;
        if (length > 0) std::memcpy(destination, storage_.data() + readPos_, static_cast<size_t>(length));
        return true;
    }
    bool Skip(int32_t length) {
        if (length < 0 || length > Size()) return false;
        readPos_ += length;
        return true;
    }
    int32_t Size() const { return writePos_ - readPos_; }

    // The stored bytes; null while the storage is empty.
    const uint8_t* GetData() const { return storage_.empty() ? nullptr : storage_.data() + readPos_; }
    int32_t GetCapacity() const { return static_cast<int32_t>(storage_.size()); }

private:
    std::vector<uint8_t> storage_;
    int32_t readPos_ = 0;
    int32_t writePos_ = 0;
};
