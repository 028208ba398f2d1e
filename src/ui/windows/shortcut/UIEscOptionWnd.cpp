/*
 * Shows a column of menu buttons chosen by whether the player is alive, dead, or dead but
 * revivable. The constructor asks the installed life host once and stores the kind, and OnCreate
 * then makes all the buttons and moves only those of that kind into view. Clicks reach OnControl
 * as message 6, where they toggle other windows or send a message to the game mode. Most of the
 * branches that end the menu's work delete the window itself, so nothing may touch its members
 * after that.
 */
#include "ui/windows/shortcut/UIEscOptionWnd.h"

#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

// Borrowed, not owned: nothing here deletes the host, so whoever installs it must set null before
// the host goes away.
tal::ui::PlayerLifeHost* g_escPlayerLifeHost = nullptr;

struct EscButtonSpec {
    const char* stem;
    int controlId;
};
// In the order the window makes them.
constexpr EscButtonSpec kEscButtons[] = {
    {"esc_01", UIEscOptionWnd::kCharacterSelectId}, {"esc_001", UIEscOptionWnd::kGraphicSettingsId},
    {"esc_08", UIEscOptionWnd::kHotKeySettingsId},  {"esc_09", UIEscOptionWnd::kLeaveGameId},
    {"esc_02", UIEscOptionWnd::kCloseMenuId},       {"esc_05", UIEscOptionWnd::kReviveInPlaceId},
    {"esc_10", UIEscOptionWnd::kSavePointId},
};

struct EscLayout {
    int height;
    std::array<int, 5> controls;  // top to bottom; 0 ends the column
};
// Indexed by LayoutKind, so the rows must keep the order of that enum. Each height is 24 plus 23
// per button: 70 for two, 93 for three, 139 for five.
constexpr EscLayout kEscLayouts[] = {
    {139,
     {UIEscOptionWnd::kCharacterSelectId, UIEscOptionWnd::kGraphicSettingsId, UIEscOptionWnd::kHotKeySettingsId,
      UIEscOptionWnd::kLeaveGameId, UIEscOptionWnd::kCloseMenuId}},
    {70, {UIEscOptionWnd::kSavePointId, UIEscOptionWnd::kCloseMenuId, 0, 0, 0}},
    {93, {UIEscOptionWnd::kReviveInPlaceId, UIEscOptionWnd::kSavePointId, UIEscOptionWnd::kCloseMenuId, 0, 0}},
};
constexpr int kEscButtonX = 29;
constexpr int kEscFirstY = 22;
constexpr int kEscRowStep = 23;
constexpr int kEscHidden = -100;

constexpr int kEscGraphicSettingsWnd = 305;
constexpr int kEscHotKeyWnd = 156;
constexpr int kEscRecruitingWnd = 164;
constexpr int kEscWnd269 = 269;
constexpr int kEscWnd236 = 236;
constexpr int kEscModeRestart = 25;
constexpr int kEscModeQuit = 88;
constexpr int kEscModeRevive = 250;
constexpr int kEscTitleMsg = 1483;
constexpr int kEscReallyMoveMsg = 1548;
const char* const kEscCaption = kMessageBoxCaption;  // the caption of the game's question boxes

// Closes the window if it is open and makes it only when there was none to close.
void EscToggle(int id) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (!mgr.DeleteWindow(id)) mgr.MakeWindow(id);
}

}  // namespace

namespace tal::ui {

void SetPlayerLifeHost(PlayerLifeHost* host) { g_escPlayerLifeHost = host; }
PlayerLifeHost* GetPlayerLifeHost() { return g_escPlayerLifeHost; }

bool CanReviveInPlace() {
    PlayerLifeHost* host = GetPlayerLifeHost();
    if (!host) return true;
    // Either one is enough; the status is looked up only when the bag holds no such item.
    return host->HasRevivalItem() || GetGameState().HasStatus(UIEscOptionWnd::kRevivalStatus);
}

}  // namespace tal::ui

UIEscOptionWnd::UIEscOptionWnd() : layoutKind(CurrentLayoutKind()) {}

int UIEscOptionWnd::CurrentLayoutKind() {
    tal::ui::PlayerLifeHost* host = tal::ui::GetPlayerLifeHost();
    // The null test stands before the call through host. With no game mode or no host the living
    // player's menu is used, so the host-less answer of CanReviveInPlace plays no part here.
    if (!GetGameMode() || !host || !host->IsPlayerDead()) return kAlive;
    return tal::ui::CanReviveInPlace() ? kDeadRevivable : kDead;
}

void UIEscOptionWnd::OnCreate(int, int) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        const EscButtonSpec& spec = kEscButtons[i];
        // Every button starts outside the window, and those the layout does not name stay there.
        buttons[i] = AddBitmapButton(*this, spec.controlId, kEscHidden, kEscHidden,
                                     LetteredPictures(std::string(TAL_UI_FOLDER) + spec.stem));
    }
    const EscLayout& layout = kEscLayouts[layoutKind];
    Resize(width, layout.height);
    // For a revivable player the three buttons land at y 22, 45 and 68 in a window 93 high.
    int y = kEscFirstY;
    for (int control : layout.controls) {
        if (control == 0) break;
        if (UIBitmapButton* button = ButtonOf(control)) button->Move(kEscButtonX, y);
        y += kEscRowStep;
    }
}

UIBitmapButton* UIEscOptionWnd::ButtonOf(int controlId) const {
    for (UIBitmapButton* button : buttons)
        if (button && button->windowId == controlId) return button;
    return nullptr;
}

void UIEscOptionWnd::OnDraw() {
    // The character id is shown as a digit code in brackets after the title text.
    const std::string title = MsgStr(kEscTitleMsg) + " (" +
                              CGameState::NumberToDigitCode(GetGameState().m_identity.characterId) + ")";
    ClearToColorKey();
    // Without its pictures the bar has no height: the body keeps the last.
    if (const int drawn = DrawTitleBar(false, title.c_str()); drawn > 0) titleHeight = drawn;
    DrawBody(titleHeight, 0, nullptr);
}

int UIEscOptionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) return OnControl(static_cast<int>(a));
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

int UIEscOptionWnd::OnControl(int controlId) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (controlId) {
    case kCharacterSelectId:
        // The same mode message serves two buttons: 1 here for character selection, 0 below for
        // the save point.
        tal::ui::GameModeMsg(kEscModeRestart, 1);
        // The menu goes together with windows 164 and 269, which would otherwise stay open.
        for (int id : {kWindowId, kEscRecruitingWnd, kEscWnd269}) mgr.DeleteWindow(id);
        return 0;
    case kGraphicSettingsId:
        EscToggle(kEscGraphicSettingsWnd);
        return 0;
    case kHotKeySettingsId:
        EscToggle(kEscHotKeyWnd);
        return 0;
    case kLeaveGameId:
        // After this call the object may be gone; the code that follows uses only constants and
        // free functions.
        mgr.DeleteWindow(kWindowId);
        tal::ui::GameModeMsg(kEscModeQuit);
        return 0;
    case kCloseMenuId:
        mgr.DeleteWindow(kWindowId);
        return 0;
    case kSavePointId:
        // Only the answer 172 goes on. Any other result leaves the player where it is and the menu
        // open.
        if (mgr.MessageBox(MsgStr(kEscReallyMoveMsg), 2, 1, 0, 0, kEscCaption, 280, 120) != 172) return 0;
        tal::ui::GameModeMsg(kEscModeRestart, 0);
        mgr.DeleteWindow(kWindowId);
        return 0;
    case kReviveInPlaceId:
        tal::ui::GameModeMsg(kEscModeRevive);
        mgr.DeleteWindow(kWindowId);
        return 0;
    // No entry of kEscButtons carries this id, so the window's own column never sends it.
    case kToggle236Id:
        EscToggle(kEscWnd236);
        return 0;
    default:
        return 0;
    }
}
