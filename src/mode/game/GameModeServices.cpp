/*
 * Connects the game mode to the lower layers by handing them host objects and small callbacks. One
 * call installs the hooks and its counterpart clears them in reverse order. The callbacks look up
 * the current game mode whenever they run, so they outlast any single mode and do nothing, or
 * answer empty or false, while there is none. The schedule services work the same way, reading the
 * windows, the connection and the companions at the moment of the question.
 */
#include "mode/game/GameModeServices.h"

#include "3dlib/CTexMgr.h"
#include "app/CModeMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/ScheduleServices.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/CGameModeMiniMap.h"
#include "mode/game/GameModeCrashFacts.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/GameModeNaviHost.h"
#include "network/CConnection.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviMgrWindowSource.h"

namespace tal {
namespace {

class GameScheduleServices final : public ScheduleServices {
public:
    // The leading :: is needed: without it the name would find this method and call itself without
    // end.
    std::string MsgStr(int number) override { return ::MsgStr(number); }
    bool IsGameModeCurrent() override { return GetGameMode() != nullptr; }
    void SendGameModeMsg(int message, int argument) override {
        if (CGameMode* mode = GetGameMode()) mode->SendMsg(message, argument, 0, 0, 0);
    }
    void Send(int length, const uint8_t* bytes) override { CTalConnection::GetInstance().Send(length, bytes); }
    bool IsMailComposeWndOpen() override { return UIWindowMgr::GetInstance().mailComposeWnd != nullptr; }
    bool IsFeedingBlocked() override { return UIWindowMgr::GetInstance().feedingBlocked != 0; }
    CompanionState GetHomunState() override {
        // The two companions mark absence differently: a homunculus needs an id above 0, while a
        // pet is missing only at -1. An id of 0 is thus no homunculus but does count as a pet.
        const HomunculusBlock& homun = GetGameState().m_companions.homun;
        return {homun.id, homun.id > 0, homun.values[HomunculusBlock::kHunger]};
    }
    CompanionState GetPetState() override {
        const PetRecord& pet = GetGameState().m_pet;
        return {pet.id, pet.id != -1, pet.hunger};
    }
    // Empty until the name has come, so the ranking notice waits for it;
    // asking is what requests it.
    std::string GetPlayerName(int32_t characterId) override {
        CPlayerNameDictionary& names = CPlayerNameDictionary::GetInstance();
        // GetName has to come before HasName: returning early on a missing name would mean it is
        // never requested. Whatever text GetName gives meanwhile is dropped.
        std::string name = names.GetName(static_cast<uint32_t>(characterId));
        return names.HasName(static_cast<uint32_t>(characterId)) ? name : std::string();
    }
};

// The setters below receive the addresses of these objects, which therefore have to live as long
// as the hooks are in place.
GameScheduleServices g_services;
GameModeLuaHost g_luaHost;
GameModeStateHost g_stateHost;
GameModeGroundGrid g_groundGrid;
GameModeNaviHost g_naviHost;
GameModeMiniMapHost g_miniMapHost;

}  // namespace

void InstallGameModeServices() {
    SetScheduleServices(&g_services);
    SetHostExtensions(&g_luaHost, &g_stateHost);
    SetCrashFactsProvider(&GetGameModeCrashFacts());
    SetGroundGridSource(&g_groundGrid);
    CTexMgr::SetVideoSizeHook(&GameModeVideoSize);
    CNaviMgr::GetInstance().SetHost(&g_naviHost);
    // Without a window source only these two callbacks are left out; the hooks after them are
    // still installed.
    if (NaviMgrWindowSource* windows = GetNaviMgrWindowSource()) {
        windows->modeMapName = [] {
            CGameMode* mode = GetGameMode();
            return mode ? mode->GetMapName() : std::string();
        };
        windows->playerDead = [] {
            CGameMode* mode = GetGameMode();
            return mode && mode->IsPlayerDead();
        };
    }
    minimap::SetMiniMapHost(&g_miniMapHost);
    // The handler captures nothing, so a quest link used while no game mode is current is simply
    // ignored.
    SetQuestLinkHandler([](int questId) {
        if (CGameMode* mode = GetGameMode()) mode->NotifyByKind(6, questId);
    });
}

void UninstallGameModeServices() {
    SetQuestLinkHandler(nullptr);
    minimap::SetMiniMapHost(nullptr);
    if (NaviMgrWindowSource* windows = GetNaviMgrWindowSource()) {
        windows->modeMapName = nullptr;
        windows->playerDead = nullptr;
    }
    CNaviMgr::GetInstance().SetHost(nullptr);
    CTexMgr::SetVideoSizeHook(nullptr);
    SetGroundGridSource(nullptr);
    SetCrashFactsProvider(nullptr);
    SetHostExtensions(nullptr, nullptr);
    SetScheduleServices(nullptr);
}

}  // namespace tal
