// What a window that takes drops asks of others: the running game mode's
// requests and the item-count prompt.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kItemCountWnd = 15;
constexpr int kAskCount = 13;

}  // namespace

namespace tal::ui {

int GameModeMsg(int msg, intptr_t a, intptr_t b) {
    if (!GetGameMode()) return 0;
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, 0, 0) : 0;
}

int AskItemCount(UIWindow* sender, int purpose, intptr_t limit) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.ShowWindowById(kItemCountWnd, 1);
    UIWindow* counter = mgr.GetWindow(kItemCountWnd);
    return counter ? counter->SendMsg(sender, kAskCount, purpose, limit) : 0;
}

}  // namespace tal::ui
