#include "mode/game/CGameMode.h"

#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// The inventory's answer for an item id it does not hold.
constexpr uint16_t kNotInInventory = 0xFFFF;
constexpr int kFeedPet = 1;

}  // namespace

int CGameMode::SendMsg(int message, int arg1, int arg2, int arg3, int arg4) {
    tal::ByteWriter packet;
    switch (message) {
        case 184:
            // 5 bytes: the id, a 16-bit field this command leaves 0, the command.
            packet.U16(kHomunCommandPacket);
            packet.U16(0);
            packet.U8(static_cast<uint8_t>(arg1));
            break;
        case 150: {
            CGameState& state = GetGameState();
            // Only feeding needs the food; the pet's other commands do not.
            const int food = state.GetPetFood(state.m_pet.classId);
            if (arg1 == kFeedPet && state.GetInventoryIndexByItemId(food) == kNotInInventory) {
                ItemInfo item;
                item.Clear();
                item.SetItemId(food);
                char name[256] = {};
                item.GetItemName(name, sizeof name);
                UIWindowMgr::GetInstance().SendMsg(1, tal::FormatMessageText(MsgStr(591), {name}), 0, 0, 0);
                return 0;
            }
            packet.U16(kPetCommandPacket);
            packet.U8(static_cast<uint8_t>(arg1));
            break;
        }
        default:
            return static_cast<int>(SendRequest(message, arg1, arg2, arg3, arg4));
    }
    connection_.Send(static_cast<int>(packet.Size()), packet.Bytes().data());
    return 0;
}
