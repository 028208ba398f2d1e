#include "network/ReplayChunkRecords.h"

#include "foundation/ByteReader.h"

#include <algorithm>
#include <climits>

namespace tal {

void ChunkRecordWriter::Bytes(uint16_t key, std::span<const uint8_t> value) {
    Header(key, static_cast<uint32_t>(value.size()));
    Raw(value);
}

void ChunkRecordWriter::Text(uint16_t key, const std::string& text) {
    Header(key, static_cast<uint32_t>(text.size()));
    out_.Raw(text);
}

ChunkGroupReader::ChunkGroupReader(std::span<const uint8_t> bytes, uint16_t beginKey)
    : bytes_(bytes), endKey_(static_cast<uint16_t>(beginKey + 1)) {
    // Offsets are answered as ints.
    if (bytes.size() < kChunkRecordHeader || bytes.size() > static_cast<size_t>(INT_MAX)) return;
    ByteReader in(bytes.data(), bytes.size());
    if (in.U16() != beginKey) return;
    in.Seek(kChunkRecordHeader);
    while (in.Remaining() > 0) {
        if (!in.Has(kChunkRecordHeader)) return;
        const uint16_t key = in.U16();
        const uint32_t length = in.U32();
        if (key == endKey_) break;
        if (!in.Skip(length)) return;
    }
    result_ = static_cast<int>(in.Position());
    valid_ = true;
}

bool ChunkGroupReader::Next(ChunkRecord& out) {
    if (!valid_ || position_ >= static_cast<size_t>(result_)) return false;
    ByteReader in(bytes_.data(), bytes_.size());
    in.Seek(position_);
    const uint16_t key = in.U16();
    const uint32_t length = in.U32();
    if (key == endKey_) return false;
    out.key = key;
    out.value = bytes_.subspan(in.Position(), length);
    position_ = in.Position() + length;
    return true;
}

bool SplitNestedGroups(std::span<const uint8_t> value, uint16_t beginKey,
                       std::vector<std::span<const uint8_t>>& groups) {
    groups.clear();
    while (!value.empty()) {
        if (value.size() < kChunkRecordHeader) return false;
        if ((value[0] | value[1] << 8) != beginKey) break;
        const ChunkGroupReader group(value, beginKey);
        if (!group.Valid()) return false;
        // A group is at least its begin record long, so the walk moves on.
        const size_t used = static_cast<size_t>(group.Result());
        groups.push_back(value.first(used));
        value = value.subspan(used);
    }
    return true;
}

void OverlayBytes(std::span<uint8_t> field, std::span<const uint8_t> value) {
    std::copy_n(value.begin(), std::min(field.size(), value.size()), field.begin());
}

std::string BoundedText(std::span<const uint8_t> value, size_t bufferSize) {
    if (bufferSize == 0) return {};
    const auto limit = value.begin() + static_cast<std::ptrdiff_t>(std::min(value.size(), bufferSize - 1));
    return std::string(value.begin(), std::find(value.begin(), limit, uint8_t{0}));
}

}  // namespace tal
