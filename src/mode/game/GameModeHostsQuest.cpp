// The quest manager in the program: its creation step, the ongoing quests in
// the game state's replay records and their reset at the character list, with
// the mail lists' reset there too.
#include "app/CreateInstances.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/Log.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/ProgramManagers.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

namespace tal {

std::vector<uint8_t> GameModeStateHost::SaveQuestState() {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    return quests ? quests->WriteReplayQuestList() : std::vector<uint8_t>{};
}

void GameModeStateHost::ClearQuestList() {
    if (CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance()) quests->ClearOngoingQuests();
}

void GameModeStateHost::ClearMailLists() {
    if (CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance()) mail->ClearAll();
}

void GameModeStateHost::RestoreQuestState(const std::vector<uint8_t>& bytes) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (quests && !quests->ReadReplayQuestList(bytes)) LogLine("replay: the quest record is damaged and was skipped");
}

void InstallQuestManagerStep() {
    // The quest scripts run as soon as the manager exists; their result is only reported by them.
    SetCreationStep(
        "CRenewQuestMgr",
        [] {
            if (!CRenewQuestMgr::CreateInstance()) return false;
            CRenewQuestMgr::GetInstance()->RegisterLuaAndLoad();
            return true;
        },
        CRenewQuestMgr::DestroyInstance);
}

}  // namespace tal
