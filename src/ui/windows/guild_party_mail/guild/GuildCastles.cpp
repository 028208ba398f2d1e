/*
 * Asks the main Lua state for a castle's name and cost, and turns a failed call into an empty name
 * or 0.
 */
#include "ui/windows/guild_party_mail/guild/GuildCastles.h"

#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"

namespace tal::guildinfo {

bool IsSendableCastleId(int64_t castleId) { return castleId >= 1 && castleId <= 255; }

std::string CastleName(int castleId) {
    std::string name;
    if (!CallLuaFunction(GetMainLuaMgr(), "get_agit_name", "d>s", castleId, &name)) return {};
    return name;
}

int CastleCost(int castleId, bool second) {
    int cost = 0;
    // The signature passes the id and the flag in and takes one integer back.
    if (!CallLuaFunction(GetMainLuaMgr(), "get_agit_costflorin", "db>d", castleId, second, &cost)) return 0;
    return cost;
}

}  // namespace tal::guildinfo
