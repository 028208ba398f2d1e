/*
 * Keeps ongoing quests by id and hands them out as copies, so a caller's changes reach the map
 * only through StoreOngoingQuest or SetOngoingViewFlag. Storing does not redraw anything;
 * RefreshQuestWindows is a separate call.
 */
#include "contents/CRenewQuestMgr.h"

#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kQuestDisplayWindow = 204;
constexpr int kQuestDetailWindow = 322;

}  // namespace

CRenewQuestMgr& CRenewQuestMgr::GetInstance() {
    static CRenewQuestMgr instance;
    return instance;
}

bool CRenewQuestMgr::GetOngoingQuest(uint32_t questId, RenewQuest& out) const {
    auto it = quests_.find(questId);
    if (it == quests_.end()) return false;
    out = it->second;
    return true;
}

void CRenewQuestMgr::StoreOngoingQuest(const RenewQuest& quest) {
    // When the map is full, a held quest can still be updated; only a new id is refused, and the
    // caller is not told.
    if (quests_.size() >= kMaxQuests && !quests_.count(quest.questId)) return;
    quests_[quest.questId] = quest;
}

bool CRenewQuestMgr::SetOngoingViewFlag(uint32_t questId, uint8_t active) {
    auto it = quests_.find(questId);
    if (it == quests_.end()) return false;
    it->second.active = active;
    return true;
}

void CRenewQuestMgr::QueryOngoingQuestInfo(uint32_t questId, const RenewQuest& record) {
    // The id argument wins over the one inside the record, so the map key and the stored questId
    // agree.
    RenewQuest quest = record;
    quest.questId = questId;
    StoreOngoingQuest(quest);
}

std::string CRenewQuestMgr::MakeJobLevelText(const RenewQuestObjective& objective) {
    // Words 3 and 4 bound the levels of the monsters that count.
    return "Lv " + std::to_string(objective.words[2]) + " ~ " + std::to_string(objective.words[3]);
}

void CRenewQuestMgr::RefreshQuestWindows() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* display = windows.GetWindow(kQuestDisplayWindow)) display->Invalidate();
    if (UIWindow* detail = windows.GetWindow(kQuestDetailWindow)) detail->SendMsg(nullptr, 23);
}
