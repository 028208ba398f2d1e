// The tagged form of an item record: chunks of {16-bit tag, 32-bit length,
// value}, between a begin and an end chunk without value.
#include "network/ReplayChunkRecords.h"
#include "script/ItemChunkForm.h"
#include "script/ItemInfo.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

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

uint32_t U32At(const uint8_t* p) { return static_cast<uint32_t>(form::I32At(p)); }

// The usual layout's own bytes in two runs, up to the text's value and from
// its end: every tag and width as the records lay them, the values zero.
// `fixed` marks the bytes a form must match to be read without the walk:
// not the values, nor the text's length, nor the begin and end records'
// lengths (the general reader reads neither).
template <size_t N>
struct WireRun {
    std::array<uint8_t, N> bytes{};
    std::array<uint8_t, N> fixed{};

    constexpr void Header(size_t at, uint16_t tag, uint32_t width, bool widthFixed) {
        for (size_t i = 0; i < 2; ++i, ++at) {
            bytes[at] = static_cast<uint8_t>(tag >> (8 * i));
            fixed[at] = 0xFF;
        }
        for (size_t i = 0; i < 4; ++i, ++at) {
            bytes[at] = static_cast<uint8_t>(width >> (8 * i));
            fixed[at] = widthFixed ? 0xFF : 0;
        }
    }
    template <size_t M>
    constexpr size_t Records(size_t at, const std::array<UsualRecord, M>& records) {
        for (const UsualRecord& r : records) {
            Header(at, r.tag, r.width, true);
            at += tal::RecordBytes(r.width);
        }
        return at;
    }
};

constexpr size_t kAfterAt = RecordsBytes(kAfterText);
constexpr auto kBeforeRun = [] {
    WireRun<kTextAt + tal::kChunkRecordHeader> run;
    run.Header(0, kTagBegin, 0, false);
    run.Header(run.Records(tal::kChunkRecordHeader, kBeforeText), kTagExtraText, 0, false);
    return run;
}();
constexpr auto kAfterRun = [] {
    WireRun<kAfterAt + tal::kChunkRecordHeader> run;
    run.Header(run.Records(0, kAfterText), kTagEnd, 0, false);
    return run;
}();
static_assert(kBeforeRun.bytes.size() + kAfterRun.bytes.size() == kUsualBytes);

template <size_t N>
constexpr bool TailUnfixed(const WireRun<N>& run) {
    for (size_t i = N / 8 * 8; i < N; ++i)
        if (run.fixed[i]) return false;
    return true;
}
static_assert(TailUnfixed(kBeforeRun) && TailUnfixed(kAfterRun));

// Eight bytes at a time, with no branch: the forms are many. The bytes past
// the last whole word are the text's or the end record's length, which
// are not compared anyway, and may lie past the form's bytes.
template <size_t N>
bool MatchesRun(const uint8_t* p, const WireRun<N>& run) {
    constexpr size_t kWords = N / 8;
    uint64_t off = 0;
    for (size_t w = 0; w < kWords; ++w) {
        uint64_t have, want, fixed;
        std::memcpy(&have, p + 8 * w, 8);
        std::memcpy(&want, run.bytes.data() + 8 * w, 8);
        std::memcpy(&fixed, run.fixed.data() + 8 * w, 8);
        off |= (have ^ want) & fixed;
    }
    return off == 0;
}

// Little-endian, whatever the host.
template <typename T>
void PutAt(uint8_t* p, T value) {
    using U = std::make_unsigned_t<T>;
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(static_cast<U>(value) >> (8 * i));
}

// A usual id's characters are made in a register, the first in the lowest
// byte, and stored whole into the string's own room: digits stored one by
// one and read back as a word stall the read. One object is returned on
// every path, so it is made in place.
std::string IdText(int32_t id) {
    constexpr int32_t kWordDigits = 100000000;  // ids below this fit 8 bytes
    std::string out(8, '\0');
    if constexpr (std::endian::native == std::endian::little) {
        if (id >= 0 && id < kWordDigits) {
            uint32_t rest = static_cast<uint32_t>(id);
            uint64_t word = 0;
            size_t digits = 0;
            do {
                word = word << 8 | (uint64_t{'0'} + rest % 10);
                rest /= 10;
                ++digits;
            } while (rest);
            std::memcpy(out.data(), &word, sizeof word);
            out.resize(digits);
            return out;
        }
    }
    char text[12];
    const char* end = std::to_chars(text, text + sizeof text, id).ptr;
    out.assign(text, static_cast<size_t>(end - text));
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
    if (!MatchesRun(p, kBeforeRun) || !MatchesRun(afterText, kAfterRun)) return found;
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
    // The size is known before the first byte: one room for the whole form,
    // the layout's own bytes laid as runs and each value put in its place.
    tal::ChunkRecordCursor c = out.Place(kUsualBytes + extraText.size());
    uint8_t* p = c.Claim(kBeforeRun.bytes.size());
    std::copy(kBeforeRun.bytes.begin(), kBeforeRun.bytes.end(), p);
    PutAt(p + form::kBefore[0], type);
    PutAt(p + form::kBefore[1], location);
    PutAt(p + form::kBefore[2], index);
    PutAt(p + form::kBefore[3], wearState);
    PutAt(p + form::kBefore[4], count);
    PutAt(p + form::kBefore[5], price);
    PutAt(p + form::kBefore[6], secondPrice);
    for (int i = 0; i < kCardSlots; ++i) PutAt(p + form::kBefore[7] + 4 * i, cards[i]);
    PutAt(p + form::kBefore[8], GetItemId());
    PutAt(p + kTextAt + 2, static_cast<uint32_t>(extraText.size()));
    c.Raw({reinterpret_cast<const uint8_t*>(extraText.data()), extraText.size()});
    uint8_t* q = c.Claim(kAfterRun.bytes.size());
    std::copy(kAfterRun.bytes.begin(), kAfterRun.bytes.end(), q);
    PutAt(q + form::kAfter[0], identified);
    PutAt(q + form::kAfter[1], damaged);
    PutAt(q + form::kAfter[2], refine);
    PutAt(q + form::kAfter[3], bindWord);
    PutAt(q + form::kAfter[4], expireTime);
    PutAt(q + form::kAfter[5], lookId);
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
