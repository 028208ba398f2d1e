#include "ui/framework/UIWindowMgr.h"

#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindow.h"

#include <algorithm>

UIWindowMgr& UIWindowMgr::GetInstance() {
    static UIWindowMgr instance;
    return instance;
}

int UIWindowMgr::SendMsg(int message, const std::string& text, uint32_t colour, int arg3, int) {
    if (message == 4) {
        loadingPercent = arg3;
        return 0;
    }
    if (message != 1) return 0;
    if (text == "No Msg" || text == "NO MSG") return 0;
    std::lock_guard lock(mutex_);
    pending_.push_back({text, colour == 0 ? 0xFFFFFFu : colour});
    return 0;
}

std::vector<UIWindowMgr::ChatLine> UIWindowMgr::PendingChatLines() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void UIWindowMgr::AddWindow2(UIWindow* window) {
    if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void UIWindowMgr::RemoveWindow(UIWindow* window) {
    if (!window || IsRemovalQueued(window)) return;
    std::erase(windows_, window);
    removed_.push_back(window);
}

bool UIWindowMgr::IsRemovalQueued(const UIWindow* window) const {
    return std::find(removed_.begin(), removed_.end(), window) != removed_.end();
}

void UIWindowMgr::DeleteRemovedWindows() {
    std::vector<UIWindow*> removed;
    removed.swap(removed_);
    for (UIWindow* window : removed) delete window;
}

std::vector<uint8_t> UIWindowMgr::MakeDragAllRecords() const { return tal::ui::MakeDragAllRecords(m_isDragAll); }

int UIWindowMgr::ReadDragAllRecords(std::span<const uint8_t> bytes) {
    return tal::ui::ReadDragAllRecords(bytes, m_isDragAll);
}

std::vector<uint8_t> UIWindowMgr::MakeEmptyUIRecords() const { return tal::ui::MakeEmptyUIRecords(); }

int UIWindowMgr::ReadEmptyUIRecords(std::span<const uint8_t> bytes) const { return tal::ui::ReadEmptyUIRecords(bytes); }
