// The newer shop-making requests of both window families, the shops of another
// currency, the cash shop's ninth tab, the cart's values and item merging.
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/ShopItemRecords.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kShopMakeWindow1 = 41;
constexpr int kShopMakeWindow2 = 174;
constexpr int kShopMirrorWindow2 = 175;
constexpr int kShopParaShopWindow = 254;
constexpr int kShopParaPurchaseWindow = 255;
constexpr int kShopParaResultWindow = 256;
constexpr int kShopCashWindow = 318;
constexpr int kShopMergeWindow = 227;
constexpr int kShopChatRoomMakeWindow = 27;
constexpr int kShopChatRoomWindow = 28;

constexpr int kShopRebuildMsg = 23;
constexpr int kShopIndexListMsg = 34;
constexpr int kShopHeightMsg = 36;
constexpr int kShopMergeDoneMsg = 60;
constexpr int kShopRefused1Msg = 297;
constexpr int kShopRefused2Msg = 299;
constexpr int kShopCashTab = 9;

constexpr uint32_t kShopRed = 0x000000FF;
constexpr uint32_t kShopNoticeColour = 0x0064FFFF;
constexpr uint16_t kShopMergeCancel = 0x0974;

void ShopChatLine(int message, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour, 0, 0); }

UIWindow* ShopOpen(int id) { return UIWindowMgr::GetInstance().MakeWindow(id); }

bool ShopIsOpen(int id) { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }

// 0x0A81: the answer to opening a shop (kind 100) or a buying store (101).
// Turning placement off again is the making window's own step.
bool OnShopOpenResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t kind = r.U8();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (kind == 100) {
        if (result == 0) {
            windows.DeleteWindow(kShopMakeWindow1);
            state.ClearShopMakeList();
        } else if (result == 4 || result == 6 || result == 7) {
            state.ClearShopMakeList();
            windows.DeleteWindow(kShopMakeWindow1);
        }
    } else if (kind == 101) {
        if (result == 0) {
            windows.DeleteWindow(kShopMakeWindow2);
            state.ClearShopMakeList();
        } else if (result == 4 || result == 6 || result == 7) {
            state.ClearShopMakeList();
            windows.DeleteWindow(kShopMakeWindow2);
            windows.DeleteWindow(kShopMirrorWindow2);
        }
    }
    if (result == 2) ShopChatLine(2983, kShopRed);
    if (result == 3) ShopChatLine(1954, kShopRed);
    if (result == 8) ShopChatLine(56, kShopRed);
    return true;
}

void ShopTell(UIWindow* window, int message, intptr_t a = 0, intptr_t b = 0) {
    if (window) window->SendMsg(nullptr, message, a, b);
}

// Both families of the shop-making request: the slot count clamped, the
// set-up list emptied and the making window opened, unless a trade or a
// chat room is under way (family 2 also refuses beside an open family-1 window).
void OpenShopMaking(CGameMode& mode, bool family2, int slots) {
    CGameState& state = GetGameState();
    if (!mode.tradeBusy) {
        if (family2) state.m_shopFlags.setupValues[1] = std::clamp(slots, 2, 5);
        else state.m_shopFlags.setupValues[0] = std::clamp(slots, 3, 13);
        state.ClearShopMakeList();
        const bool refused = ShopIsOpen(kShopChatRoomMakeWindow) || ShopIsOpen(kShopChatRoomWindow) ||
                             (family2 && ShopIsOpen(kShopMakeWindow1));
        if (!refused) {
            ShopOpen(family2 ? kShopMakeWindow2 : kShopMakeWindow1);
            return;
        }
        ShowChatRoomRefusal();
    }
    SendModeMsg(mode, family2 ? kShopRefused2Msg : kShopRefused1Msg);
}

// 0x0A93: family 2 (buying store).
bool OnShopMaking2(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t slots = r.U8();
    if (!r.Ok()) return false;
    OpenShopMaking(mode, true, slots);
    return true;
}

// 0x0A7E: family 1; the inventory positions that follow are the making
// window's to place.
bool OnShopMaking1(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t slots = r.U8();
    if (!r.Ok() || length < 5) return false;
    OpenShopMaking(mode, false, slots);
    return true;
}

// 0x0AA9: a shop of another currency; entries without a count are not listed.
bool OnParaShopList(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 4;
    constexpr int kRecord = 34;
    if (length < kHeader) return false;
    CGameState& state = GetGameState();
    state.ClearShopLists();
    ByteReader r = ReaderAt(packet, length, kHeader);
    const int count = RecordCount(length, kHeader, kRecord);
    for (int i = 0; i < count; ++i) {
        ItemInfo item;
        item.Clear();
        item.SetItemId(static_cast<int32_t>(r.U32()));
        item.type = r.U8();
        item.price = static_cast<int32_t>(r.U32());
        item.secondPrice = item.price;
        item.count = static_cast<int32_t>(r.U32());
        item.barterWord = static_cast<int16_t>(r.U16() / 10);
        item.refine = r.U8();
        for (int32_t& card : item.cards) card = static_cast<int32_t>(r.U32());
        item.index = r.U16();
        if (!r.Ok()) break;
        item.identified = 1;
        item.markByte = 1;
        if (item.count > 0) state.AddParaShopItem(item);
    }
    for (int id : {kShopParaShopWindow, kShopParaPurchaseWindow}) {
        UIWindow* window = ShopOpen(id);
        ShopTell(window, kShopHeightMsg, 0);
        ShopTell(window, kShopRebuildMsg);
    }
    return true;
}

// 0x0AAB: what a trade of another currency gave; the result window lists it.
bool OnParaTradeResult(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 5;
    constexpr int kRecord = 29;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    UIWindow* window = ShopOpen(kShopParaResultWindow);
    if (!window) return true;
    const int count = RecordCount(length, kHeader, kRecord);
    ShopTell(window, kShopHeightMsg, count < 3 ? 120 : count * 32 + 120);
    ShopTell(window, kShopRebuildMsg);
    if (result == 0) ShopChatLine(3043, kShopRed);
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

// 0x096D: the items that may be merged; with none the merge is called off
// at once.
bool OnMergeList(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 4;
    if (length < kHeader) return false;
    const int count = RecordCount(length, kHeader, 2);
    if (count == 0) {
        ByteWriter w;
        w.U16(kShopMergeCancel);
        mode.GetConnection().Send(static_cast<int>(w.Size()), w.Bytes().data());
        return true;
    }
    std::vector<uint16_t> indexes(static_cast<size_t>(count));
    ByteReader r = ReaderAt(packet, length, kHeader);
    for (uint16_t& index : indexes) index = r.U16();
    if (!r.Ok()) return false;
    ShopTell(ShopOpen(kShopMergeWindow), kShopIndexListMsg, reinterpret_cast<intptr_t>(indexes.data()), count);
    return true;
}

// 0x096F: the merge's result; the merge window closes either way.
bool OnMergeResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t value1 = r.U16();
    const uint16_t value2 = r.U16();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (result == 0) {
        ShopChatLine(2171, kShopNoticeColour);
        ShopTell(windows.GetWindow(kShopMergeWindow), kShopMergeDoneMsg, value1, value2);
    } else if (result == 1) {
        ShopChatLine(2172, kShopRed);
    } else if (result == 2) {
        ShopChatLine(2173, kShopRed);
    }
    windows.DeleteWindow(kShopMergeWindow);
    return true;
}

}  // namespace

void AddShopPacketHandlers(PacketTable& table) {
    table.Add(0x0A81, OnShopOpenResult);
    table.Add(0x0A93, OnShopMaking2);
    table.Add(0x0A7E, OnShopMaking1);
    table.Add(0x0AA9, OnParaShopList);
    table.Add(0x0AAB, OnParaTradeResult);
    table.Add(0x0B4D, OnCashTabList);
    table.Add(0x0ABD, OnCartValues);
    table.Add(0x096D, OnMergeList);
    table.Add(0x096F, OnMergeResult);
}

}  // namespace tal::packets
