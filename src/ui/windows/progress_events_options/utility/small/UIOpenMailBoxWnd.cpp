/*
 * Puts a single bitmap button in the window and turns its click, message 6 with kIconId, into a
 * toggle of the inbox window. Whether the inbox is open is asked of UIWindowMgr at each click, so
 * no state is kept here.
 */
#include "ui/windows/progress_events_options/utility/small/UIOpenMailBoxWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr uint32_t kMailRed = 0x0000FF;

}  // namespace

void UIOpenMailBoxWnd::OnCreate(int, int) {
    AddBitmapButton(*this, kIconId, 0, 0,
                    SamePictures(TAL_UI_FOLDER "basic_interface\\tadexsystem\\renewal\\icon_noti_gotmail.bmp"),
                    kPressableSize);
}

int UIOpenMailBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6 || a != kIconId) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The refining window holds items the mail could take: no inbox beside it.
    if (windows.GetWindow(kRefineWindowId)) {
        // This test comes before the toggle, so with the refining window open a click neither
        // opens nor closes the inbox.
        windows.SendMsg(1, MsgStr(kRefiningRefusal), kMailRed);
        return 0;
    }
    if (windows.GetWindow(kInboxWindowId))
        windows.DeleteWindow(kInboxWindowId);
    else
        windows.MakeWindow(kInboxWindowId);
    return 0;
}
