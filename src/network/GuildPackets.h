#pragma once
// The guild packets the practice server sends at entry: the basic data, the
// information, the compact member list and the notice. Shared by the
// client's tests and the practice server; laid out in docs/protocol.md.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::net {

inline constexpr uint16_t kGuildBasic = 0x016C;        // 43
inline constexpr uint16_t kGuildInformation = 0x0150;  // 110
inline constexpr uint16_t kGuildRosterList = 0x0AA5;   // var, 4 + 34n
inline constexpr uint16_t kGuildRosterMember = 0x0AA6; // 36
inline constexpr uint16_t kGuildNotice = 0x016F;       // 182

struct GuildBasic {
    uint32_t guildId = 0;
    uint32_t emblemId = 0;
    uint32_t modeBits = 0;  // bit 0 may invite, bit 4 may expel
    uint8_t isMaster = 0;
};

struct GuildInformation {
    uint32_t guildId = 0;
    // Level, member count, member limit, average level, experience, next
    // experience, and three further values.
    uint32_t values[9] = {};
    uint32_t emblemId = 0;
    std::string guildName;   // at most 24 bytes
    std::string masterName;  // at most 24 bytes
    std::string territory;   // at most 16 bytes
};

struct GuildRosterMember {
    uint32_t accountId = 0;
    uint32_t characterId = 0;
    int16_t words[5] = {};  // hair style, hair colour, sex, job, level
    uint32_t value1 = 0;    // the tribute experience
    uint32_t online = 0;
    uint32_t positionId = 0;
    uint32_t value3 = 0;
};

std::vector<uint8_t> BuildGuildBasic(const GuildBasic& basic);
std::vector<uint8_t> BuildGuildInformation(const GuildInformation& info);
std::vector<uint8_t> BuildGuildRosterList(const std::vector<GuildRosterMember>& members);
// One member added, in the same compact record.
std::vector<uint8_t> BuildGuildRosterMember(const GuildRosterMember& member);
// Texts longer than their fields (60 and 120 bytes) are cut.
std::vector<uint8_t> BuildGuildNotice(const std::string& subject, const std::string& notice);

}  // namespace tal::net
