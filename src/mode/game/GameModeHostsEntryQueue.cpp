// The replay's entry-queue chunk: the manager's current queue, waiting flag
// and two names, and the stand-by window's information.
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "mode/game/GameModeHosts.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstring>

namespace tal {

// Gathers the state from two sources, the manager and its windows. Without a manager the default
// state is returned and the windows are not looked at.
EntryQueueReplayState GameModeStateHost::GetEntryQueueState() {
    EntryQueueReplayState state;
    const CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    if (!queues) return state;
    if (queues->current) {
        state.hasSelection = true;
        state.selectedId = queues->current->id;
    }
    state.waiting = queues->waiting;
    // The names are fixed arrays; strnlen stops at kNameBytes, so one that fills its array without
    // a terminator is not read past the end.
    state.queueName.assign(queues->lastQueueName, strnlen(queues->lastQueueName, CEntryQueueMgr::kNameBytes));
    state.secondText.assign(queues->echoName, strnlen(queues->echoName, CEntryQueueMgr::kNameBytes));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The cast gives null both for a window that is not there and for one of another type, so
    // either leaves the window fields at their defaults.
    if (const auto* list = dynamic_cast<const EntryQueueListView*>(windows.GetWindow(CEntryQueueMgr::kQueueListWnd))) {
        state.queueWindowOpen = true;
        state.queueWindowNumber = list->GetSelectedRow();
    }
    // Here the window's presence is not enough: the flag takes the result of GetInfo, which also
    // receives the name and the two numbers to fill.
    if (const auto* standBy = dynamic_cast<const EntryQueueStandByView*>(windows.GetWindow(CEntryQueueMgr::kStandByWnd)))
        state.standByWindowOpen = standBy->GetInfo(state.standByName, state.standByFirst, state.standBySecond);
    return state;
}

void GameModeStateHost::SelectEntryQueue(int32_t entryId) {
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    if (!queues) return;
    // An unknown id keeps the earlier selection. The manager points at its found record rather
    // than holding a copy.
    if (EntryQueueInfo* record = queues->Find(entryId)) queues->current = record;
}

void GameModeStateHost::SetEntryQueueWaiting(uint8_t waiting) {
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) queues->waiting = waiting;
}

void GameModeStateHost::SetEntryQueueName(const std::string& name) {
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) queues->SetLastQueueName(name);
}

void GameModeStateHost::SetEntryQueueSecondText(const std::string& text) {
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) queues->SetEchoName(text);
}

void GameModeStateHost::SetStandByInfo(const std::string& name, int32_t first, int32_t second) {
    UIWindow* standBy = UIWindowMgr::GetInstance().GetWindow(CEntryQueueMgr::kStandByWnd);
    // Reaches only a stand-by window that already exists; otherwise the information is dropped, so
    // the window has to be made first.
    if (auto* view = dynamic_cast<EntryQueueStandByView*>(standBy)) view->SetInfo(name, first, second);
}

}  // namespace tal
