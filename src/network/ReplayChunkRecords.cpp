/*
 * Walks groups of keyed, length-prefixed records in place and lays record values over fields.
 * ChunkGroupReader checks a whole group in its constructor, and Next then steps over the same
 * bytes without checking again, so both walks must agree on the record layout. SplitNestedGroups
 * uses the reader to find where each nested group ends. The spans and views handed out point into
 * the caller's bytes, which must outlive them.
 */
#include "network/ReplayChunkRecords.h"

#include <algorithm>
#include <climits>

namespace tal {

namespace {

uint16_t KeyAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t LengthAt(const uint8_t* p) {
    return static_cast<uint32_t>(p[2]) | static_cast<uint32_t>(p[3]) << 8 | static_cast<uint32_t>(p[4]) << 16 |
           static_cast<uint32_t>(p[5]) << 24;
}

}  // namespace

ChunkGroupReader::ChunkGroupReader(std::span<const uint8_t> bytes, uint16_t beginKey)
    : bytes_(bytes), endKey_(static_cast<uint16_t>(beginKey + 1)) {
    // Offsets are answered as ints.
    const size_t size = bytes.size();
    if (size < kChunkRecordHeader || size > static_cast<size_t>(INT_MAX)) return;
    const uint8_t* data = bytes.data();
    if (KeyAt(data) != beginKey) return;
    // Every header and value is checked against what is left before the
    // walk steps over it.
    size_t at = kChunkRecordHeader;
    while (at < size) {
        if (size - at < kChunkRecordHeader) return;
        const uint16_t key = KeyAt(data + at);
        const uint32_t length = LengthAt(data + at);
        at += kChunkRecordHeader;
        // The end record's length is ignored, so the group ends right after its six-byte header.
        if (key == endKey_) break;
        // Compared with what is left, not added to the position, so a huge length cannot wrap
        // around.
        if (length > size - at) return;
        at += length;
    }
    // Begin record 6, a record with a 4-byte value 10, end record 6: the result is 22.
    result_ = static_cast<int>(at);
    valid_ = true;
}

bool ChunkGroupReader::Next(ChunkRecord& out) {
    // The constructor checked every record up to result_.
    if (!valid_ || position_ >= static_cast<size_t>(result_)) return false;
    const uint8_t* header = bytes_.data() + position_;
    const uint16_t key = KeyAt(header);
    // The position stays on the end record, so further calls answer false too.
    if (key == endKey_) return false;
    const uint32_t length = LengthAt(header);
    out.key = key;
    out.value = bytes_.subspan(position_ + kChunkRecordHeader, length);
    position_ += kChunkRecordHeader + length;
    return true;
}

bool SplitNestedGroups(std::span<const uint8_t> value, uint16_t beginKey,
                       std::vector<std::span<const uint8_t>>& groups) {
    groups.clear();
    while (!value.empty()) {
        if (value.size() < kChunkRecordHeader) return false;
        if (KeyAt(value.data()) != beginKey) break;
        // The reader gets all that is left, because a group's size is known only once its end
        // record is found; a group without one takes the whole rest.
        const ChunkGroupReader group(value, beginKey);
        if (!group.Valid()) return false;
        // A group is at least its begin record long, so the walk moves on.
        const size_t used = static_cast<size_t>(group.Result());
        groups.push_back(value.first(used));
        value = value.subspan(used);
    }
    return true;
}

uint64_t OverlayLowBytes(uint64_t field, std::span<const uint8_t> value) {
    // Each round clears byte i and sets it from the value: 0x11223344 with AA BB becomes
    // 0x1122BBAA.
    for (size_t i = 0; i < value.size() && i < 8; ++i)
        field = (field & ~(uint64_t{0xFF} << (8 * i))) | uint64_t{value[i]} << (8 * i);
    return field;
}

void OverlayBytes(std::span<uint8_t> field, std::span<const uint8_t> value) {
    std::copy_n(value.begin(), std::min(field.size(), value.size()), field.begin());
}

std::string_view BoundedTextView(std::span<const uint8_t> value, size_t bufferSize) {
    if (bufferSize == 0) return {};
    // One byte is kept for the closing zero: a buffer of 24 gives at most 23 characters.
    const size_t limit = std::min(value.size(), bufferSize - 1);
    const char* text = reinterpret_cast<const char*>(value.data());
    return {text, std::find(text, text + limit, '\0')};
}

}  // namespace tal
