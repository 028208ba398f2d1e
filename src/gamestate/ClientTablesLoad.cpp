// The start-up order of the client tables; every step runs whatever the
// step before answered, and a missing file leaves its table empty.
#include "gamestate/CGameState.h"

#include "gamestate/GameStateHost.h"
#include "script/ItemTables.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"

namespace {

constexpr int kLastShadowJob = 32000;
constexpr int kWeaponClasses = 105;

}  // namespace

bool CGameState::LoadClientTables() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    BuildBodyHitSoundTable();
    LoadMp3NameTable();
    LoadIndoorRswTable();
    LoadViewPointTable();
    InitSkillTables();
    LoadMsgStringTable(host.GetServiceType());
    host.LoadMannerWords("manner.txt");
    LoadXmlTables();
    LoadMapNameTable();
    LoadItemTables();
    // The original closed a running setup program here; nothing of the kind
    // runs beside this client.
    LoadFogTable();
    LoadLuaDataFiles();
    LoadWeaponHitSounds();
    BuildJobNameTableKR();
    BuildJobNameTable();
    LoadShadowFactorTable();
    BuildChatCommandTable();
    ResetCharacterValues();
    ClearSessionLists();
    m_itemLists.inventory.clear();
    m_pingAndEmotions.pingSamples.clear();
    for (ItemInfo& item : m_tenSlotSets.equipment) item.Clear();
    BuildEmotionTexts();
    LoadBuyingStoreItemList();
    m_clientTables.isMapPosScaled = 0;
    m_clientTables.worldCount = -1;
    LoadMapPosTable();
    return LoadExceptionMinimapTable();
}

void CGameState::ReloadMapTables() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    LoadMsgStringTable(host.GetServiceType());
    host.LoadMannerWords("manner.txt");
    LoadXmlTables();
    LoadMapNameTable();
    LoadItemTables();
}

// Weapon classes the scripts name no sound for hit with the mace's.
void CGameState::LoadWeaponHitSounds() {
    auto& sounds = m_lookNames.hitSounds.weapon;
    sounds.assign(kWeaponClasses, "_hit_mace.wav");
    for (int id = 0; id < kWeaponClasses; ++id) {
        std::string name;
        if (CallLuaFunction(m_luaMgr.get(), "ReqWeaponHitWaveName", "d>s", id, &name) && !name.empty())
            sounds[size_t(id)] = name;
    }
}

// Jobs whose size the scripts do not give, or give as negative, have none.
void CGameState::LoadShadowFactorTable() {
    auto& factors = m_lookNames.words.shadowFactors;
    factors.clear();
    for (int job = 0; job <= kLastShadowJob; ++job) {
        double value = 0.0;
        if (CallLuaFunction(m_luaMgr.get(), "ReqshadowFactor", "d>l", job, &value) && value >= 0.0)
            factors[job] = float(value);
    }
}
