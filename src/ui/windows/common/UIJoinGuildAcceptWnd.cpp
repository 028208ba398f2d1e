// The guild invitation box (window 70); the name is masked again before it shows.
#include "ui/windows/common/UIJoinGuildAcceptWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace {

constexpr int kGuildQuestionMsg = 377;
constexpr int kGuildAnswer = 114;
constexpr uint16_t kGuildBeginTag = 21800;
// Deleted when the invitation is accepted; a refusal leaves them open.
constexpr int kGuildOtherWindows[] = {214, 213, 212};

}  // namespace

void UIJoinGuildAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    id = static_cast<uint32_t>(a);
    shownName = b ? reinterpret_cast<const char*>(b) : "";
    // Masks the member itself, so the question below and the state saved by GetStateData both
    // carry the masked name.
    CMannerFilter::GetInstance().MaskIfForbidden(shownName);
    ShowText(Bracketed(shownName, kGuildQuestionMsg));
}

void UIJoinGuildAcceptWnd::Answer(bool ok) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CloseBox();
    // Joining closes the guild windows that belonged to the old state.
    if (ok)
        for (int other : kGuildOtherWindows) windows.DeleteWindow(other);
    // Sends back the id given to Open, with 1 for joining and 0 for refusing.
    tal::ui::AcceptModeMsg(kGuildAnswer, id, ok ? 1 : 0);
}

std::vector<uint8_t> UIJoinGuildAcceptWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kGuildBeginTag);
    // Goes out under tag 21802, the one record Restore picks out.
    out.Text(kGuildBeginTag + 2, shownName);
    return out.Finish();
}

void UIJoinGuildAcceptWnd::Restore(std::span<const uint8_t> payload) {
    tal::ui::WalkWindowState(payload, kGuildBeginTag, [this](const tal::ui::StateRecord& record) {
        if (record.tag != kGuildBeginTag + 2) return;
        const std::string name = record.Text();
        // Going through Open masks the restored name again and rebuilds the question from it, so
        // the question text needs no record of its own.
        Open(0, reinterpret_cast<intptr_t>(name.c_str()), 0);
    });
}
