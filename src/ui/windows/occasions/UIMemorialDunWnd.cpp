// The memorial dungeon window's buttons, place and messages.
#include "ui/windows/occasions/UIMemorialDunWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kMemorialHiddenAt = -100;
constexpr int kMemorialVanished = 3;
constexpr int kMemorialCanEnter = 1;
constexpr int kMemorialInProgress = 2;
constexpr int kMemorialRestY = 310;

bool MemorialLeadsParty() { return GetGameState().m_effectWindowWords.partyWord == 1; }
// Read from the game state at each call, so no copy in the window can fall behind the packets.
int MemorialState() { return GetGameState().m_memorialDungeon.values[0]; }

}  // namespace

void UIMemorialDunWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("Alt+B");

    okButton = AddBitmapButton(*this, kOkId, kMemorialHiddenAt, kMemorialHiddenAt,
                               StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    okButton->shown = 0;

    destroyButton = new UIBasicButton;
    destroyButton->SetCaption(125, MsgStr(3270).c_str());
    destroyButton->windowId = kDestroyId;
    destroyButton->Move(kMemorialHiddenAt, kMemorialHiddenAt);
    destroyButton->shown = 0;
    AddChild(destroyButton);
    // Both buttons start parked and hidden; this places those the current state calls for.
    Layout();
}

// Sets the buttons from the state alone, so it can be repeated on every refresh. The destroy
// button is hidden first and comes back just for a party leader in state 1. OK is the default
// control while it is shown, in state 3, and otherwise there is none.
void UIMemorialDunWnd::Layout() {
    if (destroyButton) destroyButton->shown = 0;
    const int state = MemorialState();
    if (state == kMemorialVanished) {
        if (okButton) {
            okButton->Move((width - okButton->width) / 2, height - 30);
            okButton->shown = 1;
        }
        defaultControlId = kOkId;
    } else {
        if (okButton) okButton->shown = 0;
        defaultControlId = kNoId;
        if (state == kMemorialCanEnter && MemorialLeadsParty() && destroyButton) {
            destroyButton->Move(41, 115);
            destroyButton->shown = 1;
        }
    }
    Invalidate();
}

void UIMemorialDunWnd::Move(int newX, int newY) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // A window left beyond the screen comes back to its resting place.
    if (newX > mgr.GetScreenWidth() - width) newX = 0;
    // On a screen 600 high, a window 180 high may stand at y 420; at 421 it goes to 310.
    if (newY > mgr.GetScreenHeight() - height) newY = kMemorialRestY;
    UIFrameWnd::Move(newX, newY);
    // Saved after the base class has moved the window, so the stored place is the corrected one.
    mgr.m_memorialWndX = x;
    mgr.m_memorialWndY = y;
}

int UIMemorialDunWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgRefresh) {
        Layout();
        return 0;
    }
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kOkId:
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    case kCloseId:
        // Closing hides the window and keeps it, whereas OK deletes it. During state 2 it also
        // clears the separate state field, leaving values[0] as it is.
        SetShow(0);
        if (MemorialState() == kMemorialInProgress) GetGameState().m_memorialDungeon.state = 0;
        return 0;
    case kDestroyId:
        // Leadership is tested again, as it may have changed since Layout showed the button.
        if (MemorialLeadsParty()) tal::ui::GameModeMsg(kModeDestroyMsg);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
