// The lists and notices the item windows show: the ammunition and making
// recipes, the pet eggs to hatch, an obtained item and the carts offered.
// Every list's count comes from the packet's length.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kArrowListWindow = 94;
constexpr int kPetEggListWindow = 90;
constexpr int kObtainNoticeWindow = 58;
constexpr int kCartWindow = 95;
constexpr int kArrowListKind = 2;
constexpr int kObtainLineMsg = 153;
constexpr uint32_t kObtainLineColour = 0xFFFF00;
constexpr int kListHeader = 4;
constexpr int kKindListHeader = 6;
constexpr int kCartListHeader = 8;

std::vector<int32_t> ReadItemIds(const uint8_t* packet, int length, int header) {
    std::vector<int32_t> ids;
    const int count = RecordCount(length, header, 4);
    ByteReader reader = ReaderAt(packet, length, static_cast<size_t>(header));
    for (int i = 0; i < count; ++i) ids.push_back(reader.I32());
    return ids;
}

void FillMakingList(UIWindow* window, const std::vector<int32_t>& ids) {
    for (const int32_t& id : ids) window->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(&id));
}

// 0x01AD: the ammunition the player can make: u32 item ids.
bool OnArrowList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kListHeader) return false;
    const std::vector<int32_t> ids = ReadItemIds(packet, length, kListHeader);
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kArrowListWindow);
    if (!window) return true;
    window->SendMsg(nullptr, 75);
    FillMakingList(window, ids);
    window->SendMsg(nullptr, 34, kArrowListKind);
    window->SendMsg(nullptr, 60);
    return true;
}

// 0x025A: the things the player can make of a list kind: u16 kind, u32 item ids.
bool OnMakingList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kKindListHeader) return false;
    const int kind = ReaderAt(packet, length, 4).U16();
    const std::vector<int32_t> ids = ReadItemIds(packet, length, kKindListHeader);
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kArrowListWindow);
    if (!window) return true;
    window->SendMsg(nullptr, 75);
    window->SendMsg(nullptr, 34, kind);
    FillMakingList(window, ids);
    window->SendMsg(nullptr, 60);
    return true;
}

// 0x01A6: the pet eggs the player can hatch: u16 inventory indexes.
bool OnPetEggList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kListHeader) return false;
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kPetEggListWindow);
    if (!window) return true;
    window->SendMsg(nullptr, 75);
    const int count = RecordCount(length, kListHeader, 2);
    ByteReader reader = ReaderAt(packet, length, kListHeader);
    for (int i = 0; i < count; ++i) {
        const int32_t index = reader.U16();
        // An index the inventory lacks is skipped.
        if (GetGameState().HasInventoryIndex(index)) window->SendMsg(nullptr, 31, 0, index);
    }
    window->SendMsg(nullptr, 60);
    return true;
}

// 0x00A0: an item came into the inventory.
bool OnItemObtained(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    ItemInfo item;
    item.index = r.U16();
    item.count = r.U16();
    item.SetItemId(r.I32());
    item.identified = r.U8();
    item.damaged = r.U8();
    item.refine = r.U8();
    for (int32_t& card : item.cards) card = r.I32();
    item.location = r.U16();
    item.type = r.U8();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    if (result != 0 || item.index == 0 || item.count <= 0) return true;
    item.newMark = 1;
    GetGameState().AddInventoryItem(item, true);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(1, tal::FormatMessageText(MsgStr(kObtainLineMsg), {item.GetDisplayName(), item.count}),
                    kObtainLineColour, 0);
    UIWindow* notice = windows.MakeWindow(kObtainNoticeWindow);
    if (!notice) return true;
    notice->SendMsg(nullptr, 76, item.identified);
    notice->SendMsg(nullptr, 36, 0, item.count, reinterpret_cast<intptr_t>(item.itemId.c_str()));
    notice->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&item));
    return true;
}

// 0x0B3E: the carts offered: u32 context value, one byte per cart kind.
bool OnCartList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kCartListHeader) return false;
    const int32_t context = ReaderAt(packet, length, 4).I32();
    const std::vector<uint8_t> kinds(packet + kCartListHeader, packet + length);
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kCartWindow);
    if (window)
        window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(kinds.data()), static_cast<intptr_t>(kinds.size()),
                        context);
    return true;
}

}  // namespace

void AddItemWindowHandlers(PacketTable& table) {
    table.Add(0x01AD, OnArrowList);
    table.Add(0x025A, OnMakingList);
    table.Add(0x01A6, OnPetEggList);
    table.Add(0x00A0, OnItemObtained);
    table.Add(0x0B3E, OnCartList);
}

}  // namespace tal::packets
