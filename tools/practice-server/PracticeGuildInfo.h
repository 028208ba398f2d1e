#pragma once
// The practice guild's skills and castles, one set for every player of the
// world: five guild skills with skill points to raise them, and two castles
// whose gate the castle menu leads to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kGuildSkillList = 0x0162;
inline constexpr uint16_t kSkillUpRequest = 0x0112;
inline constexpr uint16_t kGuildCastleList = 0x0B27;
inline constexpr uint16_t kCastleEnterRequest = 0x0B28;
inline constexpr uint16_t kCastleTeleportRequest = 0x0B2C;
inline constexpr uint16_t kGuildHouseNotice = 0x0B2D;

// 0x0162: the skill points, then the skills.
std::vector<uint8_t> BuildGuildSkillList();
// 0x0B27: the castles the guild holds, one byte each.
std::vector<uint8_t> BuildGuildCastleList();

// Takes 0x0112 for a guild skill: one level more while points last. The new
// list for every guild member, or nothing (another skill, no points, the
// last level, a short packet).
std::vector<uint8_t> RaiseGuildSkill(const uint8_t* packet, size_t size);
// Whether 0x0B28 (enter, its costs agreed) or 0x0B2C (go there) names a
// castle the guild holds; the server then takes the player to its gate.
bool TakeCastleRequest(const uint8_t* packet, size_t size);

// "!house": the guild's first castle's state as a notice (0x0B2D), which
// the client shows while the guild window is open; empty when the guild
// holds no castle.
bool IsHouseWord(const std::string& line);
std::vector<uint8_t> BuildGuildHouseNotice();

// "!siege": a castle of the guild changes hands. While the guild holds every
// castle it began with, the last is lost to a rival; otherwise the first one
// missing is won back. The guild's castle list changes for every player.
inline constexpr uint16_t kGuildCastleChange = 0x0B2B;
inline constexpr uint16_t kGuildCastleLine = 0x0B2E;
inline constexpr uint32_t kRivalGuildMaster = 0x2F000001;  // who holds a lost castle
struct SiegeTurn {
    uint8_t castle = 0;
    bool lost = false;
};
bool IsSiegeWord(const std::string& line);
SiegeTurn TurnSiege();
// 0x0B2B for one member: a castle the guild lost names the member as its
// holder; one won back names the rival.
std::vector<uint8_t> BuildCastleChange(const SiegeTurn& turn, uint32_t memberAccountId);
// 0x0B2E: the line that tells the guild (kind 1 lost, kind 2 won).
std::vector<uint8_t> BuildCastleLine(const SiegeTurn& turn);

// Back to the start of the world (tests).
void ResetPracticeGuildInfo();

}  // namespace tal::practice
