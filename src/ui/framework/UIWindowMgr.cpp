#include "ui/framework/UIWindowMgr.h"

#include "ui/framework/UIReplayRecords.h"

UIWindowMgr& UIWindowMgr::GetInstance() {
    static UIWindowMgr instance;
    return instance;
}

int UIWindowMgr::SendMsg(int message, const std::string& text, uint32_t colour, int, int) {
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

std::vector<uint8_t> UIWindowMgr::MakeDragAllRecords() const { return tal::ui::MakeDragAllRecords(m_isDragAll); }

int UIWindowMgr::ReadDragAllRecords(std::span<const uint8_t> bytes) {
    return tal::ui::ReadDragAllRecords(bytes, m_isDragAll);
}

std::vector<uint8_t> UIWindowMgr::MakeEmptyUIRecords() const { return tal::ui::MakeEmptyUIRecords(); }

int UIWindowMgr::ReadEmptyUIRecords(std::span<const uint8_t> bytes) const { return tal::ui::ReadEmptyUIRecords(bytes); }
