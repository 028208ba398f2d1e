/*
 * Packs window events and window state into byte records for a replay, and reads some of them
 * back. Event records share a six-byte header of packet, kind and total length, followed by fields
 * in a fixed order. State records are instead written as groups of keyed chunks between a begin
 * key and the key one above it. Makers and readers must keep the same field order, since the event
 * fields carry no tags.
 */
#include "ui/framework/UIReplayRecords.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/ReplayChunkRecords.h"

#include <algorithm>
#include <climits>

namespace tal::ui {
namespace {

constexpr size_t kHeader = 6;
constexpr uint16_t kDragAllBegin = 25000;
constexpr uint16_t kDragAllWord = 25010;
constexpr uint16_t kStateBegin = 20000;
constexpr uint16_t kFirstWindowTag = 20100;
constexpr int kLastWindowId = 345;
constexpr uint16_t kEmptyBegin = 26000;

// The length counts the whole record, header included, and is cut to 16 bits, so callers with
// variable data check their size first. Five integers give 6 + 5 * 4 = 26.
ByteWriter Start(uint16_t kind, size_t length) {
    ByteWriter w;
    w.U16(kUiEventPacket);
    w.U16(kind);
    w.U16(static_cast<uint16_t>(length));
    return w;
}

void Text(ByteWriter& w, const std::string& text) { w.FixedString(text, kRecordText); }

// A group with no content: the begin key and the end key, each without a value.
std::vector<uint8_t> EmptyGroup(uint16_t begin) {
    ChunkRecordWriter out;
    out.Empty(begin);
    out.Empty(static_cast<uint16_t>(begin + 1));
    return out.Take();
}

}  // namespace

std::vector<uint8_t> MakeWindowEventRecord(int32_t id, int32_t a, int32_t b, int32_t c, int32_t d) {
    ByteWriter w = Start(kWindowEvent, 26);
    for (int32_t v : {id, a, b, c, d}) w.I32(v);
    return w.Bytes();
}

std::vector<uint8_t> MakeTextEventRecord(int32_t id, int32_t a, const std::string& text) {
    // After the header and two integers, 114 leaves 100 bytes for the fixed text field; the longer
    // form below has one more integer and so 118.
    ByteWriter w = Start(kTextEvent, 114);
    w.I32(id);
    w.I32(a);
    Text(w, text);
    return w.Bytes();
}

std::vector<uint8_t> MakeTextEventRecord2(int32_t id, int32_t a, int32_t b, const std::string& text) {
    ByteWriter w = Start(kTextEvent2, 118);
    w.I32(id);
    w.I32(a);
    w.I32(b);
    Text(w, text);
    return w.Bytes();
}

std::vector<uint8_t> MakeQuestEventRecord(int32_t id, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    ByteWriter w = Start(kQuestEvent, 30);
    // Here a is written last, after e, unlike in the other event records; a reader must follow
    // this order.
    for (int32_t v : {id, b, c, d, e, a}) w.I32(v);
    return w.Bytes();
}

// The field order here is mirrored by ReadItemEventRecord, so a change to one needs the same
// change in the other.
std::vector<uint8_t> MakeItemEventRecord(int32_t targetId, int32_t a, int32_t b, const UIDragRecord& drag) {
    ByteWriter w = Start(kItemEvent, kItemEventSize);
    for (int32_t v : {targetId, a, b, drag.sourceKind, drag.itemIndex, drag.amountFlag, drag.setSlot, drag.count,
                      drag.itemType, drag.price, drag.dealPrice})
        w.I32(v);
    w.U8(drag.identified);
    Text(w, drag.itemName);
    Text(w, drag.displayName);
    Text(w, drag.resourceName);
    w.I32(drag.skillLevel);
    for (int32_t card : drag.cards) w.I32(card);
    w.U8(drag.isSkill);
    w.I32(drag.refineLevel);
    w.I32(drag.entryKey);
    // The stored count never exceeds the slots written. Every slot is written even when unused, as
    // zeros, which keeps the record at its fixed size.
    const int options = std::min<int>(drag.optionCount, kRecordedOptions);
    w.U8(static_cast<uint8_t>(options));
    for (int i = 0; i < kRecordedOptions; ++i) {
        const UIDragOption& o = drag.options[i];
        // Id goes in the low half and value in the high half: id 5 with value 3 gives 0x00030005.
        // Without the 16-bit cast a negative id would sign-extend over the value.
        w.U32(i < options ? static_cast<uint16_t>(o.id) | static_cast<uint32_t>(static_cast<uint16_t>(o.value)) << 16
                          : 0u);
        w.U8(i < options ? o.param : 0);
    }
    return w.Bytes();
}

// Fills a local event first and moves it to out only when everything fits, so a refused record
// leaves the caller's event untouched.
bool ReadItemEventRecord(std::span<const uint8_t> record, ItemEvent& out) {
    ByteReader r(record.data(), record.size());
    const uint16_t packet = r.U16();
    const uint16_t kind = r.U16();
    const uint16_t length = r.U16();
    if (!r.Ok() || packet != kUiEventPacket || kind != kItemEvent || length != kItemEventSize ||
        record.size() < kItemEventSize)
        return false;
    ItemEvent e;
    UIDragRecord& d = e.drag;
    for (int32_t* field : {&e.targetId, &e.a, &e.b, &d.sourceKind, &d.itemIndex, &d.amountFlag, &d.setSlot, &d.count,
                           &d.itemType, &d.price, &d.dealPrice})
        *field = r.I32();
    d.identified = r.U8();
    d.itemName = r.FixedString(kRecordText);
    d.displayName = r.FixedString(kRecordText);
    d.resourceName = r.FixedString(kRecordText);
    d.skillLevel = r.I32();
    for (int32_t& card : d.cards) card = r.I32();
    d.isSkill = r.U8();
    d.refineLevel = r.I32();
    d.entryKey = r.I32();
    d.optionCount = r.U8();
    for (int i = 0; i < kRecordedOptions; ++i) {
        const uint32_t packed = r.U32();
        // The narrowing casts bring back the signs of the id and value halves.
        d.options[i] = {static_cast<int16_t>(packed & 0xFFFF), static_cast<int16_t>(packed >> 16), r.U8()};
    }
    // The fields must end exactly at the fixed size, and an option count above the recorded slots
    // is refused.
    if (!r.Ok() || r.Position() != kItemEventSize || d.optionCount > kRecordedOptions) return false;
    out = std::move(e);
    return true;
}

std::vector<uint8_t> MakeWindowLifeRecord(uint16_t kind, int32_t id) {
    ByteWriter w = Start(kind, 10);
    w.I32(id);
    return w.Bytes();
}

std::vector<uint8_t> MakeWindowDataRecord(uint16_t kind, std::span<const uint8_t> bytes) {
    // An empty result means no record was made: there was no data, or more than 65535 - 6 = 65529
    // bytes, which the 16-bit length could not hold.
    if (bytes.empty() || bytes.size() > 0xFFFF - kHeader) return {};
    ByteWriter w = Start(kind, kHeader + bytes.size());
    w.Raw(bytes.data(), bytes.size());
    return w.Bytes();
}

std::vector<uint8_t> MakeEditStateRecord(int32_t id, const std::vector<EditChildState>& edits) {
    // The 8 bytes are the window id and the child count. Each child adds a four-byte length and
    // its cut text, so "abc" and a masked edit give 14 + 7 + 4 = 25. This sum must agree with the
    // writing loop below.
    size_t length = kHeader + 8;
    for (const EditChildState& e : edits) length += 4 + (e.masked ? 0 : std::min(e.text.size(), kEditTextLimit));
    if (length > kEditStateLimit) return {};
    ByteWriter w = Start(kEditState, length);
    w.I32(id);
    w.I32(static_cast<int32_t>(edits.size()));
    for (const EditChildState& e : edits) {
        // A masked edit is written with length 0: its text stays out of the record, but it keeps
        // its place among the children.
        const size_t n = e.masked ? 0 : std::min(e.text.size(), kEditTextLimit);
        w.U32(static_cast<uint32_t>(n));
        w.Raw(e.text.data(), n);
    }
    return w.Bytes();
}

// The body starts at the child count, after the header and window id. The count only tells none
// from some; the loops go by editChildren and stop early when the bytes run out.
EditStateBody ReadEditStateBody(std::span<const uint8_t> body, size_t editChildren) {
    EditStateBody out;
    ByteReader r(body.data(), body.size());
    const int32_t count = r.I32();
    if (!r.Ok() || count == 0) return out;
    // Every length is checked against the body before any text is taken.
    ByteReader check = r;
    // Works on a copy of the reader, so r still stands at the first length afterwards. One bad
    // length gives offset -1 and no texts at all.
    for (size_t i = 0; i < editChildren && check.Remaining() > 0; ++i) {
        const uint32_t length = check.U32();
        if (!check.Ok() || !check.Skip(length) || check.Position() > static_cast<size_t>(INT_MAX)) {
            out.offset = -1;
            return out;
        }
    }
    for (size_t i = 0; i < editChildren && r.Remaining() > 0; ++i) {
        const uint32_t length = r.U32();
        // Moves past the full length even where the text kept is shorter, so the next length is
        // read from the right place. An empty text still gets an entry, which keeps texts in step
        // with the children.
        const uint8_t* text = r.Take(length);
        if (length == 0)
            out.texts.emplace_back();
        else
            out.texts.emplace_back(BoundedText({text, length}, kEditTextLimit + 1));
    }
    out.offset = static_cast<int>(r.Position());
    return out;
}

std::vector<uint8_t> MakeDragAllRecords(int32_t isDragAll) {
    ChunkRecordWriter out;
    out.Empty(kDragAllBegin);
    out.I32(kDragAllWord, isDragAll);
    out.Empty(kDragAllBegin + 1);
    return out.Take();
}

// The caller's value stays as it was when the group has no 25010 record.
int ReadDragAllRecords(std::span<const uint8_t> bytes, int32_t& isDragAll) {
    ChunkGroupReader group(bytes, kDragAllBegin);
    ChunkRecord record;
    while (group.Next(record))
        if (record.key == kDragAllWord) OverlayInteger(isDragAll, record.value);
    return group.Result();
}

// Each window's key is 20100 plus its id, so id 7 is stored under 20107. Ids outside 0 to 345 are
// left out.
std::vector<uint8_t> MakeUIStateRecords(const std::vector<WindowState>& windows) {
    ChunkRecordWriter out;
    out.Empty(kStateBegin);
    for (const WindowState& w : windows)
        if (w.id >= 0 && w.id <= kLastWindowId) out.Bytes(static_cast<uint16_t>(kFirstWindowTag + w.id), w.state);
    out.Empty(kStateBegin + 1);
    return out.Take();
}

int ReadUIStateRecords(std::span<const uint8_t> bytes,
                       const std::function<void(int id, std::span<const uint8_t> state)>& window) {
    ChunkGroupReader group(bytes, kStateBegin);
    ChunkRecord record;
    // A key below 20100 gives a negative id and is skipped. The group is walked to its end even
    // without a callback, so the result does not depend on one.
    while (group.Next(record)) {
        // Ids above 345 name no window kind.
        const int id = record.key - kFirstWindowTag;
        if (id >= 0 && id <= kLastWindowId && window) window(id, record.value);
    }
    return group.Result();
}

std::vector<uint8_t> MakeEmptyUIRecords() { return EmptyGroup(kEmptyBegin); }

int ReadEmptyUIRecords(std::span<const uint8_t> bytes) { return ChunkGroupReader(bytes, kEmptyBegin).Result(); }

}  // namespace tal::ui
