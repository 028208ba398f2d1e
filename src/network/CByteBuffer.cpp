#include "network/CByteBuffer.h"

#include <algorithm>

void CByteBuffer::Init(int32_t capacity) {
    readPos_ = 0;
    writePos_ = 0;
    storage_.assign(capacity > 0 ? static_cast<size_t>(capacity) : 0, 0);
}

void CByteBuffer::Write(const uint8_t* bytes, int32_t length) {
    if (!bytes || length <= 0) return;
    size_t end = static_cast<size_t>(writePos_) + static_cast<size_t>(length);
    if (end > storage_.size()) storage_.resize(std::max(end, storage_.size() * 2));
    std::copy_n(bytes, length, storage_.begin() + writePos_);
    writePos_ = static_cast<int32_t>(end);
}

void CByteBuffer::Release() {
    storage_.clear();
    storage_.shrink_to_fit();
    readPos_ = 0;
    writePos_ = 0;
}
