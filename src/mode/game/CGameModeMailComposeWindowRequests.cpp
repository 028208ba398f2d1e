// The requests of the mail compose window and its body edit.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"

#include <string>

namespace {

constexpr uint16_t kMailWriteEndRequest = 0x0A03;
constexpr uint16_t kMailAttachRequest = 0x0A04;
constexpr uint16_t kMailDetachRequest = 0x0A06;
constexpr uint16_t kMailWriteRequest = 0x0A08;
constexpr uint16_t kMailSendRequest = 0x0A6E;
constexpr size_t kMailNameField = 24;
// Bytes before the two texts: id 2, second word 2, two names of 24, money 8, two text sizes of 2
// and recipient id 4, together 68. With the two terminating zeros, title and body may share 65465
// bytes before the size check refuses them.
constexpr size_t kMailSendHeader = 68;
constexpr int kMailNameTooLongMsg = 531;
constexpr int kMailForbiddenWordMsg = 3028;
constexpr const char* kMailBoxCaption = kMessageBoxCaption;

void MailComposeBox(int message) {
    UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 1, 0, 0, kMailBoxCaption);
}

}  // namespace

// Builds the bytes from its arguments alone and sends nothing. The order of the writes is the
// packet's layout, and kMailSendHeader must follow any change to the fixed part.
std::vector<uint8_t> CGameMode::BuildMailSendRequest(int32_t recipientId, const std::string& recipient,
                                                     const std::string& ownName, int64_t money,
                                                     const std::string& title, const std::string& body) {
    tal::ByteWriter w;
    w.U16(kMailSendRequest);
    w.U16(0);
    w.FixedString(recipient, kMailNameField);
    w.FixedString(ownName, kMailNameField);
    w.I64(money);
    // The sizes count the zero that ends each text: a title of 5 bytes is announced as 6, an empty
    // one as 1.
    w.U16(static_cast<uint16_t>(title.size() + 1));
    w.U16(static_cast<uint16_t>(body.size() + 1));
    w.U32(static_cast<uint32_t>(recipientId));
    w.ZString(title);
    w.ZString(body);
    return w.Framed();
}

// True means the message was taken, even when a check stopped it, and the answer stays 0
// throughout. Messages 192 and 293 send for themselves; the others that pass their checks use the
// send at the end.
bool CGameMode::HandleMailComposeWindowRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t,
                                               int64_t& answer) {
    answer = 0;
    CGameState& state = GetGameState();
    tal::ByteWriter w;
    switch (message) {
    case 192: {
        const auto* record = reinterpret_cast<const UITadexComposeWnd::SendRecord*>(static_cast<intptr_t>(a));
        if (!record) return true;
        // The window keeps both far below this; a longer text would wrap the 16-bit sizes.
        if (kMailSendHeader + record->title.size() + record->body.size() + 2 > 0xFFFF) return true;
        // A forbidden word in either text stops here, before the reserved items are touched and
        // the window is closed, so the player can correct the mail.
        const CMannerFilter& filter = CMannerFilter::GetInstance();
        if (filter.ContainsWord(record->title.c_str()) || filter.ContainsWord(record->body.c_str())) {
            MailComposeBox(kMailForbiddenWordMsg);
            return true;
        }
        state.ReturnReservedItems();
        state.ClearReservedItemCounts();
        const std::vector<uint8_t> packet = BuildMailSendRequest(record->recipientId, record->recipient,
                                                                 state.m_charName.data(), record->money,
                                                                 record->title, record->body);
        // The record lives in the window, which closing deletes: nothing of it is read after this.
        connection_.Send(static_cast<int>(packet.size()), packet.data());
        UIWindowMgr::GetInstance().DeleteWindow(UITadexComposeWnd::kWindowId);
        return true;
    }
    case 195:
    case 294:
        w.U16(message == 195 ? kMailAttachRequest : kMailDetachRequest);
        w.U16(static_cast<uint16_t>(a));
        w.U16(static_cast<uint16_t>(b));
        break;
    case 268: {
        const char* name = reinterpret_cast<const char*>(static_cast<intptr_t>(a));
        const std::string recipient = name ? name : "";
        // A name of 23 bytes still fits with its zero; 24 is refused. A null pointer counts as an
        // empty name, which is sent as a field of zeros.
        if (recipient.size() >= kMailNameField) {
            MailComposeBox(kMailNameTooLongMsg);
            return true;
        }
        w.U16(kMailWriteRequest);
        w.FixedString(recipient, kMailNameField);
        break;
    }
    case 293:
        // The request is the bare two-byte id. This case returns after its own send, because a
        // break would send the same packet a second time.
        w.U16(kMailWriteEndRequest);
        connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
        state.ReturnReservedItems();
        state.ClearReservedItemCounts();
        return true;
    default:
        return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
