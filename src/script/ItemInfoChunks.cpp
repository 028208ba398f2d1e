// The tagged form of an item record: chunks of {16-bit tag, 32-bit length,
// value}, between a begin and an end chunk without value.
#include "network/ReplayChunkRecords.h"
#include "script/ItemChunkForm.h"
#include "ui/controls/ItemInfo.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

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

std::string_view ExtraTextOf(std::span<const uint8_t> value) {
    if (value.empty()) return {};  // most items have none
    return tal::BoundedTextView(value, kMaxExtraText + 1);
}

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
    case kTagExtraText: item.extraText.assign(ExtraTextOf(value)); break;
    case kTagIdentified: OverlayInteger(item.identified, value); break;
    case kTagDamaged: OverlayInteger(item.damaged, value); break;
    case kTagRefine: OverlayInteger(item.refine, value); break;
    case kTagBindWord: OverlayInteger(item.bindWord, value); break;
    case kTagExpireTime: OverlayInteger(item.expireTime, value); break;
    case kTagLookId: OverlayInteger(item.lookId, value); break;
    default: break;
    }
}

// The usual layout's records: the tags here, the widths with the form.
struct UsualRecord {
    uint16_t tag;
    uint32_t width;
};
namespace form = tal::item_form;
constexpr std::array<UsualRecord, 9> kBeforeText = {{
    {kTagType, form::kWidthsBefore[0]},
    {kTagLocation, form::kWidthsBefore[1]},
    {kTagIndex, form::kWidthsBefore[2]},
    {kTagWearState, form::kWidthsBefore[3]},
    {kTagCount, form::kWidthsBefore[4]},
    {kTagPrice, form::kWidthsBefore[5]},
    {kTagSecondPrice, form::kWidthsBefore[6]},
    {kTagCards, form::kWidthsBefore[7]},
    {kTagItemId, form::kWidthsBefore[8]},
}};
constexpr std::array<UsualRecord, 6> kAfterText = {{
    {kTagIdentified, form::kWidthsAfter[0]},
    {kTagDamaged, form::kWidthsAfter[1]},
    {kTagRefine, form::kWidthsAfter[2]},
    {kTagBindWord, form::kWidthsAfter[3]},
    {kTagExpireTime, form::kWidthsAfter[4]},
    {kTagLookId, form::kWidthsAfter[5]},
}};
static_assert(form::kWidthsBefore[7] == 4 * ItemInfo::kCardSlots && form::kHeader == tal::kChunkRecordHeader);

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
static_assert(form::ValueAt(form::kWidthsBefore, 9, form::kHeader) == kTextAt + form::kHeader);

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32At(const uint8_t* p) { return static_cast<uint32_t>(form::I32At(p)); }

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

// Built character by character, as ItemInfo::SetItemId does: the few
// characters always fit the string's own room.
std::string IdText(int32_t id) {
    char text[12];
    const char* end = std::to_chars(text, text + sizeof text, id).ptr;
    std::string out;
    for (const char* c = text; c != end; ++c) out.push_back(*c);
    return out;
}

}  // namespace

// The begin and end records' lengths are not read, as the general reader
// does not read them.
tal::ItemChunkForm tal::ItemChunkForm::Find(std::span<const uint8_t> bytes) {
    ItemChunkForm found;
    const size_t size = bytes.size();
    if (size < kUsualBytes || size > static_cast<size_t>(INT_MAX)) return found;
    const uint8_t* p = bytes.data();
    const uint32_t textBytes = U32At(p + kTextAt + 2);
    if (textBytes > size - kUsualBytes) return found;
    const uint8_t* afterText = p + kTextAt + tal::RecordBytes(textBytes);
    const uint32_t tagsOff = static_cast<uint32_t>(U16At(p) ^ kTagBegin) |
                             static_cast<uint32_t>(U16At(p + kTextAt) ^ kTagExtraText) |
                             static_cast<uint32_t>(U16At(afterText + RecordsBytes(kAfterText)) ^ kTagEnd);
    const uint32_t recordsOff =
        HeaderMismatch(p + tal::kChunkRecordHeader, kBeforeText) | HeaderMismatch(afterText, kAfterText);
    if (tagsOff | recordsOff) return found;
    found.form_ = p;
    found.text_ = p + kTextAt + tal::kChunkRecordHeader;
    found.textBytes_ = textBytes;
    found.bytes_ = kUsualBytes + textBytes;
    return found;
}

ItemInfo::ItemInfo(const tal::ItemChunkForm& f)
    : type(f.Type()),
      location(f.Location()),
      index(f.Index()),
      wearState(f.WearState()),
      count(f.Count()),
      price(f.Price()),
      secondPrice(f.SecondPrice()),
      cards{f.Card(0), f.Card(1), f.Card(2), f.Card(3)},
      itemId(IdText(f.ItemId())),
      extraText(ExtraTextOf(f.Text())),
      identified(f.Identified()),
      damaged(f.Damaged()),
      refine(f.Refine()),
      bindWord(f.BindWord()),
      expireTime(f.ExpireTime()),
      lookId(f.LookId()) {
    static_assert(kCardSlots == 4);
}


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
    if (const tal::ItemChunkForm f = tal::ItemChunkForm::Find(bytes); f.Bytes()) {
        type = f.Type();
        location = f.Location();
        index = f.Index();
        wearState = f.WearState();
        count = f.Count();
        price = f.Price();
        secondPrice = f.SecondPrice();
        for (int i = 0; i < kCardSlots; ++i) cards[i] = f.Card(i);
        SetItemId(f.ItemId());
        extraText.assign(ExtraTextOf(f.Text()));
        identified = f.Identified();
        damaged = f.Damaged();
        refine = f.Refine();
        bindWord = f.BindWord();
        expireTime = f.ExpireTime();
        lookId = f.LookId();
        return static_cast<int>(f.Bytes());
    }
    // Replay files are shared between players: a form that runs past its
    // bytes fills nothing (the group is checked whole before any record).
    tal::ChunkGroupReader group(bytes, kTagBegin);
    if (!group.Valid()) return -1;
    tal::ChunkRecord record;
    while (group.Next(record)) Store(*this, record.key, record.value);
    return group.Result();
}
