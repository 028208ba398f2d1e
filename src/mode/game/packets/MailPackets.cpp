// One mail's content and read mark, taking items and money out of a mail,
// the send result and the new-mail notice.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SocialPackets.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

#include <algorithm>

namespace tal::packets {
namespace {

// Turns mail packets into changes to mail records, chat lines and window messages. Each handler
// reads its fixed fields first and returns false, with nothing changed, when the packet is too
// short for them; true also covers packets it otherwise ignores. Mails are looked up in the shared
// CTadexSystemMgr by box type and by an id joined from two 32-bit halves. Windows are told by
// message number after the records have been updated, so what they then read is current.
constexpr int kMailNoticeWindow = 262;
constexpr int kMailInboxWnd = 263;
constexpr int kMailContentsWnd = 265;
constexpr int kMailMenuIconWnd = 307;
constexpr int kMailContentHeader = 24;
constexpr uint32_t kMailColour = 0x0064FFFF;
constexpr int kMailSendFailedMsg = 293;
// These two are bits of a record's flag2, tested and taken off separately in OnMailTaken.
constexpr uint8_t kMailItemsBit = 4;
constexpr uint8_t kMailMoneyBit = 2;

void MailChat(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kMailColour, 0); }

// A window that is not open gets nothing, so handlers call this without checking first.
void MailWindowMsg(int id, int message) {
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(id)) window->SendMsg(nullptr, message);
}

// One 59-byte attachment as an item.
ItemInfo MailItem(ByteReader& r) {
    ItemInfo item;
    item.count = r.U16();
    item.SetItemId(static_cast<int32_t>(r.U32()));
    item.identified = r.U8();
    item.damaged = r.U8();
    item.refine = r.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(r.U32());
    item.location = static_cast<int32_t>(r.U32());
    item.type = r.U8();
    item.lookId = r.U16();
    item.bindWord = r.U16();
    ReadItemOptions(r, item);
    return item;
}

// 0x09EB.
bool OnMailContent(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t boxType = r.U8();
    const uint32_t low = r.U32();
    const uint32_t high = r.U32();
    const uint16_t textLength = r.U16();
    const uint32_t moneyLow = r.U32();
    const uint32_t moneyHigh = r.U32();
    const uint8_t itemCount = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    // From here to the lookup, the changes stand even if the mail is not found: reserved counts
    // are cleared and this mail becomes the current one, while the item list stays as it was.
    state.ClearReservedItemCounts();
    CTadexSystemMgr& mail = CTadexSystemMgr::GetInstance();
    mail.currentBoxType = boxType;
    mail.currentMailId = CTadexSystemMgr::MailId(low, high);
    MailRecord* record = mail.Find(boxType, mail.currentMailId);
    if (!record) return true;

    // A text that claims more than the packet holds is cut to it.
    const size_t textBytes = std::min<size_t>(textLength, r.Remaining());
    const uint8_t* text = r.Take(textBytes);
    // Reading a mail again shows its text once, not twice.
    record->text = text ? std::string(reinterpret_cast<const char*>(text), textBytes) : std::string();
    record->moneyLow = moneyLow;
    record->moneyHigh = moneyHigh;
    record->flag1 = 1;
    // Counted after the text is taken, so Remaining covers attachments alone. With 3 announced and
    // 130 bytes left, 130 / 59 gives 2 whole records, and the 12 spare bytes are ignored.
    const int items = std::min({static_cast<int>(itemCount), MailRecord::kMaxItems,
                                static_cast<int>(r.Remaining() / MailRecord::kItemRecordSize)});
    record->itemCount = static_cast<uint8_t>(items);
    // Slots past the new count must not keep bytes from an earlier reading.
    record->items.fill(0);
    state.ClearMailItems();
    for (int i = 0; i < items; ++i) {
        const size_t at = static_cast<size_t>(i) * MailRecord::kItemRecordSize;
        // A reader limited to one record keeps MailItem out of the next one, and the Skip below
        // moves on by a full record however much MailItem read.
        ByteReader raw(r.Data() + r.Position(), MailRecord::kItemRecordSize);
        std::copy_n(raw.Data(), MailRecord::kItemRecordSize, record->items.begin() + static_cast<ptrdiff_t>(at));
        state.AddMailItem(MailItem(raw));
        r.Skip(MailRecord::kItemRecordSize);
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // An open contents window closes; a second one is never made over it
    // (a modal box keeps the open one from closing).
    if (windows.GetWindow(kMailContentsWnd))
        windows.DeleteWindow(kMailContentsWnd);
    else if (UIWindow* contents = windows.MakeWindow(kMailContentsWnd))
        contents->SendMsg(nullptr, 23);
    return true;
}

// 0x09F6.
bool OnMailReadMark(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t boxType = r.U8();
    const uint32_t low = r.U32();
    const uint32_t high = r.U32();
    if (!r.Ok()) return false;
    if (MailRecord* record = CTadexSystemMgr::GetInstance().Find(boxType, CTadexSystemMgr::MailId(low, high)))
        record->readMark = 1;
    // Sent even when no record matched.
    MailWindowMsg(kMailInboxWnd, 23);
    return true;
}

// 0x09F4 (form 0, items) and 0x09F2 (form 1, money).
bool OnMailTaken(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t low = r.U32();
    const uint32_t high = r.U32();
    const uint8_t boxType = r.U8();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    const bool items = form == 0;
    if (result == 1 || result == 2) {
        // The texts are numbered in a row: items with result 2 give 2589 + 2 - 1 = 2590, money
        // with result 1 gives 2592.
        MailChat((items ? 2589 : 2592) + result - 1);
        return true;
    }
    // Results above 2 change nothing and show no line.
    if (result != 0) return true;
    MailChat(items ? 2588 : 2591);
    if (items) GetGameState().ClearReservedItemCounts();
    if (MailRecord* record = CTadexSystemMgr::GetInstance().Find(boxType, CTadexSystemMgr::MailId(low, high))) {
        // Only a bit that is set comes off: a repeated notice leaves the others.
        const uint8_t bit = items ? kMailItemsBit : kMailMoneyBit;
        // With flag2 at 6, taking items leaves 2. A repeat without the test would compute 2 - 4
        // and store 254, setting unrelated bits.
        if (record->flag2 & bit) record->flag2 = static_cast<uint8_t>(record->flag2 - bit);
        if (!items) record->moneyLow = record->moneyHigh = 0;
    }
    MailWindowMsg(kMailContentsWnd, 23);
    if (items) MailWindowMsg(kMailInboxWnd, 60);
    return true;
}

// 0x09ED.
bool OnMailSent(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    constexpr int kFailures[] = {2597, 2603, 2598, 2599};
    if (result == 0) {
        MailChat(2587);
    } else if (result <= 4) {
        static_cast<CMode&>(mode).SendMsg(kMailSendFailedMsg, 0, 0, 0, 0);
        MailChat(kFailures[result - 1]);
    }
    MailWindowMsg(kMailInboxWnd, 60);
    return true;
}

// 0x09E7.
bool OnMailNotice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t state = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (state != 1) {
        windows.DeleteWindow(kMailNoticeWindow);
        return true;
    }
    // A repeated notice keeps the window already open, while the icon window, if open, is messaged
    // each time.
    if (!windows.GetWindow(kMailNoticeWindow)) windows.MakeWindow(kMailNoticeWindow);
    if (UIWindow* icons = windows.GetWindow(kMailMenuIconWnd)) icons->SendMsg(nullptr, 6, 271, 461, 1);
    return true;
}

}  // namespace

// The number after a handler reaches it as form, which lets OnMailTaken serve both items and
// money.
void AddMailPacketHandlers(PacketTable& table) {
    table.Add(0x09EB, OnMailContent);
    table.Add(0x09F6, OnMailReadMark);
    table.Add(0x09F4, OnMailTaken, 0);
    table.Add(0x09F2, OnMailTaken, 1);
    table.Add(0x09ED, OnMailSent);
    table.Add(0x09E7, OnMailNotice);
}

}  // namespace tal::packets
