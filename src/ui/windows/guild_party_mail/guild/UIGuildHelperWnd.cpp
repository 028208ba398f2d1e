/*
 * Runs the guide window and keeps the guild creation window attached to its right side. Message 34
 * hands over the layout record that places the guide and that StoreInfo later writes back. The
 * mouse handlers let the frame act first, then move or fade the creation window to match. Button
 * events open and close the companion windows.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildHelperWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"

namespace {

constexpr const char* kGuideFolder = TAL_UI_FOLDER "guild_helper\\";
constexpr const char* kGuideLayoutKind = "GUILDHELPERWNDINFO";
constexpr int kGuideRebuildMsg = 23;
constexpr int kGuideTitleBarBottom = 16;

}  // namespace

void UIGuildHelperWnd::OnCreate(int w, int h) {
    const std::string folder = kGuideFolder;
    AddBitmapButton(*this, kHelpId, 8, h - 24, StemPictures(folder + "btn_help"));
    AddBitmapButton(*this, kCreateId, 70, h - 24, StemPictures(folder + "create_guild"));
    AddBitmapButton(*this, kOkButtonId, w - 52, h - 24, StemPictures(folder + "btn_ok"));
}

void UIGuildHelperWnd::OnDraw() {
    ClearToColorKey();
    const int top = DrawTitleBar(false, MsgStr(kTitleMsg).c_str());
    DrawBody(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    const std::string text = MsgStr(kTextMsg);
    TextOut(15, 32, text.c_str(), 0, 0, 12, 0x000000, false, false);
}

void UIGuildHelperWnd::PlaceCreateWindow() {
    // Placed as it is, never pulled onto the guide's edge by snapping.
    if (UIWindow* create = UIWindowMgr::GetInstance().GetWindow(kCreateWindowId))
        create->UIWindow::Move(x + width + 2, y);
}

void UIGuildHelperWnd::OnLBtnDown(int px, int py) {
    UIFrameWnd::OnLBtnDown(px, py);
    // Only a press at y 16 or above counts as a grab of the title bar and fades the companion too.
    if (py > kGuideTitleBarBottom) return;
    if (UIWindow* create = UIWindowMgr::GetInstance().GetWindow(kCreateWindowId)) create->StartFade(kDragAlpha);
}

void UIGuildHelperWnd::OnMouseMove(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    // The base handler has already moved the guide, so x and y are the new place. Without the
    // capture test, mere hovering would reposition the creation window.
    if (UIWindowMgr::GetInstance().GetCapture() == this) PlaceCreateWindow();
}

void UIGuildHelperWnd::OnLBtnUp(int px, int py) {
    UIFrameWnd::OnLBtnUp(px, py);
    // Restores full opacity wherever the press began, as the release may come outside the title
    // bar.
    if (UIWindow* create = UIWindowMgr::GetInstance().GetWindow(kCreateWindowId)) create->StartFade(255);
}

void UIGuildHelperWnd::StoreInfo() {
    // No record arrives before message 34, and a null one may come with it.
    if (!layout) return;
    layout->x = x;
    layout->y = y;
    layout->width = width;
    layout->height = height;
}

int UIGuildHelperWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (msg == 34) {
        layout = reinterpret_cast<UIWndInfo*>(a);
        if (!layout) return 0;
        // The record is validated against the screen size before its position is used by Move.
        layout->Validate(kGuideLayoutKind, mgr.GetScreenWidth(), mgr.GetScreenHeight());
        SendMsg(this, kGuideRebuildMsg);
        Move(layout->x, layout->y);
        return 0;
    }
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
        case kOkButtonId:
            mgr.DeleteWindow(kTipWindowId);
            mgr.DeleteWindow(kCreateWindowId);
            mgr.DeleteWindow(kWindowId);
            return 0;
        case kHelpId:
            // The button is a toggle: the window is made only when there was none to delete.
            if (!mgr.DeleteWindow(kTipWindowId)) mgr.MakeWindow(kTipWindowId);
            return 0;
        case kCreateId:
            if (!mgr.DeleteWindow(kCreateWindowId) && mgr.MakeWindow(kCreateWindowId)) PlaceCreateWindow();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
