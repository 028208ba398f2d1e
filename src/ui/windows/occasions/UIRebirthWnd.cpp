/*
 * Shows the menu of a fallen character and turns its buttons into game mode messages. OnCreate
 * builds the buttons from a table and asks once whether revival in place is possible, which
 * settles the layout and the window's height for as long as it is open. SendMsg maps each known
 * control id to its message and deletes the window; the close button sends nothing to the game
 * mode.
 */
#include "ui/windows/occasions/UIRebirthWnd.h"

#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/shortcut/UIEscOptionWnd.h"

#include <string>

namespace {

struct RebirthButtonSpec {
    const char* stem;
    int controlId;
    int x, y;
};
// OnCreate walks this table by the index of buttons, so it needs an entry for every slot there.
// The first four rows are 23 apart, the distance kRebirthRow takes away.
constexpr RebirthButtonSpec kRebirthButtons[] = {
    {"esc_05", UIRebirthWnd::kReviveInPlaceId, 29, 22},   {"esc_04", UIRebirthWnd::kSavePointId, 29, 45},
    {"esc_01", UIRebirthWnd::kCharacterSelectId, 29, 68}, {"esc_03", UIRebirthWnd::kLeaveGameId, 29, 91},
    {"esc_02", UIRebirthWnd::kCloseId, 29, 119},
};
constexpr int kRebirthModeRestart = 25;
constexpr int kRebirthModeQuit = 88;
constexpr int kRebirthModeRevive = 250;
constexpr int kRebirthWnd269 = 269;
constexpr int kRebirthRow = 23;
constexpr int kRebirthHidden = -100;

}  // namespace

void UIRebirthWnd::OnCreate(int w, int h) {
    // Revival in place is offered only where something can give it, as in
    // the escape menu: otherwise its request is refused and the player
    // stays dead. The other buttons then move up into its row. The window
    // comes with the fall, before the player counts as dead.
    const bool revivable = tal::ui::CanReviveInPlace();
    // Without revival the save point button goes from y 45 to 22 and the close button from 119 to
    // 96, and the window loses the same 23 pixels.
    const int shift = revivable ? 0 : kRebirthRow;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const RebirthButtonSpec& spec = kRebirthButtons[i];
        // The button is made even when not offered, but outside the window, so its slot is filled
        // like the others.
        const bool offered = revivable || spec.controlId != kReviveInPlaceId;
        buttons[i] = AddBitmapButton(*this, spec.controlId, offered ? spec.x : kRebirthHidden,
                                     offered ? spec.y - shift : kRebirthHidden,
                                     LetteredPictures(std::string(TAL_UI_FOLDER) + spec.stem));
    }
    if (shift != 0) Resize(w, h - shift);
}

UIBitmapButton* UIRebirthWnd::ButtonOf(int controlId) const {
    // The null test covers calls made before OnCreate has filled the slots; an unknown id also
    // gives null.
    for (UIBitmapButton* button : buttons)
        if (button && button->windowId == controlId) return button;
    return nullptr;
}

void UIRebirthWnd::OnDraw() {
    ClearToColorKey();
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "win_msgbox1.bmp")) DrawBitmap(0, 0, back, false);
}

int UIRebirthWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (a) {
    case kReviveInPlaceId:
        tal::ui::GameModeMsg(kRebirthModeRevive);
        mgr.DeleteWindow(kWindowId);
        return 0;
    case kSavePointId:
        // The same message serves two buttons: 0 here for the save point, 1 below for the
        // character selection.
        tal::ui::GameModeMsg(kRebirthModeRestart, 0);
        mgr.DeleteWindow(kWindowId);
        return 0;
    case kCharacterSelectId:
        tal::ui::GameModeMsg(kRebirthModeRestart, 1);
        mgr.DeleteWindow(kWindowId);
        mgr.DeleteWindow(kRebirthWnd269);
        return 0;
    case kLeaveGameId:
        // Here the window goes before the message is sent; nothing after this line uses a member.
        mgr.DeleteWindow(kWindowId);
        tal::ui::GameModeMsg(kRebirthModeQuit);
        return 0;
    case kCloseId:
        mgr.DeleteWindow(kWindowId);
        return 0;
    default:
        return 0;
    }
}
