// The marriage proposal box (window 104); the game mode answers with the ids it kept.
#include "ui/windows/common/UICoupleAcceptWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kCoupleQuestionMsg = 737;
constexpr int kCoupleAnswer = 167;

}  // namespace

void UICoupleAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    id = static_cast<uint32_t>(a);
    shownName = b ? reinterpret_cast<const char*>(b) : "";
    ShowText(Bracketed(shownName, kCoupleQuestionMsg));
}

void UICoupleAcceptWnd::Answer(bool ok) {
    CloseBox();
    tal::ui::AcceptModeMsg(kCoupleAnswer, id, ok ? 1 : 0);
}

// It writes the trade request's record but is not restored from it.
void UICoupleAcceptWnd::Restore(std::span<const uint8_t>) {}
