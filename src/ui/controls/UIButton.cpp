/*
 * Runs a push button from mouse press to click message. A press takes the mouse capture and sets
 * state 2, moves switch the state between 0, 1 and 2, and a release over the button sends the
 * click to the parent, or to the current mode if there is none. The capture is the proof that the
 * press began here, so a release without it does nothing. Disabled buttons ignore presses, moves
 * and releases, and changes of state ask for a redraw.
 */
#include "ui/controls/UIButton.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/LuaCall.h"
#include "script/UiPath.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kBasicInfoWindowId = 0;
constexpr int kButtonsOfBasicWindowId = 182;
constexpr int kCloseButtonId = 186;
constexpr int kMinimiseButtonId = 187;
constexpr int kTitleToolTipExemptWindowId = 203;
constexpr int kEditStateButtonA = 169;
constexpr int kEditStateButtonB = 306;
constexpr int kReplayFlag = 3;
constexpr int kToolTipRise = -20;

CMode* Mode() { return GetModeMgr().GetCurMode(); }

}  // namespace

void UIButton::SetEnabled(bool on) {
    disabled = !on;
    Invalidate();
    shown = on ? 1 : 0;
}

void UIButton::SetState(int newState) {
    state = newState;
    Invalidate();
}

void UIButton::SetToolTip(const char* text) {
    // Null keeps the tip already set; an empty string clears it.
    if (text) toolTip = text;
}

CBitmapRes* UIButton::LoadBitmap(const std::string& name, bool resolve) {
    if (name.empty()) return nullptr;
    const std::string path = resolve ? ResolveUiPath(name) : name;
    // The cast gives null when the resource is of another kind, so callers that use the bitmap's
    // fields must test the result.
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path.c_str()));
}

void UIButton::OnDraw() {
    if (!drawsOwnFace) return;
    static const char* const kFaces[] = {"sml_button_up.bmp", "sml_button_act.bmp", "sml_button_down.bmp"};
    if (state >= 0 && state <= 2) DrawBitmap(0, 0, LoadBitmap(std::string(kUiFolder) + kFaces[state]), false);
    TextOut(0, 0, caption.c_str(), 0, 0, 12, 0, false, false);
}

void UIButton::OnLBtnDown(int, int) {
    if (disabled) return;
    UIWindowMgr::GetInstance().SetCapture(this);
    state = 2;
    Invalidate();
}

// The second press of a quick pair arrives as a double click; treating it as a press lets its
// release count as a click too.
void UIButton::OnLBtnDblClk(int px, int py) { OnLBtnDown(px, py); }

void UIButton::OnMouseMove(int px, int py) {
    if (disabled) return;
    int next = 0;
    // Over the button, state 2 means it holds the capture and 1 means a plain hover; elsewhere the
    // state is 0, even while the button is still held.
    if (Inside(px, py)) next = UIWindowMgr::GetInstance().GetCapture() == this ? 2 : 1;
    if (next != state) {
        state = next;
        Invalidate();
    }
    // These two parents hear of each move, not just of changes, with kHoverReport where a click
    // would carry the button's id.
    if (parent && (parent->windowId == kBasicInfoWindowId || parent->windowId == kButtonsOfBasicWindowId))
        parent->SendMsg(this, kMsgClick, kHoverReport, state != 0 ? 1 : 0);
}

bool UIButton::ReleaseCapture(int px, int py, bool& inside) {
    // False tells the caller to stop. On success just the state is settled; the manager's capture
    // is still held, and OnLBtnUp gives it up last.
    if (disabled || UIWindowMgr::GetInstance().GetCapture() != this) return false;
    inside = Inside(px, py);
    state = inside ? 1 : 0;
    return true;
}

void UIButton::NotifyClick() {
    if (parent) {
        // A zero flag for the parent window drops the click without any message.
        if (UIWindowMgr::GetInstance().GetWindowFlag(kReplayFlag, parent->windowId) == 0) return;
        // The edit state is recorded before the click is sent, so it is the state from before the
        // parent reacts.
        if (windowId == kEditStateButtonA || windowId == kEditStateButtonB) parent->RecordEditState();
        parent->SendMsg(this, kMsgClick, windowId, value);
    } else if (CMode* mode = Mode()) {
        mode->SendMsg(0, windowId, value, 0, 0);
    }
}

void UIButton::OnLBtnUp(int px, int py) {
    bool inside = false;
    if (!ReleaseCapture(px, py, inside)) return;
    if (inside) NotifyClick();
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}

void UIButton::OnMouseOut(int px, int py) {
    // Here the point is compared with x and y themselves, and one exactly on the right or bottom
    // edge still counts as inside.
    const bool outside = px < x || px > x + width || py < y || py > y + height;
    if (outside && state != 0) {
        state = 0;
        Invalidate();
    }
}

void UIButton::OnMouseShape(int px, int py) {
    if (disabled) {
        UIWindow::OnMouseShape(px, py);
        return;
    }
    if (CMode* mode = Mode()) mode->SetCursorType(kCursorActive);
}

void UIButton::OnMouseHover(int px, int py) {
    if (parent && (windowId == kCloseButtonId || windowId == kMinimiseButtonId) &&
        parent->windowId != kTitleToolTipExemptWindowId) {
        if (windowId == kMinimiseButtonId && parent->windowId != 0) {
            toolTip.clear();
        } else {
            std::string behaviour;
            // "d>s" passes one number in and takes one string out. If the call fails, the previous
            // tip stays.
            if (CallLuaFunction(GetGameState().GetLuaMgr(), "GetBeHaviorOfWindow", "d>s", parent->windowId,
                                &behaviour))
                toolTip = behaviour;
        }
    }
    if (disabled) return;
    OnMouseMove(px, py);
    if (toolTip.empty()) return;
    int sx = 0, sy = kToolTipRise;
    ToScreen(sx, sy);
    if (CMode* mode = Mode()) mode->ShowBalloonText(toolTip, sx, sy, -1, 0);
}
