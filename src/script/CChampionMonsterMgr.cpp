/*
 * Fills a table of scale and effect ids per monster kind from a Lua data file, then answers scale
 * queries and starts a kind's effects on an actor. Init hands AddItem and AddEffect to the loader;
 * when the script calls them they check their two arguments and store through Loading(). An
 * AddItem row has to come before the AddEffect rows of the same kind, since an effect id for a
 * kind without a row is dropped.
 */
#include "script/CChampionMonsterMgr.h"

#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

#include <cfloat>
#include <cmath>

namespace {

tal::ChampionEffectLaunch g_launch = nullptr;

// A double beyond the float range has no float value (the conversion is
// undefined); it is held at the range's ends, and NaN reads as 0.
float ToFloat(double value) {
    // NaN compares false with both limits, so without this test it would reach the cast.
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// Both functions check the last two arguments alike.
bool CheckKindAndValue(lua_State* L, int& result) {
    tal::lua::PadArguments(L, 2);
    if (!lua_isnumber(L, -1)) {
        result = tal::lua::RowRefused(L, "2nd argment is must number");
        return false;
    }
    if (!lua_isnumber(L, -2)) {
        result = tal::lua::RowRefused(L, "1st argment is must number");
        return false;
    }
    return true;
}

}  // namespace

void tal::SetChampionEffectLaunch(ChampionEffectLaunch launch) { g_launch = launch; }

bool CChampionMonsterMgr::Init() {
    static const luaL_Reg functions[] = {{"AddItem", AddItem}, {"AddEffect", AddEffect}, {nullptr, nullptr}};
    const tal::lua::FeatureTable table{"System/monster_size_effect_new.lub", nullptr, "ChampionMonsterMgr",
                                       tal::lua::FeatureTable::Verdict::ErrorFound, functions};
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

void CChampionMonsterMgr::AddData(int32_t kind, float scale) {
    // The first row of a kind wins: after (5, 1.5), a row (5, 2.0) changes nothing.
    if (m_table.count(kind)) return;
    m_table[kind].scale = scale;
}

void CChampionMonsterMgr::AddEffectId(int32_t kind, int32_t effectId) {
    auto it = m_table.find(kind);
    if (it != m_table.end()) it->second.effects.push_back(effectId);
}

float CChampionMonsterMgr::GetScale(int32_t kind) const {
    auto it = m_table.find(kind);
    return it == m_table.end() ? 0.0f : it->second.scale;
}

// Effects start in the order their rows were added, each at a position asked anew. The actor makes
// an effect when no launcher is installed or the launcher answers false.
int CChampionMonsterMgr::LaunchEffects(int32_t kind, tal::ChampionActor& actor, int32_t ownerId) const {
    auto it = m_table.find(kind);
    if (it == m_table.end()) return -1;
    for (int32_t effectId : it->second.effects) {
        float position[3];
        actor.GetPosition(position);
        if (g_launch && g_launch(ownerId, effectId, position)) continue;
        // Not of the effect manager's family: the actor makes it itself.
        actor.LaunchOwnEffect(effectId, position);
    }
    return -1;
}

int CChampionMonsterMgr::AddItem(lua_State* L) {
    int result = 0;
    if (!CheckKindAndValue(L, result)) return result;
    Loading()->AddData(tal::lua::ToInt(lua_tonumber(L, -2)), ToFloat(lua_tonumber(L, -1)));
    return tal::lua::RowGood(L);
}

int CChampionMonsterMgr::AddEffect(lua_State* L) {
    int result = 0;
    if (!CheckKindAndValue(L, result)) return result;
    Loading()->AddEffectId(tal::lua::ToInt(lua_tonumber(L, -2)), tal::lua::ToInt(lua_tonumber(L, -1)));
    return tal::lua::RowGood(L);
}
