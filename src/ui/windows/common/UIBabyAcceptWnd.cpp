// The adoption question (window 105); ok asks once more in window 110.
#include "ui/windows/common/UIBabyAcceptWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace {

constexpr int kBabyQuestionMsg = 794;
constexpr int kBabyAnswer = 173;
constexpr int kBabyConfirmWindow = 110;
constexpr int kBabyConfirmOpen = 91;
constexpr uint16_t kBabyBeginTag = 21500;

}  // namespace

// Here a is the id to answer with and b carries a pointer to the name's text; a null b shows an
// empty name.
void UIBabyAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    id = static_cast<uint32_t>(a);
    shownName = b ? reinterpret_cast<const char*>(b) : "";
    ShowText(Bracketed(shownName, kBabyQuestionMsg));
}

void UIBabyAcceptWnd::Answer(bool ok) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CloseBox();
    // A no is final and is sent at once with 0. A yes sends no answer from here: it only opens the
    // second question, with this box as the sender.
    if (!ok) {
        tal::ui::AcceptModeMsg(kBabyAnswer, id, 0);
        return;
    }
    if (UIWindow* confirm = windows.MakeWindow(kBabyConfirmWindow)) confirm->SendMsg(this, kBabyConfirmOpen);
}

// Saves the name alone, under tag 21502, two above the begin tag; the id is not written.
std::vector<uint8_t> UIBabyAcceptWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kBabyBeginTag);
    out.Text(kBabyBeginTag + 2, shownName);
    return out.Finish();
}

void UIBabyAcceptWnd::Restore(std::span<const uint8_t> payload) {
    tal::ui::WalkWindowState(payload, kBabyBeginTag, [this](const tal::ui::StateRecord& record) {
        // Records with other tags are skipped.
        if (record.tag != kBabyBeginTag + 2) return;
        const std::string name = record.Text();
        // Goes through Open so that the question text is rebuilt from the name. The id is set to
        // 0, and name must stay alive during the call because only its address is passed.
        Open(0, reinterpret_cast<intptr_t>(name.c_str()), 0);
    });
}
