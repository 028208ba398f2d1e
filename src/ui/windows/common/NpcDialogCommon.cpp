/*
 * Helpers that check shared state before a dialog acts: an open mail window, the current mode and
 * the time of the last click. GameModeMsg4 only adds the game-mode test and then goes through
 * CurrentModeMsg.
 */
#include "ui/windows/common/NpcDialogCommon.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::ui::npc {
namespace {

constexpr int kNpcMailRefusalMsg = 2730;
constexpr intptr_t kNpcMailRefusalColour = 0x64FFFF;

}  // namespace

bool RefusedForMail() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!windows.GetWindow(kMailComposeWindow)) return false;
    windows.SendMsg(1, MsgStr(kNpcMailRefusalMsg), kNpcMailRefusalColour, 0, 0);
    return true;
}

int CurrentModeMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, c, d) : 0;
}

int GameModeMsg4(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (!GetGameMode()) return 0;
    return CurrentModeMsg(msg, a, b, c, d);
}

bool AcceptClick() {
    // A reference into the game state, so the stamp outlives any single dialog.
    uint32_t& last = GetGameState().m_lastNpcDialogClick;
    const uint32_t now = tal::platform::TimeGetTime();
    // A stamp of 0 means no click yet. Unsigned subtraction keeps the gap right when the clock
    // wraps. A refused click leaves the stamp alone: after 1000, a click at 1200 is refused and
    // one at 1300 accepted.
    if (last != 0 && now - last < kClickGapMs) return false;
    last = now;
    return true;
}

}  // namespace tal::ui::npc
