// The server packets that open and feed the cash shop: opening and closing
// it with the account's cash and points, the point updates and the purchase
// result, the goods lists of the ordinary tabs and the limited sale.
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::packets {
namespace {

constexpr int kCashListHeader = 8;
constexpr int kCashListRecord = 8;
constexpr int kCashListLastTab = 10;
constexpr int kCashListLimitedTab = 8;
constexpr int32_t kCashListItemKind = 4;
constexpr int kCashShopWindow = 318;
constexpr int kCashShopRebuildMsg = 23;
constexpr int kCashListSaleTab = 9;
constexpr int kCashShopTabMsg = 164;
constexpr int kCashShopPointsMsg = 120;
constexpr int kCashShopUpdateMsg = 122;
constexpr int kCashShopTabRequestMsg = 323;
constexpr uint16_t kCashShopOpenRequest = 0x0844;
constexpr int kMsgCashLimit = 1814;
constexpr int kMsgCashFirstRefusal = 1944;
constexpr int kMsgCashRefused = 57;
constexpr uint32_t kCashRed = 0x0000FF;

UIWindow* OpenCashShop() { return UIWindowMgr::GetInstance().GetWindow(kCashShopWindow); }

void CashLine(int message) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3, std::string(), 0, 0, 0);
    windows.SendMsg(1, MsgStr(message), kCashRed, 0, 0);
}

// 0x0845 and 0x0A2B: {u32 cash, u32 points}; a second one closes the shop.
bool OnCashShopOpen(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t cash = r.U32();
    const uint32_t points = r.U32();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.DeleteWindow(kCashShopWindow)) return true;
    if (UIWindow* shop = windows.MakeWindow(kCashShopWindow)) {
        shop->SendMsg(nullptr, kCashShopPointsMsg, static_cast<intptr_t>(cash), static_cast<intptr_t>(points));
        return true;
    }
    tal::ByteWriter w;
    w.U16(kCashShopOpenRequest);
    mode.GetConnection().Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}

// 0x0B6E: {u32 cash, u32 points, u32 tab}; the same toggle, opened at the tab.
bool OnCashShopOpenAtTab(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t cash = r.U32();
    const uint32_t points = r.U32();
    const uint32_t tab = r.U32();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.DeleteWindow(kCashShopWindow)) return true;
    if (UIWindow* shop = windows.MakeWindow(kCashShopWindow)) {
        shop->SendMsg(nullptr, kCashShopTabMsg, static_cast<intptr_t>(tab));
        shop->SendMsg(nullptr, kCashShopPointsMsg, static_cast<intptr_t>(cash), static_cast<intptr_t>(points));
    } else {
        CMode& entry = mode;
        entry.SendMsg(kCashShopTabRequestMsg, static_cast<intptr_t>(tab), 0, 0, 0);
    }
    return true;
}

// 0x08D3: {u32 cash, u32 points} for an open shop.
bool OnCashShopPoints(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t cash = r.U32();
    const uint32_t points = r.U32();
    if (!r.Ok()) return false;
    if (UIWindow* shop = OpenCashShop())
        shop->SendMsg(nullptr, kCashShopUpdateMsg, static_cast<intptr_t>(cash), static_cast<intptr_t>(points));
    return true;
}

// 0x0849: the purchase result {.., s16 result at +6, u32 cash, u32 points}.
bool OnCashShopBought(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 6);
    const int16_t result = r.I16();
    const uint32_t cash = r.U32();
    const uint32_t points = r.U32();
    if (!r.Ok()) return false;
    if (result == 0 || result == 8)
        if (UIWindow* shop = OpenCashShop())
            shop->SendMsg(nullptr, kCashShopUpdateMsg, static_cast<intptr_t>(cash), static_cast<intptr_t>(points));
    if (result == 8)
        CashLine(kMsgCashLimit);
    else if (result >= 9 && result <= 12)
        CashLine(kMsgCashFirstRefusal + result - 9);
    else if (result != 0)
        CashLine(kMsgCashRefused);
    return true;
}

// 0x08CA: {u16 id, u16 length, s16 count, u16 tab, count x {u32 item id, u32 price}}.
// The count must say exactly what the length holds: a cut or over-long list
// is refused whole and the tab keeps what it had.
bool OnCashShopList(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const int16_t count = r.I16();
    const uint16_t tab = r.U16();
    if (!r.Ok()) return false;
    if (count < 0 || (length - kCashListHeader) % kCashListRecord != 0 ||
        RecordCount(length, kCashListHeader, kCashListRecord) != count)
        return false;
    if (tab > kCashListLastTab) return true;
    CGameState& state = GetGameState();
    state.ClearCashTab(tab);
    for (int i = 0; i < count; ++i) {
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
    state.ClearCashTab(kCashListSaleTab);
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
        state.AddCashTabItem(kCashListSaleTab, item);
    }
    if (UIWindow* cash = UIWindowMgr::GetInstance().GetWindow(kCashShopWindow)) cash->SendMsg(nullptr, kCashShopRebuildMsg);
    return true;
}

}  // namespace

void AddCashShopWindowHandlers(PacketTable& table) {
    table.Add(0x08CA, OnCashShopList);
    table.Add(0x0845, OnCashShopOpen);
    table.Add(0x0A2B, OnCashShopOpen);
    table.Add(0x0B6E, OnCashShopOpenAtTab);
    table.Add(0x08D3, OnCashShopPoints);
    table.Add(0x0849, OnCashShopBought);
    table.Add(0x0B4D, OnCashTabList);
}

}  // namespace tal::packets
