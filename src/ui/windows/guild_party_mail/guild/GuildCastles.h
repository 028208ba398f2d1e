#pragma once
// The castles of the Lua data tables as the guild windows show them: a
// castle's name and its two costs, and whether an id fits the one byte the
// castle requests carry.
#include <cstdint>
#include <string>

namespace tal::guildinfo {

// Castle ids the requests can name: 1..255 (0 is none; larger ids would go
// out as their low byte and name another castle).
bool IsSendableCastleId(int64_t castleId);
// "get_agit_name"; empty when the tables have none.
std::string CastleName(int castleId);
// "get_agit_costflorin" with the truth value; 0 when the tables give none.
int CastleCost(int castleId, bool second);

}  // namespace tal::guildinfo
