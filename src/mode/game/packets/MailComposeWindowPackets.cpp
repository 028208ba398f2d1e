// The server packets that open and feed the mail compose window and its body
// edit: the window allowed (0x0A12), the recipient confirmed (0x0A51), an
// item attached (0x0A05) or taken back (0x0A07).
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"

#include <algorithm>

namespace tal::packets {
namespace {

constexpr uint32_t kComposeLineColour = 0x0064FFFF;

void ComposeLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kComposeLineColour, 0); }

// Null while no compose window is open, so callers test it before each use.
UITadexComposeWnd* OpenCompose() { return UIWindowMgr::GetInstance().mailComposeWnd; }

// 0x0A12.
bool OnComposeAllowed(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string name = r.FixedString(24);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    if (result != 1) {
        ComposeLine(2604);
        return true;
    }
    // An open window is left untouched, since the steps below would return the items already
    // reserved for its mail.
    if (OpenCompose()) return true;
    CGameState& state = GetGameState();
    // Reserved items go back before their counts are cleared, and both happen before the new
    // window is made, so it starts with no leftovers.
    state.ReturnReservedItems();
    state.ClearReservedItemCounts();
    UIWindowMgr::GetInstance().MakeWindow(UITadexComposeWnd::kWindowId);
    // The pointer is fetched again because it was null above; it is set only if the window was
    // really made.
    if (UITadexComposeWnd* compose = OpenCompose()) compose->SetRecipientName(name);
    return true;
}

// 0x0A51.
bool OnRecipientChecked(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t characterId = r.U32();
    const uint16_t job = r.U16();
    const uint16_t level = r.U16();
    const std::string name = r.FixedString(24);
    if (!r.Ok()) return false;
    // A character id of 0 means there is no recipient to show: a chat line is printed and the
    // window keeps what it had.
    if (characterId == 0) {
        ComposeLine(2615);
        return true;
    }
    if (UITadexComposeWnd* compose = OpenCompose()) compose->SetRecipientInfo(characterId, job, level, name);
    return true;
}

// 0x0A05.
bool OnItemAttached(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const uint8_t result = reader.U8();
    ItemInfo item;
    item.index = reader.I16();
    item.count = reader.U16();
    item.SetItemId(static_cast<int32_t>(reader.U32()));
    item.type = reader.U8();
    item.identified = reader.U8();
    item.damaged = reader.U8();
    item.refine = reader.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(reader.U32());
    ReadItemOptions(reader, item);
    // The weight lies between the options and the last two item fields, so it must be read here
    // even though it is not part of the item.
    const int16_t weight = reader.I16();
    item.thirdFlag = reader.U8();
    item.location = static_cast<int32_t>(reader.U32());
    // The whole record is read before the result is looked at, so a refusal must also arrive at
    // full length or the handler returns false.
    if (!reader.Ok()) return false;
    constexpr int kFailureLines[] = {2630, 2629, 2697, 2699};
    if (result == 0) {
        CGameState& state = GetGameState();
        // Never more than the inventory holds: the record is what goes back on close.
        ItemInfo held;
        state.GetInventoryItemByIndex(held, item.index);
        if (held.count <= 0) return true;
        // With 10 in the packet and 7 held, 7 are reserved and the same 7 leave the inventory.
        // Both calls below must use this one count, or items would be gained or lost when the mail
        // is closed.
        item.count = std::min(item.count, held.count);
        state.AddReservedItem(item);
        state.RemoveInventoryCount(item.index, item.count);
        // Replaces the stored value instead of adding to it, as does the detach handler.
        state.m_mailAttachments.word = weight;
        ComposeLine(2594);
    } else if (result <= 4) {
        ComposeLine(kFailureLines[result - 1]);
    }
    return true;
}

// 0x0A07.
bool OnItemDetached(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const int16_t index = r.I16();
    const uint16_t count = r.U16();
    const int16_t weight = r.I16();
    if (!r.Ok()) return false;
    // Success is 1 here, whereas the attach answer uses 0. On any other result the reservation and
    // the stored weight stay as they are.
    if (result != 1) {
        ComposeLine(2602);
        return true;
    }
    CGameState& state = GetGameState();
    // Takes the index and count straight from the packet; unlike attaching, no clamp is applied
    // here.
    state.ReturnReservedItem(index, count);
    state.m_mailAttachments.word = weight;
    return true;
}

}  // namespace

void AddMailComposeWindowHandlers(PacketTable& table) {
    table.Add(0x0A12, OnComposeAllowed);
    table.Add(0x0A51, OnRecipientChecked);
    table.Add(0x0A05, OnItemAttached);
    table.Add(0x0A07, OnItemDetached);
}

}  // namespace tal::packets
