// The start-up order of the client tables; every step runs whatever the
// step before answered, and a missing file leaves its table empty.
#include "gamestate/CGameState.h"

#include "foundation/UserNotice.h"
#include "gamestate/GameStateHost.h"
#include "script/ItemTables.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"

namespace {

constexpr int kLastShadowJob = 32000;
constexpr const char* kSetupWindowTitle = "Talvenor Setup";
constexpr int kMsgSetupRunning = 3194;

}  // namespace

bool CGameState::LoadClientTables() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    OfferLookupSources();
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
    CloseSetupProgram();
    LoadFogTable();
    LoadLuaDataFiles();
    BuildWeaponHitSoundTable();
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

// The setup program may not run beside the client.
void CGameState::CloseSetupProgram() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    const uint64_t window = host.FindOtherProgramWindow(kSetupWindowTitle);
    if (!window) return;
    tal::ErrorMsg(MsgStr(kMsgSetupRunning), 0);
    host.CloseOtherProgramWindow(window);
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
