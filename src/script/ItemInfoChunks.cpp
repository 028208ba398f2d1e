// The tagged form of an item record: chunks of {16-bit tag, 32-bit length,
// value}, between a begin and an end chunk without value.
#include "network/ReplayChunkRecords.h"
#include "ui/controls/ItemInfo.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>

namespace {

enum : uint16_t {
    kTagBegin = 281,
    kTagEnd = 282,
    kTagType = 283,
    kTagLocation = 284,
    kTagIndex = 285,
    kTagWearState = 286,
    kTagCount = 287,
    kTagPrice = 288,
    kTagSecondPrice = 289,
    kTagCards = 290,
    kTagItemId = 291,
    kTagExtraText = 292,
    kTagIdentified = 293,
    kTagDamaged = 294,
    kTagRefine = 295,
    kTagBindWord = 296,
    kTagExpireTime = 297,
    kTagLookId = 298,
};

constexpr size_t kMaxExtraText = 259;

void Store(ItemInfo& item, uint16_t tag, std::span<const uint8_t> value) {
    using tal::OverlayInteger;
    switch (tag) {
    case kTagType: OverlayInteger(item.type, value); break;
    case kTagLocation: OverlayInteger(item.location, value); break;
    case kTagIndex: OverlayInteger(item.index, value); break;
    case kTagWearState: OverlayInteger(item.wearState, value); break;
    case kTagCount: OverlayInteger(item.count, value); break;
    case kTagPrice: OverlayInteger(item.price, value); break;
    case kTagSecondPrice: OverlayInteger(item.secondPrice, value); break;
    case kTagCards:
        for (size_t i = 0; i < ItemInfo::kCardSlots && value.size() > 4 * i; ++i)
            OverlayInteger(item.cards[i], value.subspan(4 * i));
        break;
    case kTagItemId: {
        int32_t id = 0;
        OverlayInteger(id, value);
        item.SetItemId(id);
        break;
    }
    case kTagExtraText: item.extraText.assign(tal::BoundedTextView(value, kMaxExtraText + 1)); break;
    case kTagIdentified: OverlayInteger(item.identified, value); break;
    case kTagDamaged: OverlayInteger(item.damaged, value); break;
    case kTagRefine: OverlayInteger(item.refine, value); break;
    case kTagBindWord: OverlayInteger(item.bindWord, value); break;
    case kTagExpireTime: OverlayInteger(item.expireTime, value); break;
    case kTagLookId: OverlayInteger(item.lookId, value); break;
    default: break;
    }
}

// The form the writer makes: every record in tag order at its own width, the
// text's length the only one that varies. Reading such a form needs no walk
// from record to record: each header is checked where it must lie.
struct UsualRecord {
    uint16_t tag;
    uint32_t width;
};
constexpr std::array<UsualRecord, 9> kBeforeText = {{
    {kTagType, 4},
    {kTagLocation, 4},
    {kTagIndex, 4},
    {kTagWearState, 4},
    {kTagCount, 4},
    {kTagPrice, 4},
    {kTagSecondPrice, 4},
    {kTagCards, 4 * ItemInfo::kCardSlots},
    {kTagItemId, 4},
}};
constexpr std::array<UsualRecord, 6> kAfterText = {{
    {kTagIdentified, 1},
    {kTagDamaged, 1},
    {kTagRefine, 4},
    {kTagBindWord, 2},
    {kTagExpireTime, 4},
    {kTagLookId, 4},
}};

template <size_t N>
constexpr size_t RecordsBytes(const std::array<UsualRecord, N>& records) {
    size_t n = 0;
    for (const UsualRecord& r : records) n += tal::RecordBytes(r.width);
    return n;
}
constexpr size_t kTextAt = tal::kChunkRecordHeader + RecordsBytes(kBeforeText);
// Everything but the text's own bytes, begin and end records included. The
// writer takes its room by this: the layout tests catch a writer that no
// longer fills it exactly.
constexpr size_t kUsualBytes = kTextAt + tal::kChunkRecordHeader + RecordsBytes(kAfterText) + tal::kChunkRecordHeader;

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32At(const uint8_t* p) { return static_cast<int32_t>(U32At(p)); }

// Nonzero when a header of the records laid one after another from p has
// another tag or length. No branch per record: the forms are many.
template <size_t N>
uint32_t HeaderMismatch(const uint8_t* p, const std::array<UsualRecord, N>& records) {
    uint32_t mismatch = 0;
#pragma GCC unroll 16
    for (const UsualRecord& r : records) {
        mismatch |= static_cast<uint32_t>(U16At(p) ^ r.tag) | (U32At(p + 2) ^ r.width);
        p += tal::RecordBytes(r.width);
    }
    return mismatch;
}

// The bytes of the form when they begin with one in the usual layout; 0
// otherwise (the general reader then decides). The begin and end records'
// lengths are not read, as the general reader does not read them.
size_t UsualFormBytes(std::span<const uint8_t> bytes) {
    const size_t size = bytes.size();
    if (size < kUsualBytes || size > static_cast<size_t>(INT_MAX)) return 0;
    const uint8_t* p = bytes.data();
    const uint32_t textBytes = U32At(p + kTextAt + 2);
    if (textBytes > size - kUsualBytes) return 0;
    const uint8_t* afterText = p + kTextAt + tal::RecordBytes(textBytes);
    const uint32_t tagsOff = static_cast<uint32_t>(U16At(p) ^ kTagBegin) |
                             static_cast<uint32_t>(U16At(p + kTextAt) ^ kTagExtraText) |
                             static_cast<uint32_t>(U16At(afterText + RecordsBytes(kAfterText)) ^ kTagEnd);
    const uint32_t recordsOff =
        HeaderMismatch(p + tal::kChunkRecordHeader, kBeforeText) | HeaderMismatch(afterText, kAfterText);
    return (tagsOff | recordsOff) ? 0 : kUsualBytes + textBytes;
}

// Reads a form UsualFormBytes accepted, each value where its record puts it.
void ReadUsualForm(ItemInfo& item, std::span<const uint8_t> bytes) {
    const uint8_t* p = bytes.data() + tal::kChunkRecordHeader;
    auto value = [&p](uint32_t width) {
        const uint8_t* v = p + tal::kChunkRecordHeader;
        p = v + width;
        return v;
    };
    item.type = I32At(value(4));
    item.location = I32At(value(4));
    item.index = I32At(value(4));
    item.wearState = I32At(value(4));
    item.count = I32At(value(4));
    item.price = I32At(value(4));
    item.secondPrice = I32At(value(4));
    const uint8_t* cards = value(4 * ItemInfo::kCardSlots);
    for (int32_t& card : item.cards) {
        card = I32At(cards);
        cards += 4;
    }
    item.SetItemId(I32At(value(4)));
    const uint32_t textBytes = U32At(p + 2);
    item.extraText.assign(tal::BoundedTextView({value(textBytes), textBytes}, kMaxExtraText + 1));
    item.identified = *value(1);
    item.damaged = *value(1);
    item.refine = I32At(value(4));
    item.bindWord = U16At(value(2));
    item.expireTime = I32At(value(4));
    item.lookId = I32At(value(4));
}

}  // namespace

std::vector<uint8_t> ItemInfo::WriteChunks() const {
    tal::ChunkRecordWriter out;
    WriteChunks(out);
    return out.Take();
}

void ItemInfo::WriteChunks(tal::ChunkRecordWriter& out) const {
    // The size is known before the first byte: one room for the whole form.
    tal::ChunkRecordCursor c = out.Place(kUsualBytes + extraText.size());
    c.Empty(kTagBegin);
    c.I32(kTagType, type);
    c.I32(kTagLocation, location);
    c.I32(kTagIndex, index);
    c.I32(kTagWearState, wearState);
    c.I32(kTagCount, count);
    c.I32(kTagPrice, price);
    c.I32(kTagSecondPrice, secondPrice);
    c.Header(kTagCards, 4 * kCardSlots);
    for (int32_t card : cards) c.RawI32(card);
    c.I32(kTagItemId, GetItemId());
    c.Text(kTagExtraText, extraText);
    c.U8(kTagIdentified, identified);
    c.U8(kTagDamaged, damaged);
    c.I32(kTagRefine, refine);
    c.U16(kTagBindWord, bindWord);
    c.I32(kTagExpireTime, expireTime);
    c.I32(kTagLookId, lookId);
    c.Empty(kTagEnd);
}

int ItemInfo::ReadChunks(std::span<const uint8_t> bytes) {
    if (const size_t used = UsualFormBytes(bytes)) {
        ReadUsualForm(*this, bytes);
        return static_cast<int>(used);
    }
    // Replay files are shared between players: a form that runs past its
    // bytes fills nothing (the group is checked whole before any record).
    tal::ChunkGroupReader group(bytes, kTagBegin);
    if (!group.Valid()) return -1;
    tal::ChunkRecord record;
    while (group.Next(record)) Store(*this, record.key, record.value);
    return group.Result();
}
