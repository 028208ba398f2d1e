/*
 * Loads the attendance period and the daily rewards from a Lua data file and looks rewards up by
 * day. The script calls the two Insert functions, which check their arguments, store through
 * Loading() and answer good or refused.
 */
#include "script/CCheckAttendanceMgr.h"

#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

#include <string>

bool CCheckAttendanceMgr::Init() {
    static const luaL_Reg functions[] = {{"InsertCheckAttendanceConfig", InsertCheckAttendanceConfig},
                                         {"InsertCheckAttendanceReward", InsertCheckAttendanceReward},
                                         {nullptr, nullptr}};
    const tal::lua::FeatureTable table{"System/CheckAttendance.lub", nullptr, "CCheckAttendanceMgr",
                                       tal::lua::FeatureTable::Verdict::ErrorColon, functions};
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

bool CCheckAttendanceMgr::AddReward(int32_t day, int32_t itemId, int32_t count) {
    lcReward reward;
    reward.itemId = itemId;
    reward.count = count;
    // emplace leaves an existing day alone: after (3, 501, 1), a call with (3, 502, 5) returns
    // false and day 3 keeps item 501.
    return m_rewards.emplace(day, reward).second;
}

std::pair<int32_t, int32_t> CCheckAttendanceMgr::GetReward(int32_t day) const {
    auto it = m_rewards.find(day);
    // The pair (0, 0) can't be mistaken for a reward from the data file, because the insert
    // function refuses item id 0 and counts below 1.
    if (it == m_rewards.end()) return {0, 0};
    return {it->second.itemId, it->second.count};
}

int CCheckAttendanceMgr::InsertCheckAttendanceConfig(lua_State* L) {
    tal::lua::PadArguments(L, 2);
    if (!lua_isnumber(L, -2))
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceConfig] argument 1st is must number");
    if (!lua_isnumber(L, -1))
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceConfig] argument 2nd is must number");
    // A later call overwrites both dates. They are compared as plain numbers with both ends
    // included, so the year has to lead: 20300131 comes before 20300201.
    Loading()->SetStartDate(tal::lua::ToInt(lua_tonumber(L, -2)));
    Loading()->SetEndDate(tal::lua::ToInt(lua_tonumber(L, -1)));
    return tal::lua::RowGood(L);
}

int CCheckAttendanceMgr::InsertCheckAttendanceReward(lua_State* L) {
    tal::lua::PadArguments(L, 3);
    if (!lua_isnumber(L, -3))
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceReward] argument 1st is must number");
    // lua_isstring accepts numbers as well as text, so both 501 and "501" pass here and become
    // item 501 below.
    if (!lua_isstring(L, -2))
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceReward] argument 2nd is must string");
    if (!lua_isnumber(L, -1))
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceReward] argument 3rd is must number");
    const int32_t day = tal::lua::ToInt(lua_tonumber(L, -3));
    // A text that is no number reads as 0 and is refused below.
    const int32_t itemId = tal::lua::ToInt(lua_tonumber(L, -2));
    if (itemId == 0)
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceReward] Check ItemID : " + std::to_string(itemId));
    const int32_t count = tal::lua::ToInt(lua_tonumber(L, -1));
    if (count <= 0)
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceReward] Check ItemCnt : [" + std::to_string(itemId) +
                                           "] " + std::to_string(count));
    // Only a row that passed every check gets this far, so a refused row leaves the stored rewards
    // as they were.
    if (!Loading()->AddReward(day, itemId, count))
        return tal::lua::RowRefused(L, "[InsertCheckAttendanceReward] Check RewardInfo : " + std::to_string(day) +
                                           " [" + std::to_string(itemId) + "] " + std::to_string(count));
    return tal::lua::RowGood(L);
}
