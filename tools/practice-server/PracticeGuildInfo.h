#pragma once
// The practice guild's skills and castles, one set for every player of the
// world: five guild skills with skill points to raise them, and two castles
// that the guild holds until a player gives one up.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kGuildSkillList = 0x0162;
inline constexpr uint16_t kSkillUpRequest = 0x0112;
inline constexpr uint16_t kGuildCastleList = 0x0B27;
inline constexpr uint16_t kCastleKeepRequest = 0x0B28;
inline constexpr uint16_t kCastleChange = 0x0B2B;
inline constexpr uint16_t kCastleLeaveRequest = 0x0B2C;

// 0x0162: the skill points, then the skills.
std::vector<uint8_t> BuildGuildSkillList();
// 0x0B27: the castles the guild holds, one byte each.
std::vector<uint8_t> BuildGuildCastleList();

// Takes 0x0112 for a guild skill: one level more while points last. The new
// list for every guild member, or nothing (another skill, no points, the
// last level, a short packet).
std::vector<uint8_t> RaiseGuildSkill(const uint8_t* packet, size_t size);
// Takes 0x0B2C: the castle leaves the guild. 0x0B2B for the player's own
// actor, or nothing when the guild does not hold it.
std::vector<uint8_t> LeaveGuildCastle(const uint8_t* packet, size_t size, uint32_t actorId);
// Whether 0x0B28 names a castle the guild holds.
bool KeepGuildCastle(const uint8_t* packet, size_t size);

// Back to the start of the world (tests).
void ResetPracticeGuildInfo();

}  // namespace tal::practice
