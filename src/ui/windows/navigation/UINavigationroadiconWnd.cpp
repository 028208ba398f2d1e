/*
 * Lets the player pick one of eight road icons laid out in two rows of four. A click is turned
 * into an icon number by IconAt, sent to the navigation window as message 40, and shown by moving
 * the selection frame to the spot FramePosition gives. The chooser stores no number itself: on
 * creation it reads the current one from the navigation source.
 */
#include "ui/windows/navigation/UINavigationroadiconWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/NaviWindowSource.h"

namespace {

constexpr int kRoadIconNavigationWnd = 203;

}  // namespace

// Points in the gaps between icons give 0. At 50, 70 the column is 2 and the row is 2, so the icon
// is 2 + 4 = 6.
int UINavigationroadiconWnd::IconAt(int px, int py) {
    int row = 0, column = 0;
    if (py >= 25 && py <= 55) row = 1;
    else if (py >= 63 && py <= 91) row = 2;
    if (px >= 11 && px <= 41) column = 1;
    else if (px >= 47 && px <= 77) column = 2;
    else if (px >= 83 && px <= 113) column = 3;
    else if (px >= 119 && px <= 149) column = 4;
    return row && column ? column + 4 * (row - 1) : 0;
}

// Both rows start at x = 10 and step by 36: icons 1 and 5 give 10, icons 4 and 8 give 118.
void UINavigationroadiconWnd::FramePosition(int n, int& fx, int& fy) {
    if (n >= 1 && n <= 4) fx = 36 * n - 26;
    else if (n >= 5 && n <= 8) fx = 36 * n - 170;
    else fx = 0;
    fy = n <= 4 ? 24 : 60;
}

void UINavigationroadiconWnd::OnCreate(int, int) {
    MakeCloseButton(MsgStr(3045).c_str());
    frame = new UIStaticBitmap;
    frame->Create(1, 1);
    frame->SetBitmap(TAL_UI_FOLDER "navigation_interface3\\img_roadIocn_bg_select.bmp");
    int fx = 0, fy = 0;
    NaviWindowSource* source = GetNaviWindowSource();
    // Without a source the frame starts on icon 1.
    FramePosition(source ? source->GetRoadIcon() : 1, fx, fy);
    frame->Move(fx, fy);
    AddChild(frame);
    frame->SetShow(1);
}

void UINavigationroadiconWnd::OnDraw() {
    ClearDC(kColourKey);
    const int title = DrawTitleBar(false, MsgStr(3203).c_str());
    DrawBitmap(0, title > 0 ? title : 17,
               tal::ui::GetUiBitmap(TAL_UI_FOLDER "navigation_interface3\\bg_roadIocn_select.bmp"), false);
}

void UINavigationroadiconWnd::OnLBtnUp(int px, int py) {
    if (const int number = IconAt(px, py)) {
        if (UIWindow* navigation = UIWindowMgr::GetInstance().GetWindow(kRoadIconNavigationWnd))
            navigation->SendMsg(this, 40, number);
        int fx = 0, fy = 0;
        FramePosition(number, fx, fy);
        if (frame) frame->Move(fx, fy);
    }
    Invalidate();
    UIFrameWnd::OnLBtnUp(px, py);
}

int UINavigationroadiconWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == 6 && a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    return 0;
}
