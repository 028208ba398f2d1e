/*
 * Shows a short notice with a close button and takes it down again after a set time. OnCreate
 * records the start time and OnProcess compares it with the clock. A timeout and a click on the
 * button end in the same control message, which is handed to the parent.
 */
#include "ui/windows/items/inventory/UINoticeMessageBox_LockSellItem.h"

#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>

namespace {

constexpr int kNoticeMsgNotSoldToNpcs = 2951;
constexpr int kNoticeCloseId = 186;
constexpr const char* kNoticeCloseBitmap = TAL_UI_FOLDER "inventory\\bt_close.bmp";
constexpr const char* kNoticeBackdrop = TAL_UI_FOLDER "inventory\\popup_itemDeal_lock.bmp";

}  // namespace

void UINoticeMessageBox_LockSellItem::OnCreate(int, int) {
    createdAt = tal::platform::TimeGetTime();
    AddBitmapButton(*this, kNoticeCloseId, 229, 4, SamePictures(kNoticeCloseBitmap), kPressableSize);
}

void UINoticeMessageBox_LockSellItem::OnProcess() {
    // The timeout sends the button's own message, so there is one way to close. With the default
    // of 2000 ms, 2000 elapsed still shows the notice and 2001 closes it.
    if (tal::platform::TimeGetTime() - createdAt > shownMs) SendMsg(this, 6, kNoticeCloseId);
}

void UINoticeMessageBox_LockSellItem::OnDraw() {
    ClearDC(kColourKey);
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(kNoticeBackdrop), false);
    DrawTextCentered(0, 5, MsgStr(kNoticeMsgNotSoldToNpcs).c_str(), width, 0, 12, 0xFFFFFF, false);
}

int UINoticeMessageBox_LockSellItem::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                              intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // The inventory takes the notice away; it must not be touched after this.
    if (a == kNoticeCloseId && parent) return parent->SendMsg(this, 6, kNoticeCloseId);
    return 0;
}
