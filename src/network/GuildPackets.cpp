/*
 * Serialises guild data into whole packets, id first. Each builder fills a ByteWriter of its own
 * and returns the bytes, so calls share no state. The member list and the single added member go
 * through one record writer, which keeps their layouts identical.
 */
#include "network/GuildPackets.h"

#include "foundation/ByteWriter.h"

namespace tal::net {

std::vector<uint8_t> BuildGuildBasic(const GuildBasic& basic) {
    ByteWriter w;
    w.U16(kGuildBasic);
    w.U32(basic.guildId);
    w.U32(basic.emblemId);
    w.U32(basic.modeBits);
    w.U8(basic.isMaster);
    w.FixedString("", 28);  // not read
    return w.Bytes();
}

std::vector<uint8_t> BuildGuildInformation(const GuildInformation& info) {
    ByteWriter w;
    w.U16(kGuildInformation);
    w.U32(info.guildId);
    for (uint32_t v : info.values) w.U32(v);
    w.U32(info.emblemId);
    w.FixedString(info.guildName, 24);
    w.FixedString(info.masterName, 24);
    w.FixedString(info.territory, 16);
    return w.Bytes();
}

namespace {

// Two ids, five 16-bit words and four more 32-bit values make 8 + 10 + 16 = 34 bytes, the 34n of
// the list's length.
void WriteRosterRecord(ByteWriter& w, const GuildRosterMember& m) {
    w.U32(m.accountId);
    w.U32(m.characterId);
    for (int16_t word : m.words) w.I16(word);
    w.U32(m.value1);
    w.U32(m.online);
    w.U32(m.positionId);
    w.U32(m.value3);
}

}  // namespace

std::vector<uint8_t> BuildGuildRosterMember(const GuildRosterMember& member) {
    ByteWriter w;
    w.U16(kGuildRosterMember);
    WriteRosterRecord(w, member);
    return w.Bytes();
}

std::vector<uint8_t> BuildGuildRosterList(const std::vector<GuildRosterMember>& members) {
    ByteWriter w;
    w.U16(kGuildRosterList);
    // Holds the length's place until the records are written.
    w.U16(0);
    for (const GuildRosterMember& m : members) WriteRosterRecord(w, m);
    std::vector<uint8_t> bytes = w.Bytes();
    // Low byte first: eight members give 4 + 272 = 276, stored as 0x14, 0x01.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

std::vector<uint8_t> BuildGuildNotice(const std::string& subject, const std::string& notice) {
    ByteWriter w;
    w.U16(kGuildNotice);
    w.FixedString(subject, 60);
    w.FixedString(notice, 120);
    return w.Bytes();
}

}  // namespace tal::net
