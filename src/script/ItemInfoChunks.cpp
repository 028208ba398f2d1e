// The tagged form of an item record: chunks of {16-bit tag, 32-bit length,
// value}, between a begin and an end chunk without value.
#include "network/ReplayChunkRecords.h"
#include "ui/controls/ItemInfo.h"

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
    case kTagExtraText: item.extraText = tal::BoundedText(value, kMaxExtraText + 1); break;
    case kTagIdentified: OverlayInteger(item.identified, value); break;
    case kTagDamaged: OverlayInteger(item.damaged, value); break;
    case kTagRefine: OverlayInteger(item.refine, value); break;
    case kTagBindWord: OverlayInteger(item.bindWord, value); break;
    case kTagExpireTime: OverlayInteger(item.expireTime, value); break;
    case kTagLookId: OverlayInteger(item.lookId, value); break;
    default: break;
    }
}

}  // namespace

std::vector<uint8_t> ItemInfo::WriteChunks() const {
    tal::ChunkRecordWriter out;
    WriteChunks(out);
    return out.Take();
}

void ItemInfo::WriteChunks(tal::ChunkRecordWriter& out) const {
    out.Empty(kTagBegin);
    out.I32(kTagType, type);
    out.I32(kTagLocation, location);
    out.I32(kTagIndex, index);
    out.I32(kTagWearState, wearState);
    out.I32(kTagCount, count);
    out.I32(kTagPrice, price);
    out.I32(kTagSecondPrice, secondPrice);
    out.Header(kTagCards, 4 * kCardSlots);
    for (int32_t card : cards) out.RawI32(card);
    out.I32(kTagItemId, GetItemId());
    out.Text(kTagExtraText, extraText);
    out.U8(kTagIdentified, identified);
    out.U8(kTagDamaged, damaged);
    out.I32(kTagRefine, refine);
    out.U16(kTagBindWord, bindWord);
    out.I32(kTagExpireTime, expireTime);
    out.I32(kTagLookId, lookId);
    out.Empty(kTagEnd);
}

int ItemInfo::ReadChunks(std::span<const uint8_t> bytes) {
    // Replay files are shared between players: a form that runs past its
    // bytes fills nothing (the group is checked whole before any record).
    tal::ChunkGroupReader group(bytes, kTagBegin);
    if (!group.Valid()) return -1;
    tal::ChunkRecord record;
    while (group.Next(record)) Store(*this, record.key, record.value);
    return group.Result();
}
