/*
 * Makes one bitmap button fill the window and turns its press into a game mode message.
 */
#include "ui/windows/common/UInCash_CallWnd.h"

#include "ui/framework/UIDragRecord.h"

void UInCash_CallWnd::OnCreate(int, int) {
    // The icon is the whole window.
    MakeBitmapButton(kCallId, 0, 0, "basic_interface\\cash_call", "", true);
}

int UInCash_CallWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Message 6 ends here with 0 whatever its id, so the base class handles only the other
    // messages.
    if (msg == 6) {
        if (a == kCallId) tal::ui::GameModeMsg(kModeMsgOpenShop, 0);
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
