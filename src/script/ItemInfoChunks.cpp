// The tagged form of an item record: chunks of {16-bit tag, 32-bit length,
// value}, between a begin and an end chunk without value.
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "ui/controls/ItemInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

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

constexpr size_t kHeaderSize = 6;
constexpr size_t kMaxExtraText = 259;

void Header(tal::ByteWriter& out, uint16_t tag, uint32_t length) {
    out.U16(tag);
    out.U32(length);
}

void Int32Chunk(tal::ByteWriter& out, uint16_t tag, int32_t value) {
    Header(out, tag, 4);
    out.I32(value);
}

// A value shorter than its field replaces only the field's low bytes; a
// longer one is cut to the field.
template <typename T>
void Overlay(T& field, const uint8_t* value, size_t length) {
    using U = std::make_unsigned_t<T>;
    U bits = static_cast<U>(field);
    const size_t n = std::min(length, sizeof(T));
    for (size_t i = 0; i < n; ++i) {
        bits = static_cast<U>(bits & ~(U{0xFF} << (8 * i)));
        bits = static_cast<U>(bits | (U{value[i]} << (8 * i)));
    }
    field = static_cast<T>(bits);
}

void Store(ItemInfo& item, uint16_t tag, const uint8_t* value, size_t length) {
    switch (tag) {
    case kTagType: Overlay(item.type, value, length); break;
    case kTagLocation: Overlay(item.location, value, length); break;
    case kTagIndex: Overlay(item.index, value, length); break;
    case kTagWearState: Overlay(item.wearState, value, length); break;
    case kTagCount: Overlay(item.count, value, length); break;
    case kTagPrice: Overlay(item.price, value, length); break;
    case kTagSecondPrice: Overlay(item.secondPrice, value, length); break;
    case kTagCards:
        for (int i = 0; i < ItemInfo::kCardSlots && length > 4u * i; ++i) {
            Overlay(item.cards[i], value + 4 * i, length - 4u * i);
        }
        break;
    case kTagItemId: {
        int32_t id = 0;
        Overlay(id, value, length);
        item.SetItemId(id);
        break;
    }
    case kTagExtraText: {
        const size_t limit = std::min(length, kMaxExtraText);
        const size_t end = static_cast<size_t>(std::find(value, value + limit, uint8_t{0}) - value);
        item.extraText.assign(reinterpret_cast<const char*>(value), end);
        break;
    }
    case kTagIdentified: Overlay(item.identified, value, length); break;
    case kTagDamaged: Overlay(item.damaged, value, length); break;
    case kTagRefine: Overlay(item.refine, value, length); break;
    case kTagBindWord: Overlay(item.bindWord, value, length); break;
    case kTagExpireTime: Overlay(item.expireTime, value, length); break;
    case kTagLookId: Overlay(item.lookId, value, length); break;
    default: break;
    }
}

}  // namespace

std::vector<uint8_t> ItemInfo::WriteChunks() const {
    tal::ByteWriter out;
    Header(out, kTagBegin, 0);
    Int32Chunk(out, kTagType, type);
    Int32Chunk(out, kTagLocation, location);
    Int32Chunk(out, kTagIndex, index);
    Int32Chunk(out, kTagWearState, wearState);
    Int32Chunk(out, kTagCount, count);
    Int32Chunk(out, kTagPrice, price);
    Int32Chunk(out, kTagSecondPrice, secondPrice);
    Header(out, kTagCards, 4 * kCardSlots);
    for (int32_t card : cards) out.I32(card);
    Int32Chunk(out, kTagItemId, GetItemId());
    Header(out, kTagExtraText, static_cast<uint32_t>(extraText.size()));
    out.Raw(extraText);
    Header(out, kTagIdentified, 1);
    out.U8(identified);
    Header(out, kTagDamaged, 1);
    out.U8(damaged);
    Int32Chunk(out, kTagRefine, refine);
    Header(out, kTagBindWord, 2);
    out.U16(bindWord);
    Int32Chunk(out, kTagExpireTime, expireTime);
    Int32Chunk(out, kTagLookId, lookId);
    Header(out, kTagEnd, 0);
    return std::move(out.Bytes());
}

int ItemInfo::ReadChunks(std::span<const uint8_t> bytes) {
    // Replay files are shared between players: every length is checked
    // against the data, and a form that runs past its end fills nothing.
    if (bytes.size() < kHeaderSize || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return -1;
    tal::ByteReader in(bytes.data(), bytes.size());
    if (in.U16() != kTagBegin) return -1;
    in.Skip(4);  // the begin chunk carries no value

    ItemInfo read(*this);
    while (in.Remaining() > 0) {
        if (!in.Has(kHeaderSize)) return -1;
        const uint16_t tag = in.U16();
        const uint32_t length = in.U32();
        if (tag == kTagEnd) break;
        const uint8_t* value = in.Take(length);
        if (!value) return -1;
        Store(read, tag, value, length);
    }
    *this = read;
    return static_cast<int>(in.Position());
}
