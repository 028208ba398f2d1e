/*
 * Moves game values to and from replay records through tables that pair a record key with a typed
 * pointer. The pointer's type in the variant picks the record form, so WriteField and ApplyField
 * have to treat each type as exact counterparts. WriteFieldGroup walks a table in order to write;
 * ReadFieldGroup in the header takes records as they come, asks FindField for the entry when its
 * own guess misses, and hands it to ApplyField.
 */
#include "gamestate/ReplayChunkFields.h"

#include <bit>

namespace tal::replay {
namespace {

// Joins one lambda per variant type into a single overload set, from which std::visit picks by the
// type held.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void WriteField(ChunkRecordWriter& out, const ChunkField& f) {
    const uint16_t key = f.key;
    std::visit(Overloaded{
                   [&](int32_t* p) { out.I32(key, *p); },
                   [&](uint32_t* p) { out.U32(key, *p); },
                   [&](int64_t* p) { out.I64(key, *p); },
                   [&](uint8_t* p) { out.U8(key, *p); },
                   [&](float* p) { out.U32(key, std::bit_cast<uint32_t>(*p)); },
                   [&](LowHalf h) { out.U32(key, static_cast<uint32_t>(*h.field)); },
                   [&](WordPair p) {
                       // The length 8 covers the two raw values below, which have no headers of
                       // their own.
                       out.Header(key, 8);
                       out.RawI32(*p.first);
                       out.RawI32(*p.second);
                   },
                   [&](std::span<uint8_t> block) { out.Bytes(key, block); },
                   [&](ExactText t) { out.Text(key, *t.text); },
                   [&](BufferedText t) { out.Text(key, *t.text); },
               },
               f.field);
}

void ApplyField(const FieldRef& field, std::span<const uint8_t> value) {
    std::visit(Overloaded{
                   [&](int32_t* p) { OverlayInteger(*p, value); },
                   [&](uint32_t* p) { OverlayInteger(*p, value); },
                   [&](int64_t* p) { OverlayInteger(*p, value); },
                   [&](uint8_t* p) { OverlayInteger(*p, value); },
                   [&](float* p) {
                       // The record holds the float's bit pattern, so its bytes go over the bits
                       // and are not converted as a number.
                       uint32_t bits = std::bit_cast<uint32_t>(*p);
                       OverlayInteger(bits, value);
                       *p = std::bit_cast<float>(bits);
                   },
                   [&](LowHalf h) { OverlayInteger(*h.field, value); },
                   [&](WordPair p) {
                       OverlayInteger(*p.first, value);
                       // A value of 4 bytes or fewer leaves the second number as it was.
                       if (value.size() > 4) OverlayInteger(*p.second, value.subspan(4));
                   },
                   [&](std::span<uint8_t> block) { OverlayBytes(block, value); },
                   [&](ExactText t) { t.text->assign(value.begin(), value.end()); },
                   [&](BufferedText t) { t.text->assign(BoundedTextView(value, t.buffer)); },
               },
               field);
}

const ChunkField* FindField(std::span<const ChunkField> fields, uint16_t key) {
    // The tables run mostly in key order without gaps: try the key's place first.
    if (!fields.empty()) {
        // With keys from 4010, key 4013 gives place 3 and hits. In the member table, which starts
        // at 253, key 258 gives place 5, where 260 stands, so the scan below finds it.
        const size_t guess = static_cast<size_t>(key - fields.front().key);
        if (key >= fields.front().key && guess < fields.size() && fields[guess].key == key) return &fields[guess];
    }
    for (const ChunkField& f : fields)
        if (f.key == key) return &f;
    return nullptr;
}

std::vector<uint8_t> WriteFieldGroup(uint16_t beginKey, std::span<const ChunkField> fields) {
    ChunkRecordWriter out;
    out.Empty(beginKey);
    for (const ChunkField& f : fields) WriteField(out, f);
    // The end record's key is the begin key plus one, such as 5001 for group 5000.
    out.Empty(static_cast<uint16_t>(beginKey + 1));
    return out.Take();
}

}  // namespace tal::replay
