// The mail packets that feed the mail manager, the inbox and the contents
// window: the lists (0x0AC2, 0x09F0, 0x0A7D), a mail's contents (0x09EB),
// taking its items and money (0x09F4, 0x09F2), its deletion (0x09F6), the
// send result (0x09ED) and the new-mail notice (0x09E7).
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "platform/LocalTime.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexContentsWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tal::packets {
namespace {

constexpr int kNoticeWindow = 262;
constexpr int kMenuIconWindow = 307;
constexpr uint32_t kNoticeColour = 0x0064FFFF;
constexpr int kMsgSendFailed = 293;
constexpr size_t kPageHeader = 5;
constexpr size_t kPageEntryHead = 41;
constexpr size_t kListHeader = 7;
constexpr size_t kListEntryHead = 44;
constexpr size_t kReadHeader = 24;

using Mail = CTadexSystemMgr::lcMail;

void Chat(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kNoticeColour, 0); }

UITadexInboxWnd* Inbox() {
    return dynamic_cast<UITadexInboxWnd*>(UIWindowMgr::GetInstance().GetWindow(UITadexInboxWnd::kWindowId));
}

void InboxMsg(int message) {
    if (UIWindow* inbox = UIWindowMgr::GetInstance().GetWindow(UITadexInboxWnd::kWindowId))
        inbox->SendMsg(nullptr, message);
}

UITadexContentsWnd* Contents() {
    return dynamic_cast<UITadexContentsWnd*>(UIWindowMgr::GetInstance().GetWindow(UITadexContentsWnd::kWindowId));
}

struct ListEntry {
    int openType = 0;
    int64_t mailId = 0;
    Mail mail;
};

// One list entry: the old form carries 4 unread bytes before the remaining
// seconds and no open type of its own. False when the entry or its title
// runs past the packet or the title length is negative.
bool ReadEntry(ByteReader& r, bool pageForm, int64_t now, ListEntry& out) {
    if (pageForm) out.openType = r.U8();
    out.mailId = r.I64();
    out.mail.read = r.U8();
    out.mail.flags = r.U8();
    const uint8_t* sender = r.Take(CTadexSystemMgr::kSenderBytes);
    if (!pageForm) r.Skip(4);
    const int32_t remaining = r.I32();
    const int16_t titleLength = r.I16();
    if (!r.Ok() || !sender || titleLength < 0 || !r.Has(static_cast<size_t>(titleLength))) return false;
    out.mail.sender.assign(reinterpret_cast<const char*>(sender), CTadexSystemMgr::kSenderBytes);
    out.mail.expiryTime = now + remaining;
    const uint8_t* title = r.Take(static_cast<size_t>(titleLength));
    out.mail.title.assign(reinterpret_cast<const char*>(title), static_cast<size_t>(titleLength));
    return r.Ok();
}

// 0x0AC2: entries to the end of the packet. A cut entry ends the list; the
// entries before it are kept.
bool OnMailPage(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t lastPage = r.U8();
    if (!r.Ok()) return false;
    CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance();
    if (!mail) return true;
    const int64_t now = tal::platform::TimeNow();
    while (r.Remaining() >= kPageEntryHead) {
        ListEntry entry;
        if (!ReadEntry(r, true, now, entry)) break;
        mail->Insert(entry.openType, entry.mailId, entry.mail);
    }
    if (lastPage == 1) {
        mail->listReceived = 1;
        InboxMsg(23);
    }
    return true;
}

// 0x09F0 (form 0, added to) and 0x0A7D (form 1, the list replaced).
bool OnMailList(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t openType = r.U8();
    const int count = r.U8();
    const uint8_t received = r.U8();
    if (!r.Ok()) return false;
    CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance();
    if (!mail) return true;
    mail->currentOpenType = openType;
    mail->listReceived = received;
    if (form == 1) mail->ClearList(openType);
    const int64_t now = tal::platform::TimeNow();
    // A box type the client has no box for inserts nothing; the inbox is told all the same.
    for (int i = 0; i < count && CTadexSystemMgr::IsOpenType(openType); ++i) {
        ListEntry entry;
        if (!ReadEntry(r, false, now, entry)) break;
        mail->Insert(openType, entry.mailId, entry.mail);
    }
    if (UITadexInboxWnd* inbox = Inbox()) {
        if (form == 1) inbox->ResetPage();
        inbox->SetButtonsDisabled(0);
        if (form == 0) inbox->NextPage();
    }
    return true;
}

// One 59-byte attachment as an item.
ItemInfo AttachmentItem(ByteReader& r) {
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

// 0x09EB. What a damaged reply holds is shown: a body that passes the end
// is cut there, and the attachments are the whole records present, at most
// five. A negative body length is refused.
bool OnMailRead(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 4);
    const uint8_t openType = r.U8();
    const int64_t mailId = r.I64();
    const int16_t announcedBody = r.I16();
    const int64_t money = r.I64();
    const uint8_t announcedCount = r.U8();
    if (!r.Ok() || r.Position() != kReadHeader || announcedBody < 0) return false;
    const size_t bodyLength = std::min(static_cast<size_t>(announcedBody), r.Remaining());
    const size_t present = (r.Remaining() - bodyLength) / static_cast<size_t>(CTadexSystemMgr::kAttachmentSize);
    const int count = static_cast<int>(
        std::min({static_cast<size_t>(announcedCount), static_cast<size_t>(CTadexSystemMgr::kMaxAttachments), present}));
    CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance();
    if (!mail || !CTadexSystemMgr::IsOpenType(openType)) return true;
    GetGameState().ClearMailItems();
    mail->currentMailId = mailId;
    mail->currentOpenType = openType;
    Mail* record = mail->Find(openType, mailId);
    if (!record) return true;
    const uint8_t* body = r.Take(bodyLength);
    // Reading a mail again shows its body once.
    record->body.assign(reinterpret_cast<const char*>(body), bodyLength);
    record->money = money;
    record->attachmentCount = static_cast<uint8_t>(count);
    record->attachments.fill(0);
    for (int i = 0; i < count; ++i) {
        const uint8_t* bytes = r.Take(CTadexSystemMgr::kAttachmentSize);
        std::copy_n(bytes, CTadexSystemMgr::kAttachmentSize,
                    record->attachments.begin() + static_cast<ptrdiff_t>(i) * CTadexSystemMgr::kAttachmentSize);
        ByteReader item(bytes, CTadexSystemMgr::kAttachmentSize);
        GetGameState().AddMailItem(AttachmentItem(item));
    }
    record->read = 1;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A read reply closes an open contents window; a modal box keeps it
    // open, and no second one is made over it then.
    if (windows.GetWindow(UITadexContentsWnd::kWindowId)) {
        windows.DeleteWindow(UITadexContentsWnd::kWindowId);
        return true;
    }
    if (UIWindow* contents = windows.MakeWindow(UITadexContentsWnd::kWindowId)) contents->SendMsg(nullptr, 23);
    return true;
}

// 0x09F4 (form 0, items) and 0x09F2 (form 1, money).
bool OnMailTaken(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int64_t mailId = r.I64();
    const uint8_t openType = r.U8();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    const bool items = form == 0;
    UITadexContentsWnd* contents = Contents();
    if (contents) {
        if (items) contents->SetItemsButtonDisabled(0);
        else contents->SetMoneyButtonDisabled(0);
    }
    if (result == 1 || result == 2) {
        Chat((items ? 2589 : 2592) + result - 1);
        return true;
    }
    if (result != 0) return true;
    Chat(items ? 2588 : 2591);
    CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance();
    if (items) GetGameState().ClearMailItems();
    if (Mail* record = mail ? mail->Find(openType, mailId) : nullptr) {
        // Only a bit that is set comes off: a repeated reply leaves the others.
        const uint8_t bit = items ? CTadexSystemMgr::kItemsLeft : CTadexSystemMgr::kMoneyLeft;
        if (record->flags & bit) record->flags = static_cast<uint8_t>(record->flags - bit);
        if (!items) record->money = 0;
    }
    if (contents) {
        if (items) {
            contents->SendMsg(nullptr, 23);
            contents->OnItemsTaken();
        } else {
            contents->OnMoneyTaken();
        }
    }
    InboxMsg(60);
    return true;
}

// 0x09F6.
bool OnMailDeleted(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t openType = r.U8();
    const int64_t mailId = r.I64();
    if (!r.Ok()) return false;
    CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance();
    if (Mail* record = mail ? mail->Find(openType, mailId) : nullptr) record->deleted = 1;
    InboxMsg(60);
    return true;
}

// 0x09ED.
bool OnMailSent(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    constexpr int kFailures[] = {2597, 2603, 2598, 2599};
    if (result == 0) {
        Chat(2587);
    } else if (result <= 4) {
        // The writing is over on the server's side. A mail begun since would
        // list items already given back and keep the inbox shut: closing it
        // ends the writing the same way (request, items back, counts cleared).
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        if (windows.mailComposeWnd)
            windows.DeleteWindow(UITadexComposeWnd::kWindowId);
        else
            static_cast<CMode&>(mode).SendMsg(kMsgSendFailed, 0, 0, 0, 0);
        Chat(kFailures[result - 1]);
    }
    InboxMsg(60);
    return true;
}

// 0x09E7.
bool OnMailNotice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t state = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (state != 1) {
        windows.DeleteWindow(kNoticeWindow);
        return true;
    }
    if (!windows.GetWindow(kNoticeWindow)) windows.MakeWindow(kNoticeWindow);
    if (UIWindow* icons = windows.GetWindow(kMenuIconWindow)) icons->SendMsg(nullptr, 6, 271, 461, 1);
    return true;
}

}  // namespace

void AddMailWindowHandlers(PacketTable& table) {
    table.Add(0x0AC2, OnMailPage);
    table.Add(0x09F0, OnMailList, 0);
    table.Add(0x0A7D, OnMailList, 1);
    table.Add(0x09EB, OnMailRead);
    table.Add(0x09F4, OnMailTaken, 0);
    table.Add(0x09F2, OnMailTaken, 1);
    table.Add(0x09F6, OnMailDeleted);
    table.Add(0x09ED, OnMailSent);
    table.Add(0x09E7, OnMailNotice);
}

}  // namespace tal::packets
