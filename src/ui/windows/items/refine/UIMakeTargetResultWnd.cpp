/*
 * Shows two lines about one make, chosen by a success flag that a result message sets. Until that
 * message arrives the item id is 0 and the failure texts are drawn. A message from a control
 * closes the window, whichever control sent it.
 */
#include "ui/windows/items/refine/UIMakeTargetResultWnd.h"

#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"

#include <string>

void UIMakeTargetResultWnd::OnCreate(int w, int h) {
    AddBitmapButton(*this, kOkControl, w - 91, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    defaultControlId = kOkControl;
}

int UIMakeTargetResultWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    if (msg == kMsgResult) {
        // The id is replaced by each result, while the flag below only ever goes up; a later
        // failure on the same window still shows the success texts.
        itemId = static_cast<int32_t>(a);
        // Once made, it stays made.
        if (b != 0) success = 1;
        Invalidate();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIMakeTargetResultWnd::OnDraw() {
    DrawTitleBar(false, "");
    DrawBody(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    ItemInfo item;
    item.SetItemId(itemId);
    item.identified = 1;
    const std::string name = item.GetDisplayName();
    // Both lines follow the one flag: success takes 429 and 431, anything else 428 and 430.
    const std::string first = name + MsgStr(success == 1 ? 429 : 428);
    const std::string second = name + MsgStr(success == 1 ? 431 : 430);
    DrawTextShadow(16, 2, first.c_str(), 0, 0xFFFFFF, 0, 0, 12, false);
    DrawTextShadow(16, 42, second.c_str(), 0, 0xFFFFFF, 0, 0, 12, false);
}
