#pragma once
// The keyed records of a replay file's state chunks: each record is a 16-bit
// key, the 32-bit length of its value and the value. A chunk holds one key
// group: a begin record (key N, no value), value records, an end record
// (key N + 1). Lists nest further groups of the same form inside a value.
// Replay files are shared between players, so a reader checks the whole
// group against the bytes before it hands out any record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace tal {

inline constexpr size_t kChunkRecordHeader = 6;

struct ChunkRecord {
    uint16_t key = 0;
    std::span<const uint8_t> value;
};

class ChunkRecordWriter {
public:
    void Empty(uint16_t key) { Header(key, 0); }
    void U8(uint16_t key, uint8_t value) { Word(key, value, 1); }
    void I16(uint16_t key, int16_t value) { Word(key, static_cast<uint16_t>(value), 2); }
    void U16(uint16_t key, uint16_t value) { Word(key, value, 2); }
    void I32(uint16_t key, int32_t value) { Word(key, static_cast<uint32_t>(value), 4); }
    void U32(uint16_t key, uint32_t value) { Word(key, value, 4); }
    void I64(uint16_t key, int64_t value) { Word(key, static_cast<uint64_t>(value), 8); }
    void Bytes(uint16_t key, std::span<const uint8_t> value);
    void Text(uint16_t key, const std::string& text) {
        Bytes(key, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    // The header of a value that the caller appends itself (a nested list).
    void Header(uint16_t key, uint32_t length) { Word(key, 0, 0, length); }
    void Raw(std::span<const uint8_t> bytes);
    void RawI32(int32_t value) { Word(0, static_cast<uint32_t>(value), 4, 0, false); }
    // Patches the length of the header written at an earlier position.
    void PatchLength(size_t headerPosition, uint32_t length) {
        for (size_t i = 0; i < 4; ++i) buffer_[headerPosition + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
    }

    size_t Size() const { return size_; }
    void Reserve(size_t n) {
        if (buffer_.size() < n) buffer_.resize(n);
    }
    std::vector<uint8_t> Take() {
        buffer_.resize(size_);
        size_ = 0;
        return std::move(buffer_);
    }

private:
    // A header and a little-endian value of width bytes, appended at once.
    void Word(uint16_t key, uint64_t value, size_t width) { Word(key, value, width, static_cast<uint32_t>(width)); }
    void Word(uint16_t key, uint64_t value, size_t width, uint32_t length, bool header = true) {
        uint8_t* b = Room(header ? kChunkRecordHeader + width : width);
        if (header) {
            b[0] = static_cast<uint8_t>(key);
            b[1] = static_cast<uint8_t>(key >> 8);
            for (size_t i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(length >> (8 * i));
            b += kChunkRecordHeader;
        }
        for (size_t i = 0; i < width; ++i) b[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    // The next n bytes of the buffer, which grows by doubling: the records
    // are small and many, so appending must not cost a call each.
    uint8_t* Room(size_t n) {
        if (buffer_.size() - size_ < n) buffer_.resize(std::max(2 * buffer_.size(), size_ + n + 256));
        uint8_t* at = buffer_.data() + size_;
        size_ += n;
        return at;
    }

    std::vector<uint8_t> buffer_;
    size_t size_ = 0;
};

// Walks one key group. The begin record's own length is not read (it is
// always empty); records after the end record are not looked at.
class ChunkGroupReader {
public:
    ChunkGroupReader(std::span<const uint8_t> bytes, uint16_t beginKey);

    // False when the bytes are empty, do not begin with the begin key, or a
    // record's header or value runs past the end: such a group is refused
    // whole, no record of it is handed out.
    bool Valid() const { return valid_; }
    // The next value record; false after the end record or the last record.
    bool Next(ChunkRecord& out);
    // The offset just after the end record, or the end of the bytes when the
    // group has none; -1 for a refused group.
    int Result() const { return result_; }

private:
    std::span<const uint8_t> bytes_;
    uint16_t endKey_ = 0;
    size_t position_ = kChunkRecordHeader;
    int result_ = -1;
    bool valid_ = false;
};

// Splits a list value into its nested groups, in order, each begin to end.
// A group that does not begin with the begin key ends the list (it and what
// follows are left out); false when a group is damaged: its header or one
// of its values runs past the list's value, or fewer bytes than a header
// are left.
bool SplitNestedGroups(std::span<const uint8_t> value, uint16_t beginKey,
                       std::vector<std::span<const uint8_t>>& groups);

// Copies a record's value over the low bytes of an integer field, as the
// field lies in little-endian memory: a shorter value replaces only the low
// bytes, a longer one is cut to the field.
uint64_t OverlayLowBytes(uint64_t field, std::span<const uint8_t> value);

template <typename T>
void OverlayInteger(T& field, std::span<const uint8_t> value) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    if (value.size() < sizeof(T)) {
        field = static_cast<T>(static_cast<U>(OverlayLowBytes(static_cast<U>(field), value)));
        return;
    }
    U bits = 0;  // the usual case: the whole field
    for (size_t i = 0; i < sizeof(T); ++i) bits = static_cast<U>(bits | static_cast<U>(U{value[i]} << (8 * i)));
    field = static_cast<T>(bits);
}

// The same for a byte field: at most the field's width is copied.
void OverlayBytes(std::span<uint8_t> field, std::span<const uint8_t> value);

// A text value read through a zeroed buffer of bufferSize bytes: at most
// bufferSize - 1 bytes, up to the first zero.
std::string BoundedText(std::span<const uint8_t> value, size_t bufferSize);

}  // namespace tal
