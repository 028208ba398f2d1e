// The server's answers to the player's item operations: item use, card
// insertion, identification, ammunition, and the identify and card lists.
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
constexpr uint32_t kAmmoNoticeBackMs = 2000;
constexpr int kIdentifyWindow = 73;
constexpr int kCompositionWindow = 74;

void ItemChatLine(const std::string& text, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0); }

CPlayer* ItemPlayer(CGameMode& mode) { return mode.world ? mode.world->GetPlayer() : nullptr; }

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

}  // namespace

void AddItemResultHandlers(PacketTable& table) {
    table.Add(0x01C8, OnItemUsed);
    table.Add(0x00A8, OnOwnItemUsed);
    table.Add(0x017D, OnCardInserted);
    table.Add(0x0179, OnItemIdentified);
    table.Add(0x013C, OnAmmunitionEquipped);
    table.Add(0x013B, OnAmmunitionNotice);
    table.Add(0x0189, OnItemSkillNotice);
    table.Add(0x0177, OnIdentifyList);
    table.Add(0x017B, OnCardTargetList);
}

}  // namespace tal::packets
