// The compose side of the mail: attaching an item, the receiver check and
// the compose window.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SocialPackets.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

namespace tal::packets {
namespace {

constexpr int kMailComposeWnd = 264;
constexpr uint32_t kMailColour = 0x0064FFFF;

void MailChat(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kMailColour, 0); }

// 0x0A07.
bool OnMailItemAttached(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const int16_t index = r.I16();
    const uint16_t count = r.U16();
    const int16_t value = r.I16();
    if (!r.Ok()) return false;
    if (result != 1) {
        MailChat(2602);
        return true;
    }
    CGameState& state = GetGameState();
    state.ReturnReservedItem(index, count);
    state.m_mailAttachments.word = value;
    return true;
}

// 0x0A51.
bool OnMailReceiverCheck(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    CTadexSystemMgr::Receiver receiver;
    receiver.characterId = r.U32();
    receiver.job = r.U16();
    receiver.level = r.U16();
    receiver.name = r.FixedString(24);
    if (!r.Ok()) return false;
    if (receiver.characterId == 0) {
        MailChat(2615);
        return true;
    }
    if (UIWindow* compose = UIWindowMgr::GetInstance().GetWindow(kMailComposeWnd)) {
        if (CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance()) mail->receiver = receiver;
        compose->SendMsg(nullptr, 23);
    }
    return true;
}

// 0x0A12.
bool OnMailCompose(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string name = r.FixedString(24);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    if (result != 1) {
        MailChat(2604);
        return true;
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kMailComposeWnd)) return true;
    CGameState& state = GetGameState();
    state.ReturnReservedItems();
    state.ClearReservedItemCounts();
    CTadexSystemMgr::Receiver receiver;
    receiver.name = name;
    if (CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance()) mail->receiver = receiver;
    if (UIWindow* compose = windows.MakeWindow(kMailComposeWnd)) compose->SendMsg(nullptr, 23);
    return true;
}

}  // namespace

void AddMailPacketHandlers(PacketTable& table) {
    table.Add(0x0A07, OnMailItemAttached);
    table.Add(0x0A51, OnMailReceiverCheck);
    table.Add(0x0A12, OnMailCompose);
}

}  // namespace tal::packets
