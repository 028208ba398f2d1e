#pragma once
// What the guild notices share: the member record's fields, the names of
// members by character id and the player actor's guild values.
#include "foundation/ByteReader.h"
#include "gamestate/GuildRoster.h"

#include <cstdint>
#include <string>

class CGameMode;

namespace tal::packets {

inline constexpr int kGuildMemberRecordSize = 104;
inline constexpr int kGuildMemberNoNameSize = 80;
inline constexpr int kGuildCompactRecordSize = 34;
inline constexpr size_t kGuildNameBytes = 24;
inline constexpr size_t kGuildMemoBytes = 50;

// The ids, the five words and value 1, online and value 2 (the position id):
// the fields every member record starts with.
void ReadGuildMemberCore(ByteReader& reader, GuildMemberInfo& member);
// The player's own name for the player's character id, else the name
// dictionary's, else the nameless text.
std::string GuildMemberName(uint32_t characterId);
// The dictionary's name of a character, or the roster's nameless text while it is asked for.
std::string GuildKnownName(uint32_t characterId);
// The text with its forbidden words masked.
std::string GuildFiltered(std::string text);
// The player actor's guild id and emblem version; (0, 0) takes both away.
void SetPlayerGuildInfo(CGameMode& mode, int32_t guildId, int32_t emblemId);

}  // namespace tal::packets
