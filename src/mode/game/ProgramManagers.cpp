#include "mode/game/ProgramManagers.h"

#include "actor/CSignBoardMgr.h"
#include "app/CreateInstances.h"
#include "contents/CGuildMgr.h"
#include "contents/ClientAsyncWorks.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/skill/TalEffectHost.h"
#include "world/EffectHost.h"
#include "ui/controls/text/CTagMgr.h"

namespace {

// The launch seam whole: the manager's registered kinds and the skill effects.
TalEffectHost* g_managersTalHost = nullptr;

bool ManagersCreateEffects() {
    if (!CEffectMgr::CreateInstance()) return false;
    g_managersTalHost = new TalEffectHost(*CEffectMgr::GetInstance());
    tal::SetEffectHost(g_managersTalHost);
    return true;
}

void ManagersDestroyEffects() {
    if (&tal::GetEffectHost() == g_managersTalHost) tal::SetEffectHost(nullptr);
    delete g_managersTalHost;
    g_managersTalHost = nullptr;
    CEffectMgr::DestroyInstance();
}

// The guild layer reaches the game mode's emblem windows and connection
// through these; without a game mode nothing is refreshed, injected or sent.
bool InstallGuildMgr() {
    if (!CGuildMgr::CreateInstance()) return false;
    CGuildMgr::GetInstance().SetEmblemViewRefresher([](int32_t guildId) {
        if (CGameMode* mode = GetGameMode()) mode->RefreshEmblemWindows(guildId);
    });
    return true;
}

bool InstallEmblemDataMgr() {
    if (!CEmblemDataMgr::CreateInstance()) return false;
    CEmblemDataMgr::GetInstance().SetConnectionSource([]() -> CConnection* {
        CGameMode* mode = GetGameMode();
        return mode ? &mode->GetConnection() : nullptr;
    });
    return true;
}

}  // namespace

namespace tal {

void InstallManagersAboveTheShell() {
    SetCreationStep("CEffectMgr", ManagersCreateEffects, ManagersDestroyEffects);
    SetCreationStep("CEffectMemoryMgr", CEffectMemoryMgr::CreateInstance, CEffectMemoryMgr::DestroyInstance);
    SetCreationStep("CTagMgr", CTagMgr::CreateInstance, CTagMgr::DestroyInstance);
    SetCreationStep("CPlayerNameDictionary", CPlayerNameDictionary::CreateInstance,
                    CPlayerNameDictionary::DestroyInstance);
    SetCreationStep("CSignBoardMgr", CSignBoardMgr::CreateInstance, CSignBoardMgr::DestroyInstance);
    InstallQuestManagerStep();
    SetCreationStep(
        "CAsyncWorkMgr", [] { return ClientAsyncWorkMgr::CreateInstance(2); }, ClientAsyncWorkMgr::DestroyInstance);
    // Its destroyer drains the finished work and stops the workers.
    SetCreationStep(
        "CAsyncWorkMgr::Start",
        [] {
            auto* works = InstanceCAsyncWorkMgr();
            return works && works->Start();
        },
        ShutDownAsyncWork);
    InstallEntryQueueMgr();
    // ---- h60-http ----
    // ---- h60-account ----
    // ---- h60-emblem ----
    SetCreationStep("CGuildMgr", InstallGuildMgr, CGuildMgr::DestroyInstance);
    SetCreationStep("CEmblemDataMgr", InstallEmblemDataMgr, CEmblemDataMgr::DestroyInstance);
    // ---- h60-party ----
    // ---- h60-browser ----
    // The effect-tool data files call these on the main Lua state.
    efftool::InstallEffectToolHooks();
}

}  // namespace tal
