/*
 * Shows two toggle icons side by side and keeps them at a corner the chat window sends. Clicks and
 * click messages both end in OnLBtnDown, which flips a shared flag and redraws.
 */
#include "ui/windows/chat/UISubChatMiniWnd.h"

#include "resource/CBitmapRes.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

bool g_subChatMiniIcons[UISubChatMiniWnd::kIconCount] = {false, false};

}  // namespace

// Any index other than 0 means the second icon, so the array is never overrun.
bool& UISubChatMiniWnd::IconOn(int icon) { return g_subChatMiniIcons[icon == 0 ? 0 : 1]; }

void UISubChatMiniWnd::OnCreate(int, int) { Resize(kIconCount * kIconSize, kIconSize); }

void UISubChatMiniWnd::OnDraw() {
    ClearDC(kColourKey);
    const char* first = IconOn(0) ? TAL_UI_FOLDER "basic_interface\\st_a.tga" : TAL_UI_FOLDER "basic_interface\\st_b.tga";
    const char* second = IconOn(1) ? TAL_UI_FOLDER "basic_interface\\bt_a.tga" : TAL_UI_FOLDER "basic_interface\\bt_b.tga";
    if (CBitmapRes* icon = tal::ui::GetUiBitmap(first)) DrawBitmap(0, 0, icon, true);
    if (CBitmapRes* icon = tal::ui::GetUiBitmap(second)) DrawBitmap(kIconSize, 0, icon, true);
}

void UISubChatMiniWnd::OnLBtnDown(int px, int) {
    // From 1 to 32 is the first icon; 0 and anything above 32 count as the second.
    bool& flag = IconOn(px >= 1 && px <= kIconSize ? 0 : 1);
    flag = !flag;
    SendMsg(this, 6, 256);
    Invalidate();
}

int UISubChatMiniWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kIdFollowChat) {
        // Beside the chat's corner; where the chat reaches the screen's edge
        // (a small screen) they stand on the screen, over the chat's corner.
        const int screenWidth = UIWindowMgr::GetInstance().GetScreenWidth();
        int px = static_cast<int>(b);
        // On a 1024-pixel screen a corner at 1000 would need 1064, so the icons move back to 960.
        if (screenWidth > 0 && px + width > screenWidth) px = std::max(0, screenWidth - width);
        Move(px, static_cast<int>(c) - kIconSize);
    }
    // Icon 0 becomes x = 1 and icon 1 becomes x = 33, matching the ranges in OnLBtnDown.
    if (a == kIdClickIcon) OnLBtnDown(kIconSize * static_cast<int>(c) + 1, 0);
    return 0;
}
