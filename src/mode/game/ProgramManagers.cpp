/*
 * Registers how the program's managers are made and taken down, as named steps that pair a
 * creator, which reports success, with a destroyer. Several creators also wire the new manager to
 * the game mode, the effect host or the login session, which the manager would otherwise not
 * reach. The same installer hands over the function that saves linked settings and installs the
 * effect-tool hooks.
 */
#include "mode/game/ProgramManagers.h"

#include "actor/CSignBoardMgr.h"
#include "actor/CUIResourceMgr.h"
#include "app/CModeMgr.h"
#include "app/CreateInstances.h"
#include "app/ShellHost.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataMgr.h"
#include "contents/emblem/CEmblemDataMgr.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "contents/twitter/CTwitterDataMgr.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/skill/TalEffectHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/WebServiceStartup.h"
#include "mode/login/LoginSession.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "world/EffectHost.h"

namespace {

// The launch seam whole: the manager's registered kinds and the skill effects.
TalEffectHost* g_managersTalHost = nullptr;

// The manager comes first because the host is built on a reference to it. If it cannot be made,
// the effect host in place is left alone.
bool ManagersCreateEffects() {
    if (!CEffectMgr::CreateInstance()) return false;
    g_managersTalHost = new TalEffectHost(*CEffectMgr::GetInstance());
    tal::SetEffectHost(g_managersTalHost);
    return true;
}

void ManagersDestroyEffects() {
    // The host is withdrawn before it is deleted, so that nobody is handed a dead one, and only if
    // it is still ours: a host set by someone else stays. The manager goes last, since our host
    // was built on it. After a failed creation the pointer is null and the delete does nothing.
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
    // The connection is looked up at each request rather than stored, so the one of a mode that
    // has ended is not handed out.
    CEmblemDataMgr::GetInstance().SetConnectionSource([]() -> CConnection* {
        CGameMode* mode = GetGameMode();
        return mode ? &mode->GetConnection() : nullptr;
    });
    return true;
}

}  // namespace

namespace tal {

// Account data is saved in both cases. Character data is saved, and the board asked to stop
// recruiting, only when gameMode is true. A manager that does not exist is skipped without holding
// up the others.
void SaveLinkedSettings(bool gameMode) {
    if (CAccountLinkedUserDataMgr* account = CAccountLinkedUserDataMgr::GetInstance()) account->Save();
    if (!gameMode) return;
    if (CCharacterLinkedUserDataMgr* character = CCharacterLinkedUserDataMgr::GetInstance()) character->Save();
    if (CAdventurerAgencyMgr* board = CAdventurerAgencyMgr::GetInstance()) board->RequestStopRecruiting();
}

// Registers the steps in one place. A creator that answers false reports that its manager could
// not be made, so the custom ones below must pass a failure on.
void InstallManagersAboveTheShell() {
    SetCreationStep("CEffectMgr", ManagersCreateEffects, ManagersDestroyEffects);
    SetCreationStep("CEffectMemoryMgr", CEffectMemoryMgr::CreateInstance, CEffectMemoryMgr::DestroyInstance);
    SetCreationStep("CTagMgr", CTagMgr::CreateInstance, CTagMgr::DestroyInstance);
    SetCreationStep("CPlayerNameDictionary", CPlayerNameDictionary::CreateInstance,
                    CPlayerNameDictionary::DestroyInstance);
    SetCreationStep("CSignBoardMgr", CSignBoardMgr::CreateInstance, CSignBoardMgr::DestroyInstance);
    SetCreationStep("CUIResourceMgr", CUIResourceMgr::CreateInstance, CUIResourceMgr::DestroyInstance);
    SetCreationStep("CTadexSystemMgr", CTadexSystemMgr::CreateInstance, CTadexSystemMgr::DestroyInstance);
    InstallQuestManagerStep();
    SetCreationStep(
        "CAsyncWorkMgr", [] { return ClientAsyncWorkMgr::CreateInstance(2); }, ClientAsyncWorkMgr::DestroyInstance);
    // Its destroyer drains the finished work and stops the workers.
    SetCreationStep(
        "CAsyncWorkMgr::Start",
        [] {
            // Starting is a step apart from creating, and a missing manager counts as a failed
            // start.
            auto* works = InstanceCAsyncWorkMgr();
            return works && works->Start();
        },
        ShutDownAsyncWork);
    InstallEntryQueueMgr();
    SetCreationStep("CCURLMgr", CreateWebServices, DestroyWebServices);
    SetCreationStep("CAccountLinkedUserDataMgr", CAccountLinkedUserDataMgr::CreateInstance,
                    CAccountLinkedUserDataMgr::DestroyInstance);
    SetCreationStep(
        "CCharacterLinkedUserDataMgr",
        [] {
            // The loader is set only once the manager exists. It reads the character slot when it
            // runs, not when it is set, so it follows the slot chosen by then.
            if (!CCharacterLinkedUserDataMgr::CreateInstance()) return false;
            // This computer's levels are kept per character slot.
            CCharacterLinkedUserDataMgr::SetRegistryLoader(
                [] { UIWindowMgr::GetInstance().LoadSkillUseLevels(GetLoginSession().charSlot); });
            return true;
        },
        CCharacterLinkedUserDataMgr::DestroyInstance);
    SetCreationStep("CWhisperBlockMgr", CWhisperBlockMgr::CreateInstance, CWhisperBlockMgr::DestroyInstance);
    // The saver is a plain function that looks up its managers on each call, so it can be set
    // before any of them exists.
    SetLinkedDataSaver(SaveLinkedSettings);
    SetCreationStep("CGuildMgr", InstallGuildMgr, CGuildMgr::DestroyInstance);
    SetCreationStep("CEmblemDataMgr", InstallEmblemDataMgr, CEmblemDataMgr::DestroyInstance);
    SetCreationStep("CAdventurerAgencyMgr", CAdventurerAgencyMgr::CreateInstance, CAdventurerAgencyMgr::DestroyInstance);
    // The browsers live as long as the posting manager: gone before the game state and the mouse.
    SetCreationStep(
        "CTwitterDataMgr",
        [] {
            // The browsers are put in place before the posting manager is made, whether or not its
            // creation then succeeds.
            InstallBrowsers();
            return CTwitterDataMgr::CreateInstance();
        },
        [] {
            // The browsers go first, while the posting manager still exists.
            UninstallBrowsers();
            CTwitterDataMgr::DestroyInstance();
        });
    // The effect-tool data files call these on the main Lua state.
    efftool::InstallEffectToolHooks();
}

}  // namespace tal
