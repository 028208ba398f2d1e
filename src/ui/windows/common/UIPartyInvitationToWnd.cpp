/*
 * Asks for a character's name and passes it to the current mode as an invitation. It reuses the
 * party setting window's OK and Cancel but builds its own content, so none of the option radios
 * exist here. OK leaves the window open with the name selected, ready to be typed over; Cancel
 * deletes it.
 */
#include "ui/windows/common/UIPartyInvitationToWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kInviteTitleMsg = 2056;
constexpr int kInviteLabelMsg = 2058;
constexpr int kInviteNoNameMsg = 2072;
constexpr uint32_t kInviteRefusalColour = 255;

}  // namespace

void UIPartyInvitationToWnd::OnCreate(int, int) {
    inviteEdit = new UIEditCtrl;
    inviteEdit->Create(120, 20);
    inviteEdit->UIWindow::Move(20, 42);
    inviteEdit->maxLength = kMaxNameChars;
    inviteEdit->SetBackColor(230, 230, 230);
    AddChild(inviteEdit);
    // False leaves defaultControlId alone, so OK is not made the default control.
    MakeOkCancel(false);
    UIWindowMgr::GetInstance().SetFocus(inviteEdit);
}

void UIPartyInvitationToWnd::OnDraw() {
    const std::string title = MsgStr(kInviteTitleMsg);
    const int bar = DrawTitleBar(true, title.c_str());
    DrawBody(bar, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    const std::string label = MsgStr(kInviteLabelMsg);
    TextOut(10, 22, label.c_str(), 0, 0, 12, 0x000000, false, false);
}

int UIPartyInvitationToWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kOkId) {
        const std::string name = inviteEdit ? inviteEdit->GetText() : std::string();
        if (inviteEdit) inviteEdit->SelectAll();
        if (name.empty()) {
            UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kInviteNoNameMsg), kInviteRefusalColour);
        } else if (CMode* current = GetModeMgr().GetCurMode()) {
            // The pointer is to a local string, valid only during this call.
            current->SendMsg(kModeInvite, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
        }
        return 0;
    }
    if (msg == 6 && a == kCancelId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    // This skips the direct base on purpose of effect: mode is still kModeNoParty here, so
    // UIPartySettingWnd's refresh would delete window 53.
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
