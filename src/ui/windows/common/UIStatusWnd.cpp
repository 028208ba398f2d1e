// Window 11's buttons, folding, raise requests and layout record.
#include "ui/windows/common/UIStatusWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>

namespace {

constexpr int kStatusRowStep = 16;
constexpr int kStatusRowTop = 6;
constexpr int kStatusFirstParam = 13;
constexpr int kStatusPointsParam = 9;

// Offset of a parameter row below the title strip: row 0 is at 6, row 5 at 86.
int StatusRowY(int row) { return kStatusRowTop + kStatusRowStep * row; }

}  // namespace

void UIStatusWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("Alt+A");
    MakeMiniButton("Ctrl+A");
    const std::string arrow = TAL_UI_FOLDER "basic_interface\\arw_right.bmp";
    // With the inset of 11 the buttons start at x 79, the same place as kRaiseShownX, until the
    // first refresh sorts them.
    for (int k = 0; k < 6; ++k) {
        raise[static_cast<size_t>(k)] =
            AddBitmapButton(*this, kFirstRaiseId + k, 90 - buttonInset, titleHeight + StatusRowY(k),
                            SamePictures(arrow), kPressableSize);
    }
    fullHeight = height;
}

// Saves the current height and the open height side by side. When they differ, the window was
// folded, which is how the attach message knows to fold it again.
void UIStatusWnd::StoreInfo() {
    if (!record) return;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    record->extra[0] = fullHeight;
}

void UIStatusWnd::OnLBtnDown(int px, int py) {
    // Presses below the title strip stop here and do not reach the frame's handling.
    if (py < titleHeight) UIFrameWnd::OnLBtnDown(px, py);
}

void UIStatusWnd::OnLBtnDblClk(int, int py) {
    if (py <= 16) SendMsg(this, kMsgControl, kFoldId);
}

// Switches between the title strip and the open height. The open height is noted just before
// folding, since the window's own height is then lost.
void UIStatusWnd::Fold() {
    const int before = height;
    if (height == titleHeight) {
        Resize(width, fullHeight);
    } else {
        fullHeight = height;
        Resize(width, titleHeight);
    }
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.UpdateSnapRect(this);
    mgr.BringToTop(this);
    // The snap manager gets the signed change, so the old height is taken before Resize: folding
    // from 120 to 17 reports -103.
    if (const int d = height - before; d != 0) CSnapMgr::GetInstance().OnMemberResized(this, 0, d, 3);
}

// A button that cannot be used is moved to x -261, outside the window, instead of being removed.
// With 5 points, a cost of 5 shows it, while a cost of 6 or 0 hides it.
void UIStatusWnd::PlaceRaiseButtons() {
    const IdentityState& id = GetGameState().m_identity;
    const int32_t points = id.statusParams[kStatusPointsParam];
    for (int k = 0; k < 6; ++k) {
        UIBitmapButton* button = raise[static_cast<size_t>(k)];
        if (!button) continue;
        const bool shown = CanRaise(points, id.statusSent[static_cast<size_t>(k)]);
        button->Move(shown ? kRaiseShownX : kRaiseHiddenX, titleHeight + StatusRowY(k));
    }
    Invalidate();
}

void UIStatusWnd::Raise(int row) {
    const IdentityState& id = GetGameState().m_identity;
    // The button's place is as old as the last refresh, so the points are compared with the cost
    // again here.
    if (id.statusParams[kStatusPointsParam] < id.statusSent[static_cast<size_t>(row)]) return;
    // Rows map to parameter numbers from 13 on; row 2 asks for 15.
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kModeRaiseMsg, kStatusFirstParam + row, 1, 0, 0);
    SendMsg(this, kMsgRefresh);
}

int UIStatusWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (msg) {
    case kMsgControl:
        if (a == kCloseId) {
            mgr.DeleteWindow(kWindowId);
        } else if (a == kFoldId) {
            Fold();
        } else if (a >= kFirstRaiseId && a < kFirstRaiseId + 6) {
            Raise(static_cast<int>(a - kFirstRaiseId));
        }
        return 0;
    case kMsgAttachRecord:
        record = reinterpret_cast<UIWndInfo*>(a);
        // A null record detaches: StoreInfo then saves nothing.
        if (!record) return 0;
        record->Validate("STATUSWNDINFO", mgr.GetScreenWidth(), mgr.GetScreenHeight());
        // The fold message toggles, so this relies on the window still being open when the record
        // arrives. Validate runs first because the heights and the position are read from the
        // record afterwards.
        if (record->height != record->extra[0]) SendMsg(this, kMsgControl, kFoldId);
        SendMsg(this, kMsgRefresh);
        Move(record->x, record->y);
        return 0;
    case kMsgRefresh:
        PlaceRaiseButtons();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
