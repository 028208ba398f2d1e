// The server's answers to the player's item operations: item use, card
// insertion, identification, refining, repair, production, ammunition, and
// the lists that open the item-choice windows.
#include "actor/CPlayer.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <iterator>
#include <string>
#include <vector>

// The display of an item use is not drawn yet; the use is kept for it.
void CGameMode::ShowItemUse(int32_t itemId, uint32_t actorId) { lastItemUse = {itemId, actorId}; }

namespace tal::packets {
namespace {

constexpr uint32_t kItemResultGood = 0xFFFF00;
constexpr uint32_t kItemResultBad = 0x0000FF;
constexpr uint32_t kAmmoNoticeColour = 0xFFFF64;
constexpr uint32_t kUpgradeColours[] = {0xFFFF00, 0xCDCD00, 0xC8C8FF, 0xC8C8FF};
constexpr uint32_t kAmmoNoticeBackMs = 2000;
constexpr int kRefiningWindow = 295;
constexpr int kIdentifyWindow = 73;
constexpr int kCompositionWindow = 74;
constexpr int kMakeTargetWindow = 79;
constexpr int kRepairWindow = 107;
constexpr int kWeaponRefineWindow = 111;
constexpr int kChoiceListRecordSize = 23;
constexpr int kProductionRecordSize = 16;
// The caption of the empty-list box: "메시지" in the service's code page.
constexpr const char kEmptyListCaption[] = "\xB8\xDE\xBD\xC3\xC1\xF6";
constexpr int kEmptyListMessage = 424;

void ItemChatLine(const std::string& text, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0); }

CPlayer* ItemPlayer(CGameMode& mode) { return mode.world ? mode.world->GetPlayer() : nullptr; }

void LaunchItemEffectOnPlayer(CGameMode& mode, int effectId) {
    if (CPlayer* player = ItemPlayer(mode)) player->LaunchEffect(effectId);
}

// 0x01C8: an item was used, by the player or by another actor.
bool OnItemUsed(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t index = reader.U16();
    const int32_t itemId = static_cast<int32_t>(reader.U32());
    const uint32_t actorId = reader.U32();
    const int32_t remaining = reader.I16();
    const uint8_t success = reader.U8();
    if (!reader.Ok()) return false;
    CGameState& state = GetGameState();
    if (state.m_identity.accountId == actorId) {
        mode.itemUsePending = false;
        if (success == 0) return true;
        ItemInfo item;
        state.GetInventoryItemByIndex(item, index);
        if (item.index != 0) {
            state.RemoveInventoryCount(index, item.count - remaining);
            if (item.GetItemId() == 607) mode.item607Flag = false;
        }
    }
    if (success != 0) mode.ShowItemUse(itemId, actorId);
    return true;
}

// 0x00A8: the player's item use, in the older form.
bool OnOwnItemUsed(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t index = reader.U16();
    const int32_t remaining = reader.I16();
    const uint8_t success = reader.U8();
    if (!reader.Ok()) return false;
    if (success != 0) {
        CGameState& state = GetGameState();
        ItemInfo item;
        state.GetInventoryItemByIndex(item, index);
        if (item.index != 0) {
            state.RemoveInventoryCount(index, item.count - remaining);
            if (item.IsIdBetween501And599())
                if (CPlayer* player = ItemPlayer(mode)) player->SendMsg(nullptr, 20);
        }
    }
    mode.itemUsePending = false;
    return true;
}

// 0x017D: a card was inserted into an item.
bool OnCardInserted(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t targetIndex = reader.U16();
    const int32_t cardIndex = reader.U16();
    const uint8_t result = reader.U8();
    if (!reader.Ok()) return false;
    if (result == 1) ItemChatLine(MsgStr(494), kItemResultBad);
    if (result != 0) return true;
    ItemChatLine(MsgStr(493), kItemResultGood);
    CGameState& state = GetGameState();
    ItemInfo card, target;
    state.GetInventoryItemByIndex(card, cardIndex);
    state.GetInventoryItemByIndex(target, targetIndex);
    if (card.index == 0 || target.index == 0) return true;
    for (int32_t& slot : target.cards) {
        if (slot != 0) continue;
        slot = card.GetItemId();
        break;
    }
    state.RemoveInventoryCount(cardIndex, 1);
    state.UpdateInventoryItem(target, true);
    return true;
}

// 0x0179: an item was identified.
bool OnItemIdentified(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t index = reader.U16();
    const uint8_t result = reader.U8();
    if (!reader.Ok()) return false;
    if (result == 1) ItemChatLine(MsgStr(492), kItemResultBad);
    if (result != 0) return true;
    ItemChatLine(MsgStr(491), kItemResultGood);
    CGameState& state = GetGameState();
    ItemInfo item;
    state.GetInventoryItemByIndex(item, index);
    item.identified = 1;
    // An index the inventory lacks gives an empty record, which the update ignores.
    if (item.index != 0) state.UpdateInventoryItem(item, true);
    return true;
}

void SetItemRefine(int32_t index, int32_t refine) {
    CGameState& state = GetGameState();
    ItemInfo item;
    state.GetInventoryItemByIndex(item, index);
    if (item.index == 0) return;
    item.refine = refine;
    state.UpdateInventoryItem(item, true);
}

// 0x0188: a refine result; the refining window shows it when it is open.
bool OnRefineResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int result = reader.U16();
    const int32_t index = reader.U16();
    const int32_t refine = reader.U16();
    if (!reader.Ok()) return false;
    SetItemRefine(index, refine);
    if (UIWindow* refining = UIWindowMgr::GetInstance().GetWindow(kRefiningWindow)) {
        if (result <= 3) refining->SendMsg(nullptr, 2, result + 3);
        return true;
    }
    struct Shown {
        int effect, message;
    };
    constexpr Shown kShown[] = {{154, 498}, {155, 499}, {155, 1537}};
    if (result > 2) return true;
    LaunchItemEffectOnPlayer(mode, kShown[result].effect);
    ItemChatLine(MsgStr(kShown[result].message), kItemResultGood);
    SetItemRefine(index, refine);
    return true;
}

// 0x01FE: a repair result.
bool OnRepairResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 4);
    const uint8_t result = reader.U8();
    if (!reader.Ok()) return false;
    if (result == 0) ItemChatLine(MsgStr(813), kItemResultGood);
    if (result == 1) ItemChatLine(MsgStr(814), kItemResultBad);
    return true;
}

// 0x018F: a production result: an effect on the player by the result.
bool OnProductionResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int result = reader.U16();
    reader.U32();
    if (!reader.Ok()) return false;
    constexpr int kEffects[] = {154, 155, 305, 306, 1015, 1016, 1017, 1018};
    if (result >= static_cast<int>(std::size(kEffects))) return true;
    const int effect = kEffects[result];
    CPlayer* player = ItemPlayer(mode);
    if (!player) return true;
    // The effect of these results starts again.
    if (result >= 2 && player->HasEffect(effect)) player->SendMsg(nullptr, 109, effect);
    player->LaunchEffect(effect);
    return true;
}

// 0x0223: an item upgrade result, told with the item's name.
bool OnItemUpgradeResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const uint32_t result = reader.U32();
    const int32_t itemId = static_cast<int32_t>(reader.U32());
    if (!reader.Ok()) return false;
    if (result > 3) return true;
    ItemInfo item;
    item.SetItemId(itemId);
    item.identified = 1;
    ItemChatLine(tal::FormatMessageText(MsgStr(911 + static_cast<int>(result)), {item.GetDisplayName()}),
                 kUpgradeColours[result]);
    return true;
}

// 0x013C: ammunition equipped.
bool OnAmmunitionEquipped(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int32_t index = reader.U16();
    if (!reader.Ok()) return false;
    GetGameState().SetAmmoIndex(index);
    mode.ammoNoticeTime = tal::platform::TimeGetTime() - kAmmoNoticeBackMs;
    return true;
}

// The line of an ammunition notice of result 3, by the player's job; 0 for none.
int AmmunitionLineOfJob(int job) {
    switch (job) {
        case 12: case 4013: case 4035: case 4059: case 4065: case 4101: return 1040;
        case 24: return 1175;
        case 25: case 4222: return 0;
        default: return 245;
    }
}

// 0x013B: an ammunition notice.
bool OnAmmunitionNotice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int result = reader.U16();
    if (!reader.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The chat window is told of the block for every known result, also
    // where the job has no line to print.
    if (result <= 3) windows.SendMsg(3);
    switch (result) {
        case 0: ItemChatLine(MsgStr(242), kItemResultBad); break;
        case 1: ItemChatLine(MsgStr(243), kAmmoNoticeColour); break;
        case 2: ItemChatLine(MsgStr(244), kAmmoNoticeColour); break;
        case 3:
            if (const int line = AmmunitionLineOfJob(GetGameState().m_identity.job))
                ItemChatLine(MsgStr(line), kAmmoNoticeColour);
            break;
        default: break;
    }
    return true;
}

// 0x0189: an item skill could not be used; the text goes out twice.
bool OnItemSkillNotice(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int result = reader.U16();
    if (!reader.Ok()) return false;
    constexpr int kLines[] = {500, 501, 1334, 1335};
    if (result > 3) return true;
    if (result == 3) mode.itemUsePending = false;
    const uint32_t colour = result == 0 ? kItemResultBad : kItemResultGood;
    const std::string text = MsgStr(kLines[result]);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(1, text, colour, 0);
    windows.SendMsg(19, text, colour);
    return true;
}

std::vector<int32_t> ReadItemIndexList(const uint8_t* packet, int length) {
    std::vector<int32_t> indexes;
    const int count = RecordCount(length, 4, 2);
    ByteReader reader = ReaderAt(packet, length, 4);
    for (int i = 0; i < count; ++i) indexes.push_back(reader.U16());
    return indexes;
}

// The identify and card lists: the window lists the inventory items of the indexes.
void FillChoiceWindow(UIWindow* window, const std::vector<int32_t>& indexes) {
    if (!window) return;
    for (int32_t index : indexes) {
        ItemInfo item;
        GetGameState().GetInventoryItemByIndex(item, index);
        if (item.index == 0) continue;
        window->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(item.itemId.c_str()), index);
    }
    window->SendMsg(nullptr, 60);
}

// 0x0177: the items that can be identified.
bool OnIdentifyList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kIdentifyWindow);
    if (window) window->SendMsg(nullptr, 75);
    FillChoiceWindow(window, ReadItemIndexList(packet, length));
    return true;
}

// 0x017B: the items the chosen card fits.
bool OnCardTargetList(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kCompositionWindow);
    if (window) {
        window->SendMsg(nullptr, 75);
        window->SendMsg(nullptr, 77, mode.cardIndex);
    }
    FillChoiceWindow(window, ReadItemIndexList(packet, length));
    return true;
}

void ShowEmptyChoiceList() {
    // Modeless: a modal box would run frames, and their packets, inside this
    // handler. A server repeating the list opens no more than the manager holds.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.ModelessBoxCount() >= UIWindowMgr::kMaxModelessBoxes) return;
    UIWindowMgr::MessageBoxArgs box;
    box.text = MsgStr(kEmptyListMessage);
    box.caption = kEmptyListCaption;
    box.width = 280;
    box.height = 120;
    windows.OpenMessageBox(box);
}

UIWindow* ReopenItemWindow(int windowId) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(windowId);
    return windows.MakeWindow(windowId);
}

// 0x018D: the items the player can produce.
bool OnProductionList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const int count = RecordCount(length, 4, kProductionRecordSize);
    if (count == 0) {
        ShowEmptyChoiceList();
        return true;
    }
    UIWindow* window = ReopenItemWindow(kMakeTargetWindow);
    for (int i = 0; window && i < count; ++i) {
        ByteReader reader = ReaderAt(packet, length, static_cast<size_t>(4 + i * kProductionRecordSize));
        window->SendMsg(nullptr, 31, static_cast<int32_t>(reader.U32()));
    }
    return true;
}

// 0x0221: the weapons that can be refined.
bool OnRefineList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const int count = RecordCount(length, 4, kChoiceListRecordSize);
    if (count == 0) {
        ShowEmptyChoiceList();
        return true;
    }
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kWeaponRefineWindow);
    for (int i = 0; window && i < count; ++i) {
        ByteReader reader = ReaderAt(packet, length, static_cast<size_t>(4 + i * kChoiceListRecordSize));
        const int32_t index = reader.I16();
        const int32_t itemId = static_cast<int32_t>(reader.U32());
        window->SendMsg(nullptr, 31, itemId, index);
    }
    return true;
}

// 0x01FC: the items that can be repaired; the window reads each 23-byte record.
bool OnRepairList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const int count = RecordCount(length, 4, kChoiceListRecordSize);
    if (count == 0) {
        ShowEmptyChoiceList();
        return true;
    }
    UIWindow* window = ReopenItemWindow(kRepairWindow);
    for (int i = 0; window && i < count; ++i)
        window->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(packet + 4 + i * kChoiceListRecordSize));
    return true;
}

}  // namespace

void AddItemResultHandlers(PacketTable& table) {
    table.Add(0x01C8, OnItemUsed);
    table.Add(0x00A8, OnOwnItemUsed);
    table.Add(0x017D, OnCardInserted);
    table.Add(0x0179, OnItemIdentified);
    table.Add(0x0188, OnRefineResult);
    table.Add(0x01FE, OnRepairResult);
    table.Add(0x018F, OnProductionResult);
    table.Add(0x0223, OnItemUpgradeResult);
    table.Add(0x013C, OnAmmunitionEquipped);
    table.Add(0x013B, OnAmmunitionNotice);
    table.Add(0x0189, OnItemSkillNotice);
    table.Add(0x0177, OnIdentifyList);
    table.Add(0x017B, OnCardTargetList);
    table.Add(0x018D, OnProductionList);
    table.Add(0x0221, OnRefineList);
    table.Add(0x01FC, OnRepairList);
}

}  // namespace tal::packets
