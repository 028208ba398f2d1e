#pragma once
// The connection's byte queue. Least seam for the network layer: only what
// the connection's construction and Send need so far.
#include <cstdint>
#include <vector>

class CByteBuffer {
public:
    CByteBuffer() = default;
    // Capacity zero bytes, both positions 0.
    explicit CByteBuffer(int32_t capacity) { Init(capacity); }

    void Init(int32_t capacity);
    // Appends a copy; the storage grows rather than drop bytes.
    void Write(const uint8_t* bytes, int32_t length);
    void Release();

    // Null for an empty storage.
    const uint8_t* GetData() const { return storage_.empty() ? nullptr : storage_.data() + readPos_; }
    int32_t GetSize() const { return writePos_ - readPos_; }
    int32_t GetCapacity() const { return static_cast<int32_t>(storage_.size()); }

private:
    std::vector<uint8_t> storage_;
    int32_t readPos_ = 0;
    int32_t writePos_ = 0;
};
