/*
 * Decides whether the swap sets may be changed at this moment and holds the one time stamp of the
 * last exchange request that its callers share. The checks run in a fixed order and the first that
 * hits supplies the chat message, so a player with several obstacles hears of one at a time.
 */
#include "ui/windows/items/equipment/SwapEquipRules.h"

#include "actor/CPlayer.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

namespace {

constexpr int kSwapExchangeWindow = 31;
constexpr int kSwapVendingWindows[] = {45, 44, 41};
constexpr int kSwapNpcWindows[] = {16, 17};
constexpr int kSwapMsgBusy = 2999;
constexpr int kSwapMsgPlayerState = 3000;
constexpr int kSwapMsgInTrade = 3001;
constexpr int kSwapMsgVending = 3002;
constexpr int kSwapMsgNpc = 3003;

bool AnyOpen(const int* ids, int count) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int i = 0; i < count; ++i)
        if (windows.GetWindow(ids[i])) return true;
    return false;
}

}  // namespace

int tal::ui::SwapRefusalMessage() {
    if (UIWindowMgr::GetInstance().GetWindow(kSwapExchangeWindow)) return kSwapMsgInTrade;
    // A stack move still waits for the server.
    if (const UIDragRecord* drag = GameModeDragRecord(); drag && drag->requestReady == 0) return kSwapMsgBusy;
    if (AnyOpen(kSwapVendingWindows, 3)) return kSwapMsgVending;
    CWorld* world = CurrentWorld();
    // With no world or no player this check is passed over, not counted as a refusal.
    if (const CPlayer* player = world ? world->GetPlayer() : nullptr; player && player->bodyState != 0)
        return kSwapMsgPlayerState;
    if (AnyOpen(kSwapNpcWindows, 2)) return kSwapMsgNpc;
    return 0;
}

tal::ui::SwapExchangeStamp& tal::ui::LastSwapExchange() {
    // Built on the first call and not yet stamped, so Waiting() is false until somebody stamps it.
    static SwapExchangeStamp stamp;
    return stamp;
}
