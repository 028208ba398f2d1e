#pragma once
// The champion monster table: per monster kind (job), the factor by which
// its sprite is enlarged and the effects that play on it when it comes into
// view. Read from "System/monster_size_effect_new.lub" by the start-up list.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tal {

// What the champion effects need of the actor that has just appeared. The
// actors implement it; they sit above this library.
class ChampionActor {
public:
    virtual ~ChampionActor() = default;
    virtual void GetPosition(float out[3]) const = 0;
    // CAbleToMakeEffect::LaunchEffect on the actor: the effect as its own.
    virtual void LaunchOwnEffect(int32_t effectId, const float position[3]) = 0;
};

// CEffectMgr::LaunchEffect with no target, parameter -1 and no reuse; true
// when the effect manager made an effect. The effect objects install it;
// until then every effect goes to the actor.
using ChampionEffectLaunch = bool (*)(int32_t ownerId, int32_t effectId, const float position[3]);
void SetChampionEffectLaunch(ChampionEffectLaunch launch);

}  // namespace tal

class CChampionMonsterMgr : public tal::TableMgrFrame<CChampionMonsterMgr> {
public:
    class lcData {
    public:
        virtual ~lcData() = default;
        float scale = 0.0f;
        std::vector<int32_t> effects;
    };

    static bool CreateInstance() { return MakeInstance(nullptr); }

    CChampionMonsterMgr() = default;

    bool Init();

    // Inserts unless the kind has a row.
    void AddData(int32_t kind, float scale);
    // Appends when the kind has a row.
    void AddEffectId(int32_t kind, int32_t effectId);

    bool HasEntry(int32_t kind) const { return m_table.count(kind) != 0; }
    // 0 for a kind without a row.
    float GetScale(int32_t kind) const;
    // Plays the kind's effects on an actor that has just appeared; always -1.
    int LaunchEffects(int32_t kind, tal::ChampionActor& actor, int32_t ownerId) const;

    std::map<int32_t, lcData> m_table;

private:
    static int AddItem(lua_State* L);
    static int AddEffect(lua_State* L);
};
