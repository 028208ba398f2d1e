// The cash shop's ninth tab and the cart's values.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/ShopItemRecords.h"
#include "network/CConnection.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kShopCashWindow = 318;

constexpr int kShopRebuildMsg = 23;
constexpr int kShopCashTab = 9;

// 0x0B4D: the cash shop's ninth tab; a status other than 0 leaves it as it was.
bool OnCashTabList(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 6;
    constexpr int kRecord = 24;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint16_t status = r.U16();
    if (!r.Ok()) return false;
    if (status != 0) return true;
    // A cut or over-long list is refused whole; the tab keeps what it had.
    if (length < kHeader || (length - kHeader) % kRecord != 0) return false;
    CGameState& state = GetGameState();
    state.ClearCashTab(kShopCashTab);
    const int count = RecordCount(length, kHeader, kRecord);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        item.Clear();
        item.SetItemId(static_cast<int32_t>(r.U32()));
        item.count = static_cast<int32_t>(r.U32());
        item.words[2] = static_cast<int32_t>(r.U32());
        item.price = static_cast<int32_t>(r.U32());
        item.words[0] = static_cast<int32_t>(r.U32());
        item.words[1] = static_cast<int32_t>(r.U32());
        if (!r.Ok()) break;
        item.index = -1;
        item.identified = 1;
        item.bindWord = 8;
        char name[ItemInfo::kNameSize * 4] = {};
        item.GetItemName(name, sizeof name);
        item.SetExtraText(name);
        state.AddCashTabItem(kShopCashTab, item);
    }
    if (UIWindow* cash = UIWindowMgr::GetInstance().GetWindow(kShopCashWindow)) cash->SendMsg(nullptr, kShopRebuildMsg);
    return true;
}

// 0x0ABD: the cart's values.
bool OnCartValues(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t value = r.U32();
    const uint16_t word1 = r.U16();
    const uint16_t word2 = r.U16();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.SetCartValues(value, word1, word2);
    state.RefreshMessengerGroupWnd();
    return true;
}

}  // namespace

void AddShopPacketHandlers(PacketTable& table) {
    table.Add(0x0B4D, OnCashTabList);
    table.Add(0x0ABD, OnCartValues);
}

}  // namespace tal::packets
