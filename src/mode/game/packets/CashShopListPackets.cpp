// The older cash shop's goods lists: each packet refills one tab of the game
// state's cash lists.
#include "foundation/ByteReader.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/controls/ItemInfo.h"

namespace tal::packets {
namespace {

constexpr int kCashListHeader = 8;
constexpr int kCashListRecord = 8;
constexpr int kCashListLastTab = 10;
constexpr int kCashListLimitedTab = 8;
constexpr int32_t kCashListItemKind = 4;

// 0x08CA: {u16 id, u16 length, s16 count, u16 tab, count x {u32 item id, u32 price}}.
// The records are counted from the length: a count that says more than the
// packet holds reads nothing past it, one that says less is not believed.
bool OnCashShopList(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    r.I16();
    const uint16_t tab = r.U16();
    if (!r.Ok()) return false;
    if (tab > kCashListLastTab) return true;
    CGameState& state = GetGameState();
    state.ClearCashTab(tab);
    const int records = RecordCount(length, kCashListHeader, kCashListRecord);
    for (int i = 0; i < records; ++i) {
        const uint32_t id = r.U32();
        const uint32_t price = r.U32();
        if (!r.Ok()) break;
        ItemInfo item;
        item.Clear();
        item.type = kCashListItemKind;
        item.SetItemId(static_cast<int32_t>(id));
        item.index = -1;
        item.price = item.secondPrice = static_cast<int32_t>(price);
        item.identified = 1;
        item.bindWord = tab == kCashListLimitedTab ? 0xFFFF : tab;
        char name[ItemInfo::kNameSize * 4] = {};
        item.GetItemName(name, sizeof name);
        item.SetExtraText(name);
        state.AddCashTabItem(tab, item);
    }
    return true;
}

}  // namespace

void AddCashShopListHandlers(PacketTable& table) { table.Add(0x08CA, OnCashShopList); }

}  // namespace tal::packets
