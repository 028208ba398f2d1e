// The shop and chat-room requests' refusals, and closing the shop windows.
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kChatRoomWindow = 28;
// The vending windows, the item collection window and the buying-store windows.
constexpr int kShopWindows[] = {43, 44, 12, 177, 178, 179};

}  // namespace

bool CGameMode::HandleShopRequest(int64_t message, int64_t& answer) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    answer = 0;
    switch (message) {
        case 45:
            // A room is joined from outside it only.
            return windows.GetWindow(kChatRoomWindow) != nullptr;
        case 245:
            for (int id : kShopWindows) windows.DeleteWindow(id);
            return true;
        default:
            return false;
    }
}
