#pragma once
// The guild's short notices by chat word, said by a member: "!guildresult N"
// a result notice (N 0, 3 or 4, the values it has lines for), "!guildcall"
// the notice naming the speaker, "!guildline TEXT" a line of text (at most 39
// bytes). Anything else, or a number out of range, sends nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kGuildResultNotice = 0x014A;
inline constexpr uint16_t kGuildNameNotice = 0x014B;
inline constexpr uint16_t kGuildTextNotice = 0x015F;
inline constexpr size_t kGuildLineBytes = 39;

bool IsGuildNoticeWord(const std::string& line);
// The notice the word asks for; empty for a refused one.
std::vector<uint8_t> GuildNoticeFor(const std::string& line, const std::string& speaker);

}  // namespace tal::practice
