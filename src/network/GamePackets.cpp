/*
 * Turns the packets of the account, character and map stages into structs and back. Builders
 * append the fields in wire order; variable packets get a zero length first, which PatchLength
 * fills in at the end. Readers go through Open or OpenVariable, which check the framed length and
 * the id before a field is read, then take the fields in the same order. A builder and its reader
 * must therefore change together. A reader returns false on a packet that does not fit, and its
 * outputs may be partly filled by then, so callers should use them only on true.
 */
#include "network/GamePackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/CPacketLengthTable.h"

#include <algorithm>

namespace tal::net {
namespace {

// Address 4, port 2, name 20, then users, type and isNew at 2 each. BuildAccountAccept and
// ReadAccountAccept must both keep to this sum.
constexpr size_t kServerEntrySize = 32;
// The fields up to and including sex take 47 bytes, and the web token takes the rest.
constexpr size_t kAcceptHeader = 63;
// Id, length, maxSlots and keepChoice take 6 bytes; the other 18 are written as zeros.
constexpr size_t kCharListHeader = 24;

// A reader over a whole packet whose id has been checked and skipped.
bool Open(const uint8_t* packet, int length, uint16_t id, ByteReader& reader) {
    // The id itself needs two bytes, so nothing shorter can be looked at.
    if (!packet || length < 2) return false;
    // The framing's length: exact for a fixed id, at least the minimum otherwise.
    const auto [kind, size] = PacketLengthTable().Find(id);
    // Kind 1 demands exactly the table's size, while other kinds treat it as a minimum. Kind -1 is
    // refused, so a packet can be read here only if its id is in the length table.
    if (kind == -1 || (kind == 1 ? length != size : length < size)) return false;
    reader = ByteReader(packet, static_cast<size_t>(length));
    // The reader covers the packet from its first byte, so offsets given to Seek count from the
    // id. After this read it stands at offset 2.
    return reader.U16() == id;
}

// For a variable packet: the id, then the length field, which must equal the framed length.
bool OpenVariable(const uint8_t* packet, int length, uint16_t id, ByteReader& reader) {
    if (!Open(packet, length, id, reader)) return false;
    // Ok() also refuses a packet that ends before its length field is complete. On success the
    // reader stands at offset 4.
    return reader.U16() == static_cast<uint16_t>(length) && reader.Ok();
}

// Call this last, on a packet that began with its id and a 16-bit placeholder: bytes 2 and 3 are
// overwritten whatever they hold, and anything appended later would not be counted. A size of 300
// is stored as 2C 01.
void PatchLength(ByteWriter& writer) {
    const size_t size = writer.Size();
    writer.Bytes()[2] = static_cast<uint8_t>(size);
    writer.Bytes()[3] = static_cast<uint8_t>(size >> 8);
}

void WriteCell(ByteWriter& writer, int x, int y, int direction) {
    uint8_t cell[3];
    PackCell(x, y, direction, cell);
    writer.Raw(cell, 3);
}

bool ReadCell(ByteReader& reader, int& x, int& y, int& direction) {
    const uint8_t* cell = reader.Take(3);
    // With fewer than three bytes left, the caller's position and direction stay as they were.
    if (!cell) return false;
    UnpackCell(cell, x, y, direction);
    return true;
}

void WriteMove(ByteWriter& writer, const Move& move) {
    uint8_t bytes[6];
    PackMove(move, bytes);
    writer.Raw(bytes, 6);
}

bool ReadMove(ByteReader& reader, Move& move) {
    const uint8_t* bytes = reader.Take(6);
    if (!bytes) return false;
    move = UnpackMove(bytes);
    return true;
}

// A text and its zero; the text stops at the first zero inside the packet.
// Assigned, so a caller's string keeps its storage from line to line.
void ChatText(ByteReader& reader, std::string& text) {
    // One byte more than the longest text, to make room for its zero. Anything after that is left
    // unread.
    const size_t size = std::min(reader.Remaining(), kMaxChatText + 1);
    const uint8_t* bytes = reader.Take(size);
    // Cleared rather than left alone, because the caller's string may still hold the previous
    // line.
    if (!bytes) return text.clear();
    // A text without its zero within the limit is cut to the limit.
    const auto* end = std::find(bytes, bytes + std::min(size, kMaxChatText), uint8_t{0});
    text.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
}

void WriteChatText(ByteWriter& writer, const std::string& text) {
    // The reader stops at the first zero, so the text is cut there before it is sent. Without a
    // zero, find gives npos, the largest size_t, and min falls back to kMaxChatText.
    std::string cut = text.substr(0, std::min(text.find('\0'), kMaxChatText));
    writer.ZString(cut);
}

}  // namespace

const std::vector<uint16_t>& KnownIds() {
    // Built on the first call and shared by reference afterwards. The list is kept by hand, so a
    // new id does not appear in it by itself.
    static const std::vector<uint16_t> ids = {
        kAccountLogin,   kCharServerLogin, kCharSelect,   kCharMake,     kCharDelete,     kAccountAccept,
        kAccountRefuse,  kCharList,        kCharRefuse,   kCharMade,     kCharMakeRefuse, kCharDeleted,
        kCharDeleteRefuse, kCharChosen,    kMapAccept,    kServerTick,   kActorStand,     kActorWalk,
        kActorVanish,    kDisconnectNotice, kActorMove,   kOwnMove,      kActorStop,      kActorAction,    kChatOther,
        kChatOwn,        kMapChange,       kStatusValue,  kRestartRequest, kRestartAnswer, kChatRequest,
        kLoginKeepAlive, kQuitRequest,     kMoveRequest,  kMapLogin,     kGameKeepAlive, kMapLoaded,
        kStatusChange,   kStatusStart};
    return ids;
}

// Packs 10 bits of x, 10 of y and 4 of direction into 24 bits, highest first. Cell (150, 200) with
// direction 4 becomes 25 8C 84. Coordinates must lie in 0..1023, as higher bits are dropped.
void PackCell(int x, int y, int direction, uint8_t out[3]) {
    out[0] = static_cast<uint8_t>(x >> 2);
    out[1] = static_cast<uint8_t>((x << 6) | ((y >> 4) & 0x3F));
    out[2] = static_cast<uint8_t>((y << 4) | (direction & 0x0F));
}

void UnpackCell(const uint8_t in[3], int& x, int& y, int& direction) {
    // The reverse of PackCell: for 25 8C 84, x is 0x25 * 4 + 2 = 150, and y is 12 * 16 + 8 = 200.
    x = (in[0] << 2) | (in[1] >> 6);
    y = ((in[1] & 0x3F) << 4) | (in[2] >> 4);
    direction = in[2] & 0x0F;
}

// Four 10-bit coordinates and two 4-bit sub-positions fill 48 bits exactly. The start is laid out
// as in PackCell, but the low half of the third byte holds the top of toX where a cell has its
// direction. A move from (150, 200) to (155, 198) with both sub-positions 8 becomes 25 8C 82 6C C6
// 88.
void PackMove(const Move& move, uint8_t out[6]) {
    out[0] = static_cast<uint8_t>(move.fromX >> 2);
    out[1] = static_cast<uint8_t>((move.fromX << 6) | ((move.fromY >> 4) & 0x3F));
    out[2] = static_cast<uint8_t>((move.fromY << 4) | ((move.toX >> 6) & 0x0F));
    out[3] = static_cast<uint8_t>((move.toX << 2) | ((move.toY >> 8) & 0x03));
    out[4] = static_cast<uint8_t>(move.toY);
    out[5] = static_cast<uint8_t>(((move.subX & 0x0F) << 4) | (move.subY & 0x0F));
}

Move UnpackMove(const uint8_t in[6]) {
    Move move;
    move.fromX = (in[0] << 2) | (in[1] >> 6);
    move.fromY = ((in[1] & 0x3F) << 4) | (in[2] >> 4);
    // toX is split 4 and 6 bits over two bytes: 82 6C gives 2 * 64 + 27 = 155. toY is split 2 and
    // 8.
    move.toX = ((in[2] & 0x0F) << 6) | (in[3] >> 2);
    move.toY = ((in[3] & 0x03) << 8) | in[4];
    move.subX = in[5] >> 4;
    move.subY = in[5] & 0x0F;
    return move;
}

// ---- Account stage -------------------------------------------------------------

std::vector<uint8_t> BuildAccountLogin(const AccountLogin& login) {
    ByteWriter w;
    w.U16(kAccountLogin);
    w.U32(login.version);
    w.FixedString(login.account, kNameField);
    // The password is a block of raw bytes, not text, so a zero inside it does not end it.
    w.Raw(login.password.data(), login.password.size());
    w.U8(login.clientType);
    // Bytes() refers to the writer's own vector, so the move hands over its storage instead of
    // copying it. The writer must not be used after this.
    return std::move(w.Bytes());
}

bool ReadAccountLogin(const uint8_t* packet, int length, AccountLogin& login) {
    ByteReader r;
    if (!Open(packet, length, kAccountLogin, r)) return false;
    login.version = r.U32();
    login.account = r.FixedString(kNameField);
    r.Bytes(login.password.data(), login.password.size());
    login.clientType = r.U8();
    return r.Ok();
}

std::vector<uint8_t> BuildAccountAccept(const AccountAccept& accept) {
    ByteWriter w;
    w.U16(kAccountAccept);
    w.U16(0);
    w.U32(accept.loginId1);
    w.U32(accept.accountId);
    w.U32(accept.loginId2);
    // Unused fields are written as zeros to keep later ones at their offsets; the reader steps
    // over them.
    w.U32(0);
    w.FixedString(accept.lastLogin, 24);
    w.U16(0);
    w.U8(accept.sex);
    w.Raw(accept.webToken.data(), accept.webToken.size());
    // Entries carry no count: the reader works out their number from the packet's length.
    for (const ServerEntry& server : accept.servers) {
        w.U32(server.ip);
        w.U16(server.port);
        w.FixedString(server.name, 20);
        w.U16(server.users);
        w.U16(server.type);
        w.U16(server.isNew);
    }
    PatchLength(w);
    return std::move(w.Bytes());
}

bool ReadAccountAccept(const uint8_t* packet, int length, AccountAccept& accept) {
    ByteReader r;
    // The minimum is tested before the subtraction below, which is unsigned and would wrap on a
    // shorter packet.
    if (!OpenVariable(packet, length, kAccountAccept, r) || static_cast<size_t>(length) < kAcceptHeader) return false;
    // Only whole entries are accepted: 127 bytes are 63 + 2 * 32 and pass, while 100 leave 37,
    // which is no multiple of 32.
    if ((static_cast<size_t>(length) - kAcceptHeader) % kServerEntrySize != 0) return false;
    accept.loginId1 = r.U32();
    accept.accountId = r.U32();
    accept.loginId2 = r.U32();
    r.U32();
    accept.lastLogin = r.FixedString(24);
    r.U16();
    accept.sex = r.U8();
    r.Bytes(accept.webToken.data(), accept.webToken.size());
    // Emptied first, so that reading into a used struct does not add to its old servers.
    accept.servers.clear();
    while (r.Ok() && r.Remaining() >= kServerEntrySize) {
        ServerEntry server;
        server.ip = r.U32();
        server.port = r.U16();
        server.name = r.FixedString(20);
        server.users = r.U16();
        server.type = r.U16();
        server.isNew = r.U16();
        accept.servers.push_back(std::move(server));
    }
    return r.Ok();
}

std::vector<uint8_t> BuildAccountRefuse(uint8_t code, const std::string& text) {
    ByteWriter w;
    w.U16(kAccountRefuse);
    w.U8(code);
    w.FixedString(text, 20);
    return std::move(w.Bytes());
}

bool ReadAccountRefuse(const uint8_t* packet, int length, uint8_t& code, std::string& text) {
    ByteReader r;
    if (!Open(packet, length, kAccountRefuse, r)) return false;
    code = r.U8();
    text = r.FixedString(20);
    return r.Ok();
}

// ---- Character stage -------------------------------------------------------------

std::vector<uint8_t> BuildCharServerLogin(const CharServerLogin& login) {
    ByteWriter w;
    w.U16(kCharServerLogin);
    // The account id leads here, while the accept packet puts loginId1 before it.
    w.U32(login.accountId);
    w.U32(login.loginId1);
    w.U32(login.loginId2);
    w.U16(0);
    w.U8(login.sex);
    return std::move(w.Bytes());
}

bool ReadCharServerLogin(const uint8_t* packet, int length, CharServerLogin& login) {
    ByteReader r;
    if (!Open(packet, length, kCharServerLogin, r)) return false;
    login.accountId = r.U32();
    login.loginId1 = r.U32();
    login.loginId2 = r.U32();
    r.U16();
    login.sex = r.U8();
    return r.Ok();
}

// Lays out one character as the fixed record shared by the character list and the answer to a
// creation. ParseCharacterRecord jumps to fixed offsets (50, 122, 142, 154), so a change of any
// width here has to be matched there.
void WriteCharacterRecord(const CharacterRecord& c, uint8_t out[kCharacterRecordSize]) {
    ByteWriter w;
    w.I32(c.charId);
    w.I32(c.baseExp);
    w.I32(c.money);
    w.I32(c.jobExp);
    w.I32(c.jobLevel);
    // Twenty bytes are written so far, and hp must land at offset 50.
    w.Zeros(50 - 20);  // body, health and effect states and reserved words
    w.I32(c.hp);
    w.I32(c.maxHp);
    w.I16(c.sp);
    w.I16(c.maxSp);
    w.I16(c.walkSpeed);
    w.I16(c.job);
    w.I16(c.hairStyle);
    w.I16(c.bodyCostume);
    w.I16(c.weapon);
    w.I16(c.baseLevel);
    w.I16(c.skillPoints);
    w.I16(c.headBottom);
    w.I16(c.shield);
    w.I16(c.headTop);
    w.I16(c.headMid);
    w.I16(c.hairColour);
    w.I16(c.clothesColour);
    w.FixedString(c.name, kNameField);
    w.Raw(c.stats.data(), c.stats.size());
    w.U8(c.slot);
    w.Zeros(3);  // 119..121: rename flags
    w.FixedString(c.mapName, 16);
    w.I32(0);    // 138: deletion date
    w.I32(c.robe);
    w.Zeros(8);  // 146..153: slot-change and rename counts
    w.U8(c.sex);
    // The copy runs for as many bytes as were written, not for the size of out. The fields must
    // therefore add up to kCharacterRecordSize.
    std::copy(w.Bytes().begin(), w.Bytes().end(), out);
}

// Has no way to report failure, so it must be given a whole record; both callers take one of full
// size from their reader first.
CharacterRecord ParseCharacterRecord(const uint8_t in[kCharacterRecordSize]) {
    ByteReader r(in, kCharacterRecordSize);
    CharacterRecord c;
    c.charId = r.I32();
    c.baseExp = r.I32();
    c.money = r.I32();
    c.jobExp = r.I32();
    c.jobLevel = r.I32();
    // Passes over the 30 bytes that the writer fills with zeros.
    r.Seek(50);
    c.hp = r.I32();
    c.maxHp = r.I32();
    c.sp = r.I16();
    c.maxSp = r.I16();
    c.walkSpeed = r.I16();
    c.job = r.I16();
    c.hairStyle = r.I16();
    c.bodyCostume = r.I16();
    c.weapon = r.I16();
    c.baseLevel = r.I16();
    c.skillPoints = r.I16();
    c.headBottom = r.I16();
    c.shield = r.I16();
    c.headTop = r.I16();
    c.headMid = r.I16();
    c.hairColour = r.I16();
    c.clothesColour = r.I16();
    c.name = r.FixedString(kNameField);
    r.Bytes(c.stats.data(), c.stats.size());
    c.slot = r.U8();
    // The slot is at 118, so this skips the three bytes after it.
    r.Seek(122);
    c.mapName = r.FixedString(16);
    // The map name ends at 138; the four bytes of the deletion date are passed over.
    r.Seek(142);
    c.robe = r.I32();
    r.Seek(154);
    c.sex = r.U8();
    return c;
}

std::vector<uint8_t> BuildCharList(const CharList& list) {
    ByteWriter w;
    w.U16(kCharList);
    w.U16(0);
    w.U8(list.maxSlots);
    w.U8(list.keepChoice);
    // Pads the header to its full 24 bytes, where the first record starts.
    w.Zeros(kCharListHeader - 6);
    for (const CharacterRecord& c : list.characters) {
        uint8_t record[kCharacterRecordSize];
        WriteCharacterRecord(c, record);
        w.Raw(record, sizeof record);
    }
    PatchLength(w);
    return std::move(w.Bytes());
}

bool ReadCharList(const uint8_t* packet, int length, CharList& list,
                  std::vector<std::array<uint8_t, kCharacterRecordSize>>* raw) {
    ByteReader r;
    // As in ReadAccountAccept, the header size is checked first so that the unsigned remainder
    // test below cannot wrap.
    if (!OpenVariable(packet, length, kCharList, r) || static_cast<size_t>(length) < kCharListHeader) return false;
    if ((static_cast<size_t>(length) - kCharListHeader) % kCharacterRecordSize != 0) return false;
    list.maxSlots = r.U8();
    list.keepChoice = r.U8();
    // Goes straight to the first record, whatever the padding holds.
    r.Seek(kCharListHeader);
    list.characters.clear();
    if (raw) raw->clear();
    while (r.Ok() && r.Remaining() >= kCharacterRecordSize) {
        const uint8_t* record = r.Take(kCharacterRecordSize);
        list.characters.push_back(ParseCharacterRecord(record));
        // The caller may pass null for raw. Otherwise it gets each record as received, at the same
        // index as the parsed one, including bytes that ParseCharacterRecord skips.
        if (raw) {
            raw->emplace_back();
            std::copy(record, record + kCharacterRecordSize, raw->back().begin());
        }
    }
    return r.Ok();
}

std::vector<uint8_t> BuildCharMake(const CharMake& make) {
    ByteWriter w;
    w.U16(kCharMake);
    w.FixedString(make.name, kNameField);
    w.Raw(make.stats.data(), make.stats.size());
    w.U8(make.slot);
    // Colour comes before style here, the other way round from the character record.
    w.U16(make.hairColour);
    w.U16(make.hairStyle);
    return std::move(w.Bytes());
}

bool ReadCharMake(const uint8_t* packet, int length, CharMake& make) {
    ByteReader r;
    if (!Open(packet, length, kCharMake, r)) return false;
    make.name = r.FixedString(kNameField);
    r.Bytes(make.stats.data(), make.stats.size());
    make.slot = r.U8();
    make.hairColour = r.U16();
    make.hairStyle = r.U16();
    return r.Ok();
}

std::vector<uint8_t> BuildCharMade(const CharacterRecord& record) {
    ByteWriter w;
    w.U16(kCharMade);
    uint8_t bytes[kCharacterRecordSize];
    WriteCharacterRecord(record, bytes);
    w.Raw(bytes, sizeof bytes);
    return std::move(w.Bytes());
}

bool ReadCharMade(const uint8_t* packet, int length, CharacterRecord& record, uint8_t raw[kCharacterRecordSize]) {
    ByteReader r;
    if (!Open(packet, length, kCharMade, r)) return false;
    const uint8_t* bytes = r.Take(kCharacterRecordSize);
    // Neither record nor raw is touched unless the whole record is there.
    if (!bytes) return false;
    record = ParseCharacterRecord(bytes);
    if (raw) std::copy(bytes, bytes + kCharacterRecordSize, raw);
    return true;
}

std::vector<uint8_t> BuildCharDelete(uint32_t charId, const std::string& confirmation) {
    ByteWriter w;
    w.U16(kCharDelete);
    w.U32(charId);
    w.FixedString(confirmation, 40);
    return std::move(w.Bytes());
}

bool ReadCharDelete(const uint8_t* packet, int length, uint32_t& charId, std::string& confirmation) {
    ByteReader r;
    if (!Open(packet, length, kCharDelete, r)) return false;
    charId = r.U32();
    confirmation = r.FixedString(40);
    return r.Ok();
}

std::vector<uint8_t> BuildCharChosen(const CharChosen& chosen) {
    ByteWriter w;
    w.U16(kCharChosen);
    w.U32(chosen.charId);
    w.FixedString(chosen.mapName, 16);
    w.U32(chosen.ip);
    w.U16(chosen.port);
    return std::move(w.Bytes());
}

bool ReadCharChosen(const uint8_t* packet, int length, CharChosen& chosen) {
    ByteReader r;
    if (!Open(packet, length, kCharChosen, r)) return false;
    chosen.charId = r.U32();
    chosen.mapName = r.FixedString(16);
    chosen.ip = r.U32();
    chosen.port = r.U16();
    return r.Ok();
}

// Serves any packet that is just an id and one byte. Its reader takes the id as an argument too,
// and that id must have an entry in the length table to be accepted.
std::vector<uint8_t> BuildByteCommand(uint16_t id, uint8_t value) {
    ByteWriter w;
    w.U16(id);
    w.U8(value);
    return std::move(w.Bytes());
}

bool ReadByteCommand(const uint8_t* packet, int length, uint16_t id, uint8_t& value) {
    ByteReader r;
    if (!Open(packet, length, id, r)) return false;
    value = r.U8();
    return r.Ok();
}

// For packets that consist of the id alone, two bytes in all.
std::vector<uint8_t> BuildBare(uint16_t id) {
    ByteWriter w;
    w.U16(id);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildU32Command(uint16_t id, uint32_t value) {
    ByteWriter w;
    w.U16(id);
    w.U32(value);
    return std::move(w.Bytes());
}

// The caller names the id it expects; a packet with another id is refused before value is written.
bool ReadU32Command(const uint8_t* packet, int length, uint16_t id, uint32_t& value) {
    ByteReader r;
    if (!Open(packet, length, id, r)) return false;
    value = r.U32();
    return r.Ok();
}

// ---- Map stage -------------------------------------------------------------------

std::vector<uint8_t> BuildMapLogin(const MapLogin& login) {
    ByteWriter w;
    w.U16(kMapLogin);
    w.U32(login.accountId);
    w.U32(login.charId);
    w.U32(login.loginId1);
    w.U32(login.clientTick);
    w.U8(login.sex);
    return std::move(w.Bytes());
}

bool ReadMapLogin(const uint8_t* packet, int length, MapLogin& login) {
    ByteReader r;
    if (!Open(packet, length, kMapLogin, r)) return false;
    login.accountId = r.U32();
    login.charId = r.U32();
    login.loginId1 = r.U32();
    login.clientTick = r.U32();
    login.sex = r.U8();
    return r.Ok();
}

std::vector<uint8_t> BuildMapAccept(const MapAccept& accept) {
    ByteWriter w;
    w.U16(kMapAccept);
    w.U32(accept.serverTick);
    WriteCell(w, accept.x, accept.y, accept.direction);
    // These two bytes are constant and have no place in MapAccept. The reader takes them together
    // as one 16-bit value and drops it.
    w.U8(5);
    w.U8(5);
    return std::move(w.Bytes());
}

bool ReadMapAccept(const uint8_t* packet, int length, MapAccept& accept) {
    ByteReader r;
    if (!Open(packet, length, kMapAccept, r)) return false;
    accept.serverTick = r.U32();
    if (!ReadCell(r, accept.x, accept.y, accept.direction)) return false;
    r.U16();
    return r.Ok();
}

std::vector<uint8_t> BuildMoveRequest(int x, int y) {
    ByteWriter w;
    w.U16(kMoveRequest);
    // A request has no direction, but the packed cell has room for one, so zero is sent.
    WriteCell(w, x, y, 0);
    return std::move(w.Bytes());
}

bool ReadMoveRequest(const uint8_t* packet, int length, int& x, int& y) {
    ByteReader r;
    int direction = 0;
    // The direction is unpacked into a local and dropped. The && keeps ReadCell from running on a
    // reader that Open has not set up.
    return Open(packet, length, kMoveRequest, r) && ReadCell(r, x, y, direction);
}

std::vector<uint8_t> BuildOwnMove(const OwnMove& reply) {
    ByteWriter w;
    w.U16(kOwnMove);
    // The tick comes before the move here, but after it in the actor move packet.
    w.U32(reply.serverTick);
    WriteMove(w, reply.move);
    return std::move(w.Bytes());
}

bool ReadOwnMove(const uint8_t* packet, int length, OwnMove& reply) {
    ByteReader r;
    if (!Open(packet, length, kOwnMove, r)) return false;
    reply.serverTick = r.U32();
    return ReadMove(r, reply.move);
}

namespace {

// The first 18 bytes, id included, are the same for standing and walking actors. Keeping them in
// one place keeps both packets in step.
void WriteActorHead(ByteWriter& w, uint16_t id, const ActorInfo& a) {
    w.U16(id);
    w.U8(a.kind);
    w.U32(a.gid);
    w.I16(a.speed);
    w.I16(a.job);
    w.I16(a.hairStyle);
    w.I16(a.hairColour);
    w.I16(a.clothesColour);
    w.U8(a.sex);
}

// Starts at the kind, because Open has already consumed the id that WriteActorHead writes.
void ReadActorHead(ByteReader& r, ActorInfo& a) {
    a.kind = r.U8();
    a.gid = r.U32();
    a.speed = r.I16();
    a.job = r.I16();
    a.hairStyle = r.I16();
    a.hairColour = r.I16();
    a.clothesColour = r.I16();
    a.sex = r.U8();
}

}  // namespace

std::vector<uint8_t> BuildActorStand(const ActorInfo& a) {
    ByteWriter w;
    WriteActorHead(w, kActorStand, a);
    WriteCell(w, a.x, a.y, a.direction);
    w.U8(a.state);
    w.FixedString(a.name, kNameField);
    w.I16(a.level);
    // A tail of zeros brings the packet to its fixed size. The reader leaves it unread, as Open
    // has already checked the length.
    w.Zeros(7);
    return std::move(w.Bytes());
}

bool ReadActorStand(const uint8_t* packet, int length, ActorInfo& a) {
    ByteReader r;
    if (!Open(packet, length, kActorStand, r)) return false;
    // Only fields present in this packet are set; move and moveStartTick keep whatever the
    // caller's struct held.
    ReadActorHead(r, a);
    if (!ReadCell(r, a.x, a.y, a.direction)) return false;
    a.state = r.U8();
    a.name = r.FixedString(kNameField);
    a.level = r.I16();
    return r.Ok();
}

std::vector<uint8_t> BuildActorWalk(const ActorInfo& a) {
    ByteWriter w;
    WriteActorHead(w, kActorWalk, a);
    w.U32(a.moveStartTick);
    // The walk carries a packed move where the standing packet has a cell and a state byte.
    WriteMove(w, a.move);
    w.FixedString(a.name, kNameField);
    w.I16(a.level);
    w.Zeros(6);
    return std::move(w.Bytes());
}

bool ReadActorWalk(const uint8_t* packet, int length, ActorInfo& a) {
    ByteReader r;
    if (!Open(packet, length, kActorWalk, r)) return false;
    ReadActorHead(r, a);
    a.moveStartTick = r.U32();
    if (!ReadMove(r, a.move)) return false;
    // The packet has no separate position, so the actor is placed at the start of its move.
    // Direction and state are not sent and keep their old values.
    a.x = a.move.fromX;
    a.y = a.move.fromY;
    a.name = r.FixedString(kNameField);
    a.level = r.I16();
    return r.Ok();
}

std::vector<uint8_t> BuildActorMove(const ActorMove& m) {
    ByteWriter w;
    w.U16(kActorMove);
    w.U32(m.gid);
    WriteMove(w, m.move);
    w.U32(m.serverTick);
    return std::move(w.Bytes());
}

bool ReadActorMove(const uint8_t* packet, int length, ActorMove& m) {
    ByteReader r;
    if (!Open(packet, length, kActorMove, r)) return false;
    m.gid = r.U32();
    if (!ReadMove(r, m.move)) return false;
    m.serverTick = r.U32();
    return r.Ok();
}

std::vector<uint8_t> BuildActorStop(uint32_t gid, int x, int y) {
    ByteWriter w;
    w.U16(kActorStop);
    w.U32(gid);
    // Coordinates travel as full 16-bit values here, not as a packed cell, so the 1023 limit does
    // not apply.
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(y));
    return std::move(w.Bytes());
}

bool ReadActorStop(const uint8_t* packet, int length, uint32_t& gid, int& x, int& y) {
    ByteReader r;
    if (!Open(packet, length, kActorStop, r)) return false;
    gid = r.U32();
    x = r.U16();
    y = r.U16();
    return r.Ok();
}

std::vector<uint8_t> BuildActorAction(const ActorAction& a) {
    ByteWriter w;
    w.U16(kActorAction);
    w.U32(a.sourceId);
    w.U32(a.targetId);
    w.U32(a.serverTick);
    w.I32(a.attackMotionMs);
    w.I32(a.hurtMotionMs);
    w.I16(a.damage);
    w.I16(a.hitCount);
    // The type byte sits between the hit count and the second damage, so the last field starts at
    // an odd offset.
    w.U8(a.type);
    w.I16(a.secondDamage);
    return std::move(w.Bytes());
}

bool ReadActorAction(const uint8_t* packet, int length, ActorAction& a) {
    ByteReader r;
    if (!Open(packet, length, kActorAction, r)) return false;
    a.sourceId = r.U32();
    a.targetId = r.U32();
    a.serverTick = r.U32();
    a.attackMotionMs = r.I32();
    a.hurtMotionMs = r.I32();
    a.damage = r.I16();
    a.hitCount = r.I16();
    a.type = r.U8();
    a.secondDamage = r.I16();
    return r.Ok();
}

std::vector<uint8_t> BuildActorVanish(uint32_t gid, uint8_t reason) {
    ByteWriter w;
    w.U16(kActorVanish);
    w.U32(gid);
    w.U8(reason);
    return std::move(w.Bytes());
}

bool ReadActorVanish(const uint8_t* packet, int length, uint32_t& gid, uint8_t& reason) {
    ByteReader r;
    if (!Open(packet, length, kActorVanish, r)) return false;
    gid = r.U32();
    reason = r.U8();
    return r.Ok();
}

std::vector<uint8_t> BuildChatRequest(const std::string& text) {
    ByteWriter w;
    w.U16(kChatRequest);
    w.U16(0);
    // The text goes last because ChatText reads from wherever the reader stands towards the end of
    // the packet.
    WriteChatText(w, text);
    PatchLength(w);
    return std::move(w.Bytes());
}

// The same layout as BuildChatRequest, with the id chosen by the caller so that several chat
// channels can share it.
std::vector<uint8_t> BuildGroupChatRequest(uint16_t id, const std::string& text) {
    ByteWriter w;
    w.U16(id);
    w.U16(0);
    WriteChatText(w, text);
    PatchLength(w);
    return std::move(w.Bytes());
}

bool ReadGroupChatRequest(const uint8_t* packet, int length, uint16_t id, std::string& text) {
    ByteReader r;
    // The id given must be the one the packet was built with, and a length field that differs from
    // the framed length is refused as well.
    if (!OpenVariable(packet, length, id, r)) return false;
    ChatText(r, text);
    return r.Ok();
}

std::vector<uint8_t> BuildGuildChatLine(const std::string& text) {
    ByteWriter w;
    w.U16(kGuildChatLine);
    w.U16(0);
    // No speaker id is sent with the line; the packet holds only the text.
    WriteChatText(w, text);
    PatchLength(w);
    return std::move(w.Bytes());
}

bool ReadChatRequest(const uint8_t* packet, int length, std::string& text) {
    ByteReader r;
    if (!OpenVariable(packet, length, kChatRequest, r)) return false;
    ChatText(r, text);
    return r.Ok();
}

std::vector<uint8_t> BuildChatOther(uint32_t gid, const std::string& text) {
    ByteWriter w;
    w.U16(kChatOther);
    w.U16(0);
    // The speaker's id stands between the length and the text, so ReadChatOther has to take it
    // before calling ChatText.
    w.U32(gid);
    WriteChatText(w, text);
    PatchLength(w);
    return std::move(w.Bytes());
}

bool ReadChatOther(const uint8_t* packet, int length, uint32_t& gid, std::string& text) {
    ByteReader r;
    if (!OpenVariable(packet, length, kChatOther, r)) return false;
    gid = r.U32();
    ChatText(r, text);
    return r.Ok();
}

std::vector<uint8_t> BuildChatOwn(const std::string& text) {
    ByteWriter w;
    w.U16(kChatOwn);
    w.U16(0);
    WriteChatText(w, text);
    PatchLength(w);
    return std::move(w.Bytes());
}

bool ReadChatOwn(const uint8_t* packet, int length, std::string& text) {
    ByteReader r;
    if (!OpenVariable(packet, length, kChatOwn, r)) return false;
    ChatText(r, text);
    return r.Ok();
}

std::vector<uint8_t> BuildStatusValue(uint16_t param, int32_t value) {
    ByteWriter w;
    w.U16(kStatusValue);
    w.U16(param);
    // The value is signed, so negative ones survive the trip.
    w.I32(value);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildNumberEffect(uint32_t gid, uint32_t effectId, uint32_t value1, uint32_t value2) {
    ByteWriter w;
    w.U16(kNumberEffect);
    w.U32(gid);
    w.U32(effectId);
    w.U32(value1);
    w.U32(value2);
    return std::move(w.Bytes());
}

bool ReadStatusValue(const uint8_t* packet, int length, uint16_t& param, int32_t& value) {
    ByteReader r;
    if (!Open(packet, length, kStatusValue, r)) return false;
    param = r.U16();
    value = r.I32();
    return r.Ok();
}

std::vector<uint8_t> BuildMapChange(const MapChange& change) {
    ByteWriter w;
    w.U16(kMapChange);
    w.FixedString(change.mapName, 16);
    // Whole 16-bit coordinates follow the map name, as in the stop packet, and no direction is
    // sent.
    w.U16(static_cast<uint16_t>(change.x));
    w.U16(static_cast<uint16_t>(change.y));
    return std::move(w.Bytes());
}

bool ReadMapChange(const uint8_t* packet, int length, MapChange& change) {
    ByteReader r;
    if (!Open(packet, length, kMapChange, r)) return false;
    change.mapName = r.FixedString(16);
    change.x = r.U16();
    change.y = r.U16();
    return r.Ok();
}

std::vector<uint8_t> BuildQuitRequest() {
    ByteWriter w;
    w.U16(kQuitRequest);
    // This word is a field of its own, not a length placeholder, so it is not patched.
    w.U16(0);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildPartyList(const std::string& partyName, const std::vector<PartyListMember>& members) {
    ByteWriter w;
    w.U16(kPartyList);
    w.U16(0);
    w.FixedString(partyName, 24);
    // Each member takes 54 bytes after a 28-byte head, so two make 28 + 108 = 136. An empty list
    // still gives a valid packet of just the head.
    for (const PartyListMember& m : members) {
        w.U32(m.accountId);
        w.U32(m.charId);
        w.FixedString(m.name, 24);
        w.FixedString(m.mapName, 16);
        w.U8(m.role);
        w.U8(m.state);
        w.U16(m.job);
        w.U16(m.baseLevel);
    }
    PatchLength(w);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildStatusChange(const StatusChange& change) {
    ByteWriter w;
    w.U16(kStatusChange);
    // Status comes before gid here, while BuildStatusStart writes gid first and leaves out the
    // state byte. The two layouts cannot share a reader.
    w.I16(change.status);
    w.U32(change.gid);
    w.U8(change.state);
    w.U32(change.total);
    w.U32(change.remaining);
    for (int32_t value : change.values) w.I32(value);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildStatusStart(const StatusChange& change) {
    ByteWriter w;
    w.U16(kStatusStart);
    w.U32(change.gid);
    w.I16(change.status);
    w.U32(change.total);
    w.U32(change.remaining);
    // The number of values is fixed by the struct's array, and ReadStatusStart loops over the same
    // one, so both sides agree on it.
    for (int32_t value : change.values) w.I32(value);
    return std::move(w.Bytes());
}

bool ReadStatusChange(const uint8_t* packet, int length, StatusChange& change) {
    ByteReader r;
    if (!Open(packet, length, kStatusChange, r)) return false;
    change.status = r.I16();
    change.gid = r.U32();
    change.state = r.U8();
    change.total = r.U32();
    change.remaining = r.U32();
    // Taken by reference so that the values are stored in the caller's struct.
    for (int32_t& value : change.values) value = r.I32();
    return r.Ok();
}

bool ReadStatusStart(const uint8_t* packet, int length, StatusChange& change) {
    ByteReader r;
    if (!Open(packet, length, kStatusStart, r)) return false;
    change.gid = r.U32();
    change.status = r.I16();
    // The packet has no state byte, so 1 is filled in; otherwise a reused struct would keep the
    // state of an earlier change.
    change.state = 1;
    change.total = r.U32();
    change.remaining = r.U32();
    for (int32_t& value : change.values) value = r.I32();
    return r.Ok();
}

}  // namespace tal::net
