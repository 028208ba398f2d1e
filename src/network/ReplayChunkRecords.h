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
#include <string_view>
#include <type_traits>
#include <vector>

namespace tal {

inline constexpr size_t kChunkRecordHeader = 6;

struct ChunkRecord {
    uint16_t key = 0;
    std::span<const uint8_t> value;
};

// Fills bytes already made room for with records: a writer that knows the
// size of what it writes takes the room once and fills it through this,
// without a check or a length update per field.
class ChunkRecordCursor {
public:
    explicit ChunkRecordCursor(uint8_t* at) : at_(at) {}

    void Empty(uint16_t key) { Header(key, 0); }
    void U8(uint16_t key, uint8_t value) { Word(key, value, 1); }
    void I16(uint16_t key, int16_t value) { Word(key, static_cast<uint16_t>(value), 2); }
    void U16(uint16_t key, uint16_t value) { Word(key, value, 2); }
    void I32(uint16_t key, int32_t value) { Word(key, static_cast<uint32_t>(value), 4); }
    void U32(uint16_t key, uint32_t value) { Word(key, value, 4); }
    void I64(uint16_t key, int64_t value) { Word(key, static_cast<uint64_t>(value), 8); }
    void Bytes(uint16_t key, std::span<const uint8_t> value) {
        Header(key, static_cast<uint32_t>(value.size()));
        Raw(value);
    }
    void Text(uint16_t key, std::string_view text) {
        Bytes(key, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    void Header(uint16_t key, uint32_t length) {
        Put(key, 2);
        Put(length, 4);
    }
    void Raw(std::span<const uint8_t> bytes) {
        if (!bytes.empty()) at_ = std::copy(bytes.begin(), bytes.end(), at_);
    }
    void RawI32(int32_t value) { Put(static_cast<uint32_t>(value), 4); }
    // The next n bytes, for a writer that lays out a fixed layout itself.
    uint8_t* Claim(size_t n) {
        uint8_t* at = at_;
        at_ += n;
        return at;
    }

    const uint8_t* At() const { return at_; }

private:
    void Word(uint16_t key, uint64_t value, size_t width) {
        Header(key, static_cast<uint32_t>(width));
        Put(value, width);
    }
    // Little-endian, whatever the host.
    void Put(uint64_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) at_[i] = static_cast<uint8_t>(value >> (8 * i));
        at_ += width;
    }

    uint8_t* at_;
};

inline constexpr size_t RecordBytes(size_t valueBytes) { return kChunkRecordHeader + valueBytes; }

class ChunkRecordWriter {
public:
    void Empty(uint16_t key) { Place(RecordBytes(0)).Empty(key); }
    void U8(uint16_t key, uint8_t value) { Place(RecordBytes(1)).U8(key, value); }
    void I16(uint16_t key, int16_t value) { Place(RecordBytes(2)).I16(key, value); }
    void U16(uint16_t key, uint16_t value) { Place(RecordBytes(2)).U16(key, value); }
    void I32(uint16_t key, int32_t value) { Place(RecordBytes(4)).I32(key, value); }
    void U32(uint16_t key, uint32_t value) { Place(RecordBytes(4)).U32(key, value); }
    void I64(uint16_t key, int64_t value) { Place(RecordBytes(8)).I64(key, value); }
    void Bytes(uint16_t key, std::span<const uint8_t> value) { Place(RecordBytes(value.size())).Bytes(key, value); }
    void Text(uint16_t key, std::string_view text) { Place(RecordBytes(text.size())).Text(key, text); }
    // The header of a value that the caller appends itself (a nested list).
    void Header(uint16_t key, uint32_t length) { Place(kChunkRecordHeader).Header(key, length); }
    void Raw(std::span<const uint8_t> bytes) { Place(bytes.size()).Raw(bytes); }
    void RawI32(int32_t value) { Place(4).RawI32(value); }
    // Room for the next n bytes, which the caller fills whole.
    ChunkRecordCursor Place(size_t n) { return ChunkRecordCursor(Room(n)); }
    // Patches the length of the header written at an earlier position.
    void PatchLength(size_t headerPosition, uint32_t length) {
        for (size_t i = 0; i < 4; ++i) buffer_[headerPosition + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
    }

    size_t Size() const { return size_; }
    void Reserve(size_t n) { buffer_.reserve(n); }
    std::vector<uint8_t> Take() {
        buffer_.resize(size_);
        size_ = 0;
        return std::move(buffer_);
    }

private:
    // The next n bytes of the buffer: the records are small and many, so
    // appending must not cost a call each. The buffer's room grows by
    // doubling, its size (the bytes zeroed) by a few pages at a time, so
    // that the zeroing stays in the cache just before the bytes are written.
    uint8_t* Room(size_t n) {
        if (buffer_.size() - size_ < n) Grow(n);
        uint8_t* at = buffer_.data() + size_;
        size_ += n;
        return at;
    }
    void Grow(size_t n) {
        constexpr size_t kStep = 4096;
        if (buffer_.capacity() - size_ < n) buffer_.reserve(std::max(2 * buffer_.capacity(), size_ + n + 256));
        buffer_.resize(std::min(buffer_.capacity(), size_ + n + kStep));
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
// bufferSize - 1 bytes, up to the first zero. The view lets a reader assign
// into a string it already has.
std::string_view BoundedTextView(std::span<const uint8_t> value, size_t bufferSize);
inline std::string BoundedText(std::span<const uint8_t> value, size_t bufferSize) {
    return std::string(BoundedTextView(value, bufferSize));
}

}  // namespace tal
