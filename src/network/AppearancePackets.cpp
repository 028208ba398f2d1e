/*
 * Builds and parses the actor appearance packets and the health gauge packet. A table gives each
 * packet id its form, version and header size, and WalkAppearance uses form and version to decide
 * which fields are present. BuildAppearance runs that walk with a writer and ReadAppearance runs
 * it with a reader, so a field added to the walk changes both, and the header sizes in the table
 * must change with it. The name follows the header and takes up the rest of the packet.
 */
#include "network/AppearancePackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::net {
namespace {

// Id, form, version, header size. The sizes follow from WalkAppearance plus 4 bytes for id and
// length: version 1 appearing is 77, standing adds lookByte4 for 78, and moving adds a 4-byte time
// and has 8 bytes of movement in place of 5 bytes of cell and look, so 84. Version 2 adds 4 to
// each, version 3 another 2.
constexpr AppearanceKind kAppearanceKinds[] = {
    {0x090F, AppearForm::kAppearing, 1, 77}, {0x0915, AppearForm::kStanding, 1, 78},
    {0x0914, AppearForm::kMoving, 1, 84},    {0x09DC, AppearForm::kAppearing, 2, 81},
    {0x09DD, AppearForm::kStanding, 2, 82},  {0x09DB, AppearForm::kMoving, 2, 88},
    {0x09FE, AppearForm::kAppearing, 3, 83}, {0x09FF, AppearForm::kStanding, 3, 84},
    {0x09FD, AppearForm::kMoving, 3, 90},
};

// One walk over the fields serves both directions, so the reader and the
// builder cannot disagree about an offset.
struct AppearanceWriter {
    ByteWriter& w;
    void U8(uint8_t& v) { w.U8(v); }
    void U16(uint16_t& v) { w.U16(v); }
    void I16(int16_t& v) { w.I16(v); }
    void U32(uint32_t& v) { w.U32(v); }
    void Cell(int& x, int& y, int& direction) {
        uint8_t cell[3];
        PackCell(x, y, direction, cell);
        w.Raw(cell, 3);
    }
    void MoveBlock(Move& move) {
        uint8_t bytes[6];
        PackMove(move, bytes);
        w.Raw(bytes, 6);
    }
    void Skip(size_t n) { w.Zeros(n); }
};

// Takes the same calls as AppearanceWriter but assigns to the fields. When too few bytes are left,
// Cell and MoveBlock keep the old values, and ReadAppearance finds the failure afterwards through
// Ok.
struct AppearanceReader {
    ByteReader& r;
    void U8(uint8_t& v) { v = r.U8(); }
    void U16(uint16_t& v) { v = r.U16(); }
    void I16(int16_t& v) { v = r.I16(); }
    void U32(uint32_t& v) { v = r.U32(); }
    void Cell(int& x, int& y, int& direction) {
        if (const uint8_t* cell = r.Take(3)) UnpackCell(cell, x, y, direction);
    }
    void MoveBlock(Move& move) {
        if (const uint8_t* bytes = r.Take(6)) move = UnpackMove(bytes);
    }
    void Skip(size_t n) { r.Skip(n); }
};

// The fields after the length, up to the name.
template <typename Io>
void WalkAppearance(Io& io, const AppearanceKind& kind, Appearance& a) {
    // The order of these calls is the wire layout; moving one shifts the offset of what follows in
    // both directions.
    io.U8(a.objectType);
    io.U32(a.gid);
    if (kind.version >= 2) io.U32(a.charId);
    io.I16(a.speed);
    io.I16(a.stateWord1);
    io.I16(a.stateWord2);
    io.U32(a.stateWord3);
    io.I16(a.job);
    io.I16(a.lookWord1);
    io.U32(a.lookValue2);
    io.U32(a.lookValue3);
    io.I16(a.lookWord4);
    const bool moving = kind.form == AppearForm::kMoving;
    if (moving) io.U32(a.moveStartTime);
    for (int16_t& word : a.lookWords5to9) io.I16(word);
    io.I16(a.lookWord10);
    io.U32(a.guildId);
    io.I16(a.emblemVersion);
    io.I16(a.lookWord11);
    io.U32(a.option);
    io.U8(a.lookByte1);
    io.U8(a.sex);
    if (moving) {
        io.MoveBlock(a.move);
        // These two bytes have no field: they are written as zeros and ignored when read.
        io.Skip(2);
    } else {
        io.Cell(a.x, a.y, a.direction);
        io.U8(a.lookByte2);
        io.U8(a.lookByte3);
        if (kind.form == AppearForm::kStanding) io.U8(a.lookByte4);
    }
    io.I16(a.level);
    io.I16(a.display);
    io.U32(a.maxHp);
    io.U32(a.hp);
    io.U8(a.gaugeFlag);
    if (kind.version >= 3) io.U16(a.version3Value);
}

}  // namespace

const AppearanceKind* FindAppearanceKind(uint16_t id) {
    for (const AppearanceKind& kind : kAppearanceKinds)
        if (kind.id == id) return &kind;
    return nullptr;
}

const AppearanceKind* FindAppearanceKind(AppearForm form, int version) {
    for (const AppearanceKind& kind : kAppearanceKinds)
        if (kind.form == form && kind.version == version) return &kind;
    return nullptr;
}

std::vector<uint8_t> BuildAppearance(const Appearance& actor) {
    const AppearanceKind* kind = FindAppearanceKind(actor.id);
    if (!kind) return {};
    // The walk takes its fields by non-const reference, as the reader needs, so the writer works
    // on a copy.
    Appearance a = actor;
    ByteWriter writer;
    writer.U16(kind->id);
    // Holds the place of the length, which is known only once the name is written.
    writer.U16(0);
    AppearanceWriter io{writer};
    WalkAppearance(io, *kind, a);
    // Without a zero in the name, find gives npos and the minimum is the 24-byte limit; substr
    // then stops at the name's own end. No terminator is written.
    writer.Raw(a.name.substr(0, std::min(a.name.find('\0'), kAppearanceNameMax)));
    std::vector<uint8_t> bytes = writer.Bytes();
    // The length counts the whole packet, low byte first: version 3 standing with a 5-byte name is
    // 84 + 5 = 89.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

bool ReadAppearance(const uint8_t* packet, int length, Appearance& actor) {
    if (!packet || length < 4) return false;
    ByteReader reader(packet, static_cast<size_t>(length));
    const AppearanceKind* kind = FindAppearanceKind(reader.U16());
    // Up to here the caller's actor is untouched; a failure further down leaves it reset or partly
    // filled.
    if (!kind || length < kind->header || reader.U16() != static_cast<uint16_t>(length)) return false;
    actor = {};
    actor.id = kind->id;
    AppearanceReader io{reader};
    WalkAppearance(io, *kind, actor);
    // Ending exactly at the table's header size proves that the walk and the table agree on where
    // the name starts.
    if (!reader.Ok() || reader.Position() != static_cast<size_t>(kind->header)) return false;
    const size_t size = std::min(reader.Remaining(), kAppearanceNameMax);
    const uint8_t* name = reader.Take(size);
    // A packet that ends at its header has an empty name, so null is a failure only when bytes
    // were asked for.
    if (!name && size != 0) return false;
    const uint8_t* end = name ? std::find(name, name + size, uint8_t{0}) : name;
    actor.name.assign(reinterpret_cast<const char*>(name), static_cast<size_t>(end - name));
    return true;
}

// This packet carries no length field: 2 + 4 + 4 + 4 bytes make the 14 that ReadHpGauge insists
// on.
std::vector<uint8_t> BuildHpGauge(uint32_t gid, uint32_t hp, uint32_t maxHp) {
    ByteWriter writer;
    writer.U16(kHpGauge);
    writer.U32(gid);
    writer.U32(hp);
    writer.U32(maxHp);
    return writer.Bytes();
}

bool ReadHpGauge(const uint8_t* packet, int length, uint32_t& gid, uint32_t& hp, uint32_t& maxHp) {
    if (!packet || length != 14) return false;
    ByteReader reader(packet, 14);
    if (reader.U16() != kHpGauge) return false;
    gid = reader.U32();
    hp = reader.U32();
    maxHp = reader.U32();
    return reader.Ok();
}

}  // namespace tal::net
