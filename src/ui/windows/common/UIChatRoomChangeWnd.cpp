/*
 * Fills the inherited creation form with the settings of an existing room when kMsgRoom brings
 * them, and leaves every other message to the base form.
 */
#include "ui/windows/common/UIChatRoomChangeWnd.h"

#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindowMgr.h"

int UIChatRoomChangeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgRoom) return UIChatRoomMakeWnd::SendMsg(sender, msg, a, b, c, d);
    const auto* room = reinterpret_cast<const ChatRoomInfo*>(a);
    if (!room) return 0;
    // The limit label keeps its last choice; only the value follows the room.
    memberLimit = room->memberLimit;
    if (passwordEdit) passwordEdit->SetText(room->password.c_str());
    if (titleEdit) {
        titleEdit->SetText(room->title.c_str());
        // With the focus on the title and its text selected, typing replaces the old title at
        // once.
        UIWindowMgr::GetInstance().SetFocus(titleEdit);
        titleEdit->SelectAll();
    }
    // Radio 0 is public and 1 private; the buttons show the change only once TellRadios has run.
    privateChosen = room->isPublic ? 0 : 1;
    TellRadios();
    if (auto* button = dynamic_cast<UIButton*>(closeButton)) button->SetToolTip("");
    Invalidate();
    return 0;
}
