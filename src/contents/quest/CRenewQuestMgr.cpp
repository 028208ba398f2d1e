/*
 * Holds the single quest manager and its two maps, ongoing and recommended quests, both keyed by
 * quest id. CreateInstance has to succeed before GetInstance returns anything but null. The
 * setters change records that are already stored and report whether they found one, while the
 * store, insert and script methods may add records until a map holds kMaxQuests. Lookups come in
 * pairs: Find returns null for an unknown id, Get returns a default record. Changing a record does
 * not redraw anything; the caller follows up with RefreshQuestWindows.
 */
#include "contents/quest/CRenewQuestMgr.h"

#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <memory>

namespace {

constexpr int kQuestDisplayWindow = 204;
constexpr int kQuestWindow = 321;
constexpr int kRebuildMessage = 23;

CRenewQuestMgr* g_instance = nullptr;

}  // namespace

CRenewQuestMgr::~CRenewQuestMgr() = default;

// The new object stays in a unique_ptr until constructed_ has been checked, so a rejected one is
// freed on return. A call while an instance exists returns false and leaves that instance alone.
bool CRenewQuestMgr::CreateInstance() {
    if (g_instance) return false;
    std::unique_ptr<CRenewQuestMgr> made(new CRenewQuestMgr());
    if (!made->constructed_) return false;
    g_instance = made.release();
    return true;
}

// Deleting null does nothing, so this may be called without an instance. Pointers and references
// handed out by the lookups end with the manager.
void CRenewQuestMgr::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

CRenewQuestMgr* CRenewQuestMgr::GetInstance() { return g_instance; }

// An unknown id yields one shared default record, so a caller that must tell unknown from default
// needs FindOngoingQuest.
const OngoingQuestInfo& CRenewQuestMgr::GetOngoingQuest(uint32_t questId) const {
    static const OngoingQuestInfo kDefault;
    const OngoingQuestInfo* found = FindOngoingQuest(questId);
    return found ? *found : kDefault;
}

const OngoingQuestInfo* CRenewQuestMgr::FindOngoingQuest(uint32_t questId) const {
    auto it = ongoing_.find(questId);
    return it == ongoing_.end() ? nullptr : &it->second;
}

const RecommendedQuestInfo& CRenewQuestMgr::GetRecommendedQuest(uint32_t questId) const {
    static const RecommendedQuestInfo kDefault;
    const RecommendedQuestInfo* found = FindRecommendedQuest(questId);
    return found ? *found : kDefault;
}

const RecommendedQuestInfo* CRenewQuestMgr::FindRecommendedQuest(uint32_t questId) const {
    auto it = recommended_.find(questId);
    return it == recommended_.end() ? nullptr : &it->second;
}

// Never adds a record. ReadReplayQuestList uses the false result to learn that the quest still has
// to be built.
bool CRenewQuestMgr::SetOngoingViewFlag(uint32_t questId, uint8_t state) {
    auto it = ongoing_.find(questId);
    if (it == ongoing_.end()) return false;
    it->second.state = state;
    return true;
}

bool CRenewQuestMgr::SetOngoingSimpleView(uint32_t questId, uint8_t simpleView) {
    auto it = ongoing_.find(questId);
    if (it == ongoing_.end()) return false;
    it->second.simpleView = simpleView;
    return true;
}

bool CRenewQuestMgr::SetRecommendedActive(uint32_t questId, uint8_t state) {
    auto it = recommended_.find(questId);
    if (it == recommended_.end()) return false;
    it->second.state = state;
    return true;
}

void CRenewQuestMgr::RemoveOngoingQuest(uint32_t questId) { ongoing_.erase(questId); }

void CRenewQuestMgr::ClearOngoingQuests() { ongoing_.clear(); }

// A known id is overwritten even when the map is full; a new id is dropped silently once 4096
// records are stored.
void CRenewQuestMgr::StoreOngoingQuest(uint32_t questId, const OngoingQuestInfo& record) {
    auto it = ongoing_.find(questId);
    if (it != ongoing_.end()) {
        it->second = record;
        return;
    }
    if (ongoing_.size() >= kMaxQuests) return;
    ongoing_.emplace(questId, record);
}

// Erasing first frees the slot, so replacing a record also works in a full map. The old record
// goes completely, including its infoLists.
void CRenewQuestMgr::InsertRecommendedQuest(uint32_t questId, const RecommendedQuestInfo& record) {
    recommended_.erase(questId);
    if (recommended_.size() >= kMaxQuests) return;
    recommended_.emplace(questId, record);
}

// The pointer leads into a std::map node, so it survives later insertions and ends only when this
// record is erased or the map is cleared.
OngoingQuestInfo* CRenewQuestMgr::OngoingForScript(uint32_t questId) {
    auto it = ongoing_.find(questId);
    if (it != ongoing_.end()) return &it->second;
    if (ongoing_.size() >= kMaxQuests) return nullptr;
    return &ongoing_.emplace(questId, OngoingQuestInfo{}).first->second;
}

RecommendedQuestInfo* CRenewQuestMgr::RecommendedForScript(uint32_t questId) {
    auto it = recommended_.find(questId);
    if (it != recommended_.end()) return &it->second;
    if (recommended_.size() >= kMaxQuests) return nullptr;
    return &recommended_.emplace(questId, RecommendedQuestInfo{}).first->second;
}

// One window is only invalidated, the other is sent the rebuild message; a window that GetWindow
// does not find is skipped.
void CRenewQuestMgr::RefreshQuestWindows() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* display = windows.GetWindow(kQuestDisplayWindow)) display->Invalidate();
    if (UIWindow* quest = windows.GetWindow(kQuestWindow)) quest->SendMsg(nullptr, kRebuildMessage, 1);
}
