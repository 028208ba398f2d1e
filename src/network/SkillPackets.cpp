/*
 * Writes the skill notices field by field into byte vectors and parses the two skill requests. The
 * builders keep no state between calls; the order of the writer calls is the packet layout, so
 * moving a line changes what the receiver reads. The readers check the exact length and the id
 * before they touch their outputs.
 */
#include "network/SkillPackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/GamePackets.h"

namespace tal::net {
namespace {

constexpr int kSkillNameBytes = 24;
// Id 2, level 2, skill id 2 and target 4 bytes.
constexpr int kSkillOnActorLength = 10;
// One byte more than the five 16-bit fields ReadSkillOnCellRequest takes: the last byte must be
// present but is not read.
constexpr int kSkillOnCellLength = 11;

}  // namespace

std::vector<uint8_t> BuildSkillList(const std::vector<ListedSkill>& skills) {
    ByteWriter w;
    w.U16(kSkillListNotice);
    // Holds the place of the packet length, which is known only after the last skill is written.
    w.U16(0);
    for (const ListedSkill& s : skills) {
        w.U16(s.skillId);
        w.U32(s.type);
        w.U16(s.level);
        w.U16(s.spCost);
        w.U16(s.range);
        w.FixedString(s.name, kSkillNameBytes);
        w.U8(s.upgradable);
    }
    std::vector<uint8_t> bytes = w.Bytes();
    // The length counts the 4-byte header too and goes low byte first. Each skill adds 37 bytes,
    // so eight give 4 + 296 = 300, stored as 0x2C, 0x01.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

std::vector<uint8_t> BuildSkillCast(const SkillCast& c) {
    ByteWriter w;
    w.U16(kSkillCastNotice);
    w.U32(c.casterId);
    w.U32(c.targetId);
    w.U16(c.x);
    w.U16(c.y);
    w.U16(c.skillId);
    w.U32(c.property);
    w.U32(c.castTime);
    w.U8(c.quiet);
    w.U32(c.extra);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildSkillDamage(const SkillDamage& d) {
    ByteWriter w;
    w.U16(kSkillDamageNotice);
    w.U16(d.skillId);
    w.U32(d.casterId);
    w.U32(d.targetId);
    w.U32(d.serverTick);
    w.U32(d.casterDelay);
    w.U32(d.targetDelay);
    // The cast keeps the bit pattern, so a damage of -1 goes out as 0xFFFFFFFF.
    w.U32(static_cast<uint32_t>(d.damage));
    w.U16(static_cast<uint16_t>(d.level));
    w.U16(static_cast<uint16_t>(d.count));
    w.U8(d.type);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildSkillOnCell(uint16_t skillId, uint32_t casterId, uint16_t level, int16_t x, int16_t y,
                                      uint32_t serverTick) {
    ByteWriter w;
    w.U16(kSkillCellNotice);
    w.U16(skillId);
    w.U32(casterId);
    w.U16(level);
    // A negative coordinate keeps its bits as well: -1 is sent as 0xFFFF.
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(y));
    w.U32(serverTick);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildSkillCooldown(uint16_t skillId, uint32_t remainingMs) {
    ByteWriter w;
    w.U16(kSkillCooldownNotice);
    w.U16(skillId);
    w.U32(remainingMs);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildGroundUnit(uint32_t unitId, uint32_t creatorId, int16_t x, int16_t y, uint8_t kind) {
    ByteWriter w;
    w.U16(kGroundUnitNotice);
    w.U32(unitId);
    w.U32(creatorId);
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(y));
    w.U8(kind);
    // A fixed zero byte that brings the packet to 16 bytes.
    w.U8(0);
    return std::move(w.Bytes());
}

std::vector<uint8_t> BuildGroundUnitGone(uint32_t unitId) {
    ByteWriter w;
    w.U16(kGroundUnitGone);
    w.U32(unitId);
    return std::move(w.Bytes());
}

bool ReadSkillOnActorRequest(const uint8_t* packet, int length, uint16_t& level, uint16_t& skillId, uint32_t& targetId) {
    if (!packet || length != kSkillOnActorLength) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    if (r.U16() != kSkillOnActorRequest) return false;
    // The level precedes the skill id here, while the damage and cell notices put the skill id
    // first.
    level = r.U16();
    skillId = r.U16();
    targetId = r.U32();
    return r.Ok();
}

bool ReadSkillOnCellRequest(const uint8_t* packet, int length, uint16_t& level, uint16_t& skillId, uint16_t& x,
                            uint16_t& y) {
    if (!packet || length != kSkillOnCellLength) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    if (r.U16() != kSkillOnCellRequestId) return false;
    level = r.U16();
    skillId = r.U16();
    x = r.U16();
    y = r.U16();
    return r.Ok();
}

}  // namespace tal::net
