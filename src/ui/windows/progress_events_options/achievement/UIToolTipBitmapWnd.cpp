/*
 * Shows a picture that sets the control's own size, with an optional item icon on top. SetContent
 * supplies the state that drawing, hovering and right clicks then read; an itemId of 0 or less
 * turns the item part off.
 */
#include "ui/windows/progress_events_options/achievement/UIToolTipBitmapWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "ui/controls/ControlBitmaps.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"

namespace {
constexpr int kItemInfoWnd = 12;
constexpr int kMsgShowItem = 24;
constexpr int kIconSize = 24;
}  // namespace

void UIToolTipBitmapWnd::SetContent(const std::string& bitmapName, const std::string* newToolTip,
                                    int32_t newItemId) {
    if (newToolTip) toolTip = *newToolTip;
    // If the picture fails to load, the previous bitmap and size stay.
    if (CBitmapRes* loaded = LoadControlBitmap(bitmapName, true)) {
        bitmap = loaded;
        Resize(loaded->width, loaded->height);
    }
    itemId = newItemId;
    Invalidate();
}

void UIToolTipBitmapWnd::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    if (bitmap) DrawBitmap(0, 0, bitmap, true);
    if (itemId <= 0) return;
    itemX = 20;
    itemY = 15;
    std::string path;
    CGameState::GetItemBmpPath(std::to_string(itemId), path, true);
    if (CBitmapRes* icon = LoadControlBitmap(path, false)) DrawBitmap(itemX, itemY, icon, true);
}

void UIToolTipBitmapWnd::OnMouseHover(int px, int py) {
    UIWindow::OnMouseHover(px, py);
    if (toolTip.empty()) return;
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    ShowModeBalloon(toolTip, sx, sy);
}

void UIToolTipBitmapWnd::OnRBtnDown(int px, int py) {
    if (itemId < 1) return;
    // The item responds in its own square, edges included: x from 20 to 44 and y from 15 to 39.
    if (px < itemX || px > itemX + kIconSize || py < itemY || py > itemY + kIconSize) return;
    // The item lives on this stack frame, so its address is good only during the SendMsg call
    // below.
    ItemInfo item;
    item.SetItemId(itemId);
    item.identified = 1;
    if (UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(kItemInfoWnd))
        info->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(&item));
}
