#pragma once
// Little-endian writer into a growing byte vector.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tal {

class ByteWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }
    size_t Size() const { return bytes_.size(); }

    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) { Unsigned(v, 2); }
    void U32(uint32_t v) { Unsigned(v, 4); }
    void U64(uint64_t v) { Unsigned(v, 8); }
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        U32(bits);
    }
    // Raw and Zeros stay calls: inlined after a few pushes, GCC 12 takes the
    // vector's growth for a write past a zero-sized region (-Wstringop-overflow,
    // -Warray-bounds).
    [[gnu::noinline]] void Raw(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    void Raw(const std::string& s) { Raw(s.data(), s.size()); }
    [[gnu::noinline]] void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // Text followed by a zero byte.
    void ZString(const std::string& s) {
        Raw(s);
        U8(0);
    }
    // Text in a field of n bytes, cut or zero-padded.
    void FixedString(const std::string& s, size_t n) {
        size_t len = s.size() < n ? s.size() : n;
        Raw(s.data(), len);
        Zeros(n - len);
    }
    // Overwrites 4 bytes at an earlier position.
    void PatchU32(size_t pos, uint32_t v) {
        for (size_t i = 0; i < 4; ++i) bytes_[pos + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // A packet of variable length: its whole length into the 16 bits after the id.
    std::vector<uint8_t> Framed() {
        if (bytes_.size() >= 4) {
            bytes_[2] = static_cast<uint8_t>(bytes_.size());
            bytes_[3] = static_cast<uint8_t>(bytes_.size() >> 8);
        }
        return bytes_;
    }

private:
    void Unsigned(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::vector<uint8_t> bytes_;
};

}  // namespace tal
