/*
 * Paints the icon's current face and forwards its mouse events to window 34, adding the icon's own
 * position to turn icon coordinates into list coordinates. With no such window open the events are
 * dropped.
 */
#include "ui/windows/guild_party_mail/party/UIJobIconButton.h"

#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kListWindow = 34;

UIWindow* JobIconList() { return UIWindowMgr::GetInstance().GetWindow(kListWindow); }

}  // namespace

void UIJobIconButton::OnDraw() {
    if (invalidateParent && parent) parent->Invalidate();
    // The disabled face needs a fourth bitmap name; without one the state picks the face, and a
    // state outside 0 to 2 falls back to face 0.
    const size_t face = disabled && !bitmapNames[3].empty() ? 3 : static_cast<size_t>(state >= 0 && state <= 2 ? state : 0);
    CBitmapRes* bitmap = tal::ui::GetUiBitmap(bitmapNames[face]);
    ClearDC(kColourKey);
    if (offline == 1)
        DrawBitmapFrame(0, 0, 0, bitmap, true, false);
    else
        DrawBitmap(0, 0, bitmap, true);
}

void UIJobIconButton::OnLBtnDown(int px, int py) {
    if (UIWindow* list = JobIconList()) list->OnLBtnDown(px + x, py + y);
}

void UIJobIconButton::OnLBtnUp(int px, int py) {
    if (UIWindow* list = JobIconList()) list->OnLBtnUp(px + x, py + y);
}

void UIJobIconButton::OnRBtnUp(int px, int py) {
    if (UIWindow* list = JobIconList()) list->OnRBtnUp(px + x, py + y);
}
