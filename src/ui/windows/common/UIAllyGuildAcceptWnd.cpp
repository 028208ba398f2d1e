// The guild alliance request box (window 72).
#include "ui/windows/common/UIAllyGuildAcceptWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kAllyQuestionMsg = 393;
constexpr int kAllyAnswer = 120;

}  // namespace

void UIAllyGuildAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    id = static_cast<uint32_t>(a);
    shownName = b ? reinterpret_cast<const char*>(b) : "";
    ShowText(Bracketed(shownName, kAllyQuestionMsg));
}

void UIAllyGuildAcceptWnd::Answer(bool ok) {
    CloseBox();
    tal::ui::AcceptModeMsg(kAllyAnswer, id, ok ? 1 : 0);
}

// It writes the trade request's record but is not restored from it.
void UIAllyGuildAcceptWnd::Restore(std::span<const uint8_t>) {}
