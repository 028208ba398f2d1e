#pragma once
// Little-endian reader over a byte range. Reading past the end sets a failed
// state (and yields zeros) instead of touching memory outside the range; the
// caller checks Ok() once at the end of a record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tal {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    const uint8_t* Data() const { return data_; }

    bool Has(size_t n) const { return ok_ && n <= size_ - pos_; }
    // Whether count records of recordSize bytes each fit in what is left; a
    // negative count never does. Readers check counts from files with it
    // before they allocate.
    bool Fits(int64_t count, uint64_t recordSize) const {
        return ok_ && count >= 0 && (recordSize == 0 || static_cast<uint64_t>(count) <= Remaining() / recordSize);
    }

    bool Seek(size_t pos) {
        if (pos > size_) {
            ok_ = false;
            return false;
        }
        pos_ = pos;
        return true;
    }
    bool Skip(size_t n) {
        if (!Has(n)) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
    uint64_t U64() { return Unsigned(8); }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int64_t I64() { return static_cast<int64_t>(U64()); }
    float F32() {
        uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    double F64() {
        uint64_t bits = U64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // Copies n bytes; on failure the destination is zero-filled.
    bool Bytes(void* dst, size_t n) {
        if (!Has(n)) {
            ok_ = false;
            std::memset(dst, 0, n);
            return false;
        }
        std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    // Pointer to the next n bytes (null on failure); the position advances.
    const uint8_t* Take(size_t n) {
        if (!Has(n)) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    // A fixed-size text field: n bytes, cut at the first zero byte.
    std::string FixedString(size_t n) {
        const uint8_t* p = Take(n);
        if (!p) return {};
        size_t len = 0;
        while (len < n && p[len] != 0) ++len;
        return std::string(reinterpret_cast<const char*>(p), len);
    }
    // A zero-terminated text; fails when no terminator lies within maxLength bytes.
    std::string ZString(size_t maxLength = SIZE_MAX) {
        if (!ok_) return {};
        const uint8_t* start = data_ + pos_;
        size_t limit = Remaining() < maxLength ? Remaining() : maxLength;
        const void* end = std::memchr(start, 0, limit);
        if (!end) {
            ok_ = false;
            return {};
        }
        size_t len = static_cast<size_t>(static_cast<const uint8_t*>(end) - start);
        pos_ += len + 1;
        return std::string(reinterpret_cast<const char*>(start), len);
    }

private:
    uint64_t Unsigned(size_t n) {
        if (!Has(n)) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace tal
