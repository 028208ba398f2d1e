#pragma once
// Skill packets shared by the client and the practice server: the requests
// to use a skill on an actor or a cell, and the notices that answer them.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::net {

inline constexpr uint16_t kSkillListNotice = 0x010F;
inline constexpr uint16_t kSkillCastNotice = 0x0B1A;
inline constexpr uint16_t kSkillDamageNotice = 0x01DE;
inline constexpr uint16_t kSkillCellNotice = 0x0117;
inline constexpr uint16_t kSkillCooldownNotice = 0x043D;
inline constexpr uint16_t kGroundUnitNotice = 0x011F;
inline constexpr uint16_t kGroundUnitGone = 0x0120;
inline constexpr uint16_t kSkillOnCellRequestId = 0x0AF4;

// One skill of the player's list: char[24] name.
struct ListedSkill {
    uint16_t skillId = 0;
    uint32_t type = 0;
    uint16_t level = 0;
    uint16_t spCost = 0;
    uint16_t range = 0;
    std::string name;
    uint8_t upgradable = 0;
};
std::vector<uint8_t> BuildSkillList(const std::vector<ListedSkill>& skills);

// An actor starts casting; target 0 for a cast on the cell.
struct SkillCast {
    uint32_t casterId = 0;
    uint32_t targetId = 0;
    uint16_t x = 0, y = 0;
    uint16_t skillId = 0;
    uint32_t property = 0;
    uint32_t castTime = 0;  // ms
    uint8_t quiet = 0;
    uint32_t extra = 0;
};
std::vector<uint8_t> BuildSkillCast(const SkillCast& cast);

// A skill's damage on a target (the 32-bit damage form).
struct SkillDamage {
    uint16_t skillId = 0;
    uint32_t casterId = 0;
    uint32_t targetId = 0;
    uint32_t serverTick = 0;
    uint32_t casterDelay = 0;
    uint32_t targetDelay = 0;
    int32_t damage = 0;
    int16_t level = 0;
    int16_t count = 1;
    uint8_t type = 6;
};
std::vector<uint8_t> BuildSkillDamage(const SkillDamage& damage);

std::vector<uint8_t> BuildSkillOnCell(uint16_t skillId, uint32_t casterId, uint16_t level, int16_t x, int16_t y,
                                      uint32_t serverTick);
std::vector<uint8_t> BuildSkillCooldown(uint16_t skillId, uint32_t remainingMs);

// A ground unit of a kind on a cell, and its end.
std::vector<uint8_t> BuildGroundUnit(uint32_t unitId, uint32_t creatorId, int16_t x, int16_t y, uint8_t kind);
std::vector<uint8_t> BuildGroundUnitGone(uint32_t unitId);

// 0x0438 and 0x0AF4, as the client sends them.
bool ReadSkillOnActorRequest(const uint8_t* packet, int length, uint16_t& level, uint16_t& skillId, uint32_t& targetId);
bool ReadSkillOnCellRequest(const uint8_t* packet, int length, uint16_t& level, uint16_t& skillId, uint16_t& x,
                            uint16_t& y);

}  // namespace tal::net
