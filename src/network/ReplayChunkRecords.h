#pragma once
// The keyed records of a replay file's state chunks: each record is a 16-bit
// key, the 32-bit length of its value and the value. A chunk holds one key
// group: a begin record (key N, no value), value records, an end record
// (key N + 1). Lists nest further groups of the same form inside a value.
// Replay files are shared between players, so a reader checks the whole
// group against the bytes before it hands out any record.
#include "foundation/ByteWriter.h"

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
    void U8(uint16_t key, uint8_t value) {
        Header(key, 1);
        out_.U8(value);
    }
    void I16(uint16_t key, int16_t value) {
        Header(key, 2);
        out_.I16(value);
    }
    void U16(uint16_t key, uint16_t value) {
        Header(key, 2);
        out_.U16(value);
    }
    void I32(uint16_t key, int32_t value) {
        Header(key, 4);
        out_.I32(value);
    }
    void U32(uint16_t key, uint32_t value) {
        Header(key, 4);
        out_.U32(value);
    }
    void I64(uint16_t key, int64_t value) {
        Header(key, 8);
        out_.I64(value);
    }
    void Bytes(uint16_t key, std::span<const uint8_t> value);
    void Text(uint16_t key, const std::string& text);
    // The header of a value that the caller appends itself (a nested list).
    void Header(uint16_t key, uint32_t length) {
        out_.U16(key);
        out_.U32(length);
    }
    void Raw(std::span<const uint8_t> bytes) { out_.Raw(bytes.data(), bytes.size()); }
    void RawI32(int32_t value) { out_.I32(value); }
    // Patches the length of the header written at an earlier position.
    void PatchLength(size_t headerPosition, uint32_t length) { out_.PatchU32(headerPosition + 2, length); }

    size_t Size() const { return out_.Size(); }
    std::vector<uint8_t> Take() { return std::move(out_.Bytes()); }

private:
    ByteWriter out_;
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
template <typename T>
void OverlayInteger(T& field, std::span<const uint8_t> value) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    U bits = static_cast<U>(field);
    const size_t n = value.size() < sizeof(T) ? value.size() : sizeof(T);
    for (size_t i = 0; i < n; ++i) {
        bits = static_cast<U>(bits & static_cast<U>(~(U{0xFF} << (8 * i))));
        bits = static_cast<U>(bits | static_cast<U>(U{value[i]} << (8 * i)));
    }
    field = static_cast<T>(bits);
}

// The same for a byte field: at most the field's width is copied.
void OverlayBytes(std::span<uint8_t> field, std::span<const uint8_t> value);

// A text value read through a zeroed buffer of bufferSize bytes: at most
// bufferSize - 1 bytes, up to the first zero.
std::string BoundedText(std::span<const uint8_t> value, size_t bufferSize);

}  // namespace tal
