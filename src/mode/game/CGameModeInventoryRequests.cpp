// The requests of the inventory and the item-count window: dropping items on
// the ground, the end of a drag that no window took, using a card.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"

namespace {

constexpr uint16_t kGroundDropRequest = 0x0363;
constexpr uint16_t kUseCardRequest = 0x017A;
// The inventory expansion: the request, and the two answers to its question
// (0x0B15). No layout is given for them beyond the id list, which places one
// bare two-byte client request before each of the server's 0x0B15, 0x0B17 and
// after 0x0B18; these are those ids.
constexpr uint16_t kExpansionRequest = 0x0B14;
constexpr uint16_t kExpansionAccept = 0x0B16;
constexpr uint16_t kExpansionDecline = 0x0B19;
constexpr int kEndDrag = 18;
constexpr int kCountWindow = 15;
constexpr int kAskCount = 13;
constexpr int kCountToGround = 0;
constexpr int kFromInventory = 1;
constexpr int kFromRefineWindow = 28;
// While one of these is open an inventory item is meant for it, not for the ground.
constexpr int kItemTakingWindows[] = {295, 290, 296, 302, 334};

}  // namespace

bool CGameMode::HandleInventoryWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t,
                                             int64_t& answer) {
    answer = 0;
    switch (message) {
        case 16:
            answer = DropOnGround(a, b);
            return true;
        case 17:
            answer = ReleaseDragOnWorld();
            return true;
        case 21:
            answer = DropOnGround(dragRecord.itemIndex, a);
            return true;
        case 310:
        case 311:
        case 312: {
            tal::ByteWriter w;
            w.U16(message == 310 ? kExpansionRequest : message == 311 ? kExpansionAccept : kExpansionDecline);
            connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
            return true;
        }
        case 123: {
            cardIndex = static_cast<int32_t>(a);
            tal::ByteWriter w;
            w.U16(kUseCardRequest);
            w.U16(static_cast<uint16_t>(a));
            connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
            return true;
        }
        default:
            return false;
    }
}

int64_t CGameMode::DropOnGround(int64_t index, int64_t count) {
    const uint32_t now = tal::platform::TimeGetTime();
    const bool waiting = groundDropStamped_ && now - lastGroundDrop_ < kGroundDropGapMs;
    if (!waiting && !GetGameState().m_inventoryFlags.dropLock && count > 0) {
        groundDropStamped_ = true;
        lastGroundDrop_ = now;
        tal::ByteWriter w;
        w.U16(kGroundDropRequest);
        w.U16(static_cast<uint16_t>(index));
        w.U16(static_cast<uint16_t>(count));
        connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    }
    SendMsg(kEndDrag, 0, 0, 0, 0);
    return 0;
}

int64_t CGameMode::ReleaseDragOnWorld() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The item taken out of the refine window, let go anywhere: the window gives it up.
    if (dragRecord.sourceKind == kFromRefineWindow)
        if (auto* refine = dynamic_cast<UIRefiningWnd*>(windows.GetWindow(UIRefiningWnd::kWindowId))) refine->Reset();
    // Only inventory items go to the ground.
    if (dragRecord.sourceKind != kFromInventory) {
        SendMsg(kEndDrag, 0, 0, 0, 0);
        return 0;
    }
    for (int id : kItemTakingWindows)
        if (windows.GetWindow(id)) {
            SendMsg(kEndDrag, 0, 0, 0, 0);
            return 0;
        }
    if (dragRecord.count <= 1) return DropOnGround(dragRecord.itemIndex, 1);
    windows.ShowWindowById(kCountWindow, 1);
    if (UIWindow* counter = windows.GetWindow(kCountWindow)) {
        counter->SendMsg(nullptr, kAskCount, kCountToGround);
        return 0;
    }
    SendMsg(kEndDrag, 0, 0, 0, 0);
    return 0;
}
