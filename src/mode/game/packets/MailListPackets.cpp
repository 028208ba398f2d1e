// The mail lists: the newer page of headers (0x0AC2) and the two older list
// forms, appending (0x09F0) and replacing (0x0A7D).
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SocialPackets.h"
#include "platform/LocalTime.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

#include <string>

namespace tal::packets {
namespace {

constexpr int kMailInboxWindow = 263;
constexpr int kMailPageHeader = 5;
constexpr int kMailPageRecordHead = 41;
constexpr int kMailOldHeader = 7;
constexpr int kMailOldRecordHead = 44;
constexpr size_t kMailSenderBytes = 24;

void MailInboxRebuild() {
    if (UIWindow* inbox = UIWindowMgr::GetInstance().GetWindow(kMailInboxWindow)) inbox->SendMsg(nullptr, 23);
}

// The sender keeps all 24 bytes, zeros included.
std::string MailSender(ByteReader& r) {
    const uint8_t* bytes = r.Take(kMailSenderBytes);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), kMailSenderBytes) : std::string();
}

// The title of n bytes after its length; false when the length is negative
// or runs past the packet, which ends the list.
bool MailTitle(ByteReader& r, int16_t n, std::string& title) {
    if (n < 0 || !r.Has(static_cast<size_t>(n))) return false;
    title = r.FixedString(static_cast<size_t>(n));
    return r.Ok();
}

// 0x0AC2: a page of headers; records stop where a header or its title would
// pass the end.
bool OnMailPage(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader head = ReaderAt(packet, length, 4);
    const uint8_t lastPage = head.U8();
    if (!head.Ok()) return false;
    CTadexSystemMgr& mail = CTadexSystemMgr::GetInstance();
    const int64_t now = tal::platform::TimeNow();
    size_t at = kMailPageHeader;
    while (at + kMailPageRecordHead <= static_cast<size_t>(length)) {
        ByteReader r = ReaderAt(packet, length, at);
        const uint8_t boxType = r.U8();
        MailRecord record;
        const uint32_t low = r.U32();
        const uint32_t high = r.U32();
        record.mailId = CTadexSystemMgr::MailId(low, high);
        record.flag1 = r.U8();
        record.flag2 = r.U8();
        record.sender = MailSender(r);
        record.expiryTime = static_cast<int32_t>(now + r.U32());
        const int16_t titleLength = r.I16();
        if (!r.Ok() || !MailTitle(r, titleLength, record.title)) break;
        mail.Insert(boxType, record);
        at += kMailPageRecordHead + static_cast<size_t>(titleLength);
    }
    if (lastPage == 1) {
        mail.listComplete = true;
        MailInboxRebuild();
    }
    return true;
}

// 0x09F0 (form 0, appending) and 0x0A7D (form 1, replacing the box).
bool OnMailOldList(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader head = ReaderAt(packet, length, 4);
    const uint8_t boxType = head.U8();
    const int count = head.U8();
    const uint8_t complete = head.U8();
    if (!head.Ok()) return false;
    CTadexSystemMgr& mail = CTadexSystemMgr::GetInstance();
    mail.currentBoxType = boxType;
    mail.listComplete = complete != 0;
    if (form == 1) mail.ClearBox(boxType);
    const int64_t now = tal::platform::TimeNow();
    size_t at = kMailOldHeader;
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, at);
        MailRecord record;
        const uint32_t low = r.U32();
        const uint32_t high = r.U32();
        record.mailId = CTadexSystemMgr::MailId(low, high);
        record.flag1 = r.U8();
        record.flag2 = r.U8();
        record.sender = MailSender(r);
        r.Skip(4);
        record.expiryTime = static_cast<int32_t>(now + r.U32());
        const int16_t titleLength = r.I16();
        if (!r.Ok() || !MailTitle(r, titleLength, record.title)) break;
        mail.Insert(boxType, record);
        at += kMailOldRecordHead + static_cast<size_t>(titleLength);
    }
    // The inbox shows the next page (appending) or its list anew (replacing).
    MailInboxRebuild();
    return true;
}

}  // namespace

void AddMailListHandlers(PacketTable& table) {
    table.Add(0x0AC2, OnMailPage);
    table.Add(0x09F0, OnMailOldList, 0);
    table.Add(0x0A7D, OnMailOldList, 1);
}

}  // namespace tal::packets
