// The item requests of the game mode: wearing and taking off and a shortcut
// slot sent to the server.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr uint16_t kEquipRequest = 0x0998;
constexpr uint16_t kTakeOffRequest = 0x00AB;
constexpr uint16_t kShortcutSlotRequest = 0x0B21;

constexpr int kExchangeWindowId = 31;
constexpr int kBindConfirmWindowId = 138;
// The barter market and purchase windows, plain and expanded.
constexpr int kBarterWindowIds[] = {334, 335, 341, 342};
constexpr int kMsgInTrade = 1699;
constexpr int kMsgInBarter = 3688;
constexpr int kMsgDamaged = 699;
constexpr uint32_t kRed = 0xFF;

bool InTrade() { return UIWindowMgr::GetInstance().GetWindow(kExchangeWindowId) != nullptr; }

bool InBarter() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int id : kBarterWindowIds)
        if (windows.GetWindow(id)) return true;
    return false;
}

void Notice(int message, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour); }

bool Waiting(bool stamped, uint32_t stamp, uint32_t now, uint32_t gap) { return stamped && now - stamp < gap; }

// True, with the stamp moved to now, when the gap since the last stamp has passed.
bool TakeTurn(bool& stamped, uint32_t& stamp, uint32_t now, uint32_t gap) {
    if (Waiting(stamped, stamp, now, gap)) return false;
    stamped = true;
    stamp = now;
    return true;
}

}  // namespace

int64_t CGameMode::SendItemRequest(int64_t message, int64_t a, int64_t b) {
    tal::ByteWriter w;
    const uint32_t now = tal::platform::TimeGetTime();
    switch (message) {
        case 19: {
            if (InTrade()) return Notice(kMsgInTrade, kRed), 0;
            if (InBarter()) return Notice(kMsgInBarter, kRed), 0;
            if (Waiting(equipRequestStamped_, lastEquipRequest_, now, kEquipGapMs)) return 0;
            ItemInfo item;
            GetGameState().GetInventoryItemByIndex(item, static_cast<int32_t>(a));
            if (item.index != 0 && item.damaged) return Notice(kMsgDamaged, kRed), 0;
            // The player confirms a binding item first and the confirmation sends
            // the request; until that window exists the item is worn at once.
            if (item.index != 0 && item.bindWord == 1 && UIWindowMgr::HasWindowClass(kBindConfirmWindowId)) {
                if (UIWindow* confirm = UIWindowMgr::GetInstance().MakeWindow(kBindConfirmWindowId))
                    confirm->SendMsg(nullptr, 91, static_cast<intptr_t>(a), static_cast<intptr_t>(b));
                return 0;
            }
            [[fallthrough]];
        }
        case 87:
            if (!TakeTurn(equipRequestStamped_, lastEquipRequest_, now, kEquipGapMs)) return 0;
            w.U16(kEquipRequest);
            w.U16(static_cast<uint16_t>(a));
            w.U32(static_cast<uint32_t>(b));
            break;
        case 20: {
            if (InTrade()) return Notice(kMsgInTrade, kRed), 0;
            ItemInfo item;
            if (b != 0)
                GetGameState().GetCostumeEquipItem(item, static_cast<int>(a));
            else
                GetGameState().GetEquipItem(item, static_cast<int>(a));
            if (item.index == 0 || item.count < 1) return 0;
            if (!TakeTurn(takeOffRequestStamped_, lastTakeOffRequest_, now, kEquipGapMs)) return 0;
            w.U16(kTakeOffRequest);
            w.U16(static_cast<uint16_t>(item.index));
            break;
        }
        case 313: {
            const int slot = static_cast<int>(a), bank = static_cast<int>(b);
            const int slots = kShortcutBarSlots + (bank == 0 ? 2 : 0);
            if ((bank != 0 && bank != 1) || slot < 0 || slot >= slots) return 0;
            w.U16(kShortcutSlotRequest);
            w.U16(static_cast<uint16_t>(bank));
            w.U16(static_cast<uint16_t>(slot));
            WriteShortcutSlot(w, GetGameState().GetShortcutSlot(bank, slot));
            break;
        }
        default:
            // 41 (a shortcut key) and 291 (closing windows) ask nothing of the server.
            return 0;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return 0;
}
