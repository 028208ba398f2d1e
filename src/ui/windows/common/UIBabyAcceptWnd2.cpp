// The adoption confirmation (window 110), opened by ok in window 105.
#include "ui/windows/common/UIBabyAcceptWnd2.h"

#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace {

constexpr int kBabyConfirmMsg = 2965;
constexpr int kBabyConfirmAnswer = 173;
constexpr uint16_t kBabyConfirmBeginTag = 21550;

}  // namespace

// The three opening values carry nothing for this question, so the text is the fixed message
// alone.
void UIBabyAcceptWnd2::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    ShowText(MsgStr(kBabyConfirmMsg));
}

// The box closes first; then the answer goes out with 1 for ok and 0 for a refusal.
void UIBabyAcceptWnd2::Answer(bool ok) {
    CloseBox();
    tal::ui::AcceptModeMsg(kBabyConfirmAnswer, id, ok ? 1 : 0);
}

// The state is a begin tag without fields. Restore has to walk it with the same tag and passes no
// field handler.
std::vector<uint8_t> UIBabyAcceptWnd2::GetStateData() { return tal::ui::WindowStateWriter(kBabyConfirmBeginTag).Finish(); }

void UIBabyAcceptWnd2::Restore(std::span<const uint8_t> payload) { tal::ui::WalkWindowState(payload, kBabyConfirmBeginTag, nullptr); }
