// Handlers of the bank's replies and the book.
#include "gamestate/CGameState.h"
#include "mode/game/packets/PacketTable.h"
#include "resource/CFile.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIBank_NewWnd.h"
#include "ui/windows/common/UIBookWnd.h"

#include <string>

namespace tal::packets {
namespace {

// Handles three bank replies and the packet that opens a book. Each handler reads its whole packet
// first and returns false if the reader ran short, so game state and windows change only after a
// complete read. The bank replies share the balance in the game state: opening stores it, and an
// accepted deposit or withdrawal replaces it.
constexpr uint16_t kBankOpenReply = 0x09A6;
constexpr uint16_t kDepositReply = 0x09A8;
constexpr uint16_t kWithdrawReply = 0x09AA;
constexpr uint16_t kBookPacket = 0x0294;
constexpr uint32_t kRed = 0x0000FF;

void RedLine(int msg) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(msg), kRed); }

// 0x09A6: u16 id, s64 balance, u16 result.
bool OnBankOpen(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int64_t balance = r.I64();
    const uint16_t result = r.U16();
    if (!r.Ok()) return false;
    // The comma operator prints the line and then yields true, so a refusal still counts as a
    // handled packet and the stored balance stays as it was.
    if (result == 2) return RedLine(3031), true;
    if (result != 0) return RedLine(2454), true;
    GetGameState().m_identity.bankBalance = balance;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // MakeWindow runs only when DeleteWindow returns false, so one reply never does both.
    if (!windows.DeleteWindow(UIBank_NewWnd::kWindowId)) windows.MakeWindow(UIBank_NewWnd::kWindowId);
    return true;
}

int DepositRefusal(uint16_t result) {
    switch (result) {
        case 2: return 2456;
        case 3: return 2465;
        case 4: return 2489;
        default: return 2454;
    }
}

int WithdrawRefusal(uint16_t result) {
    switch (result) {
        case 1: return 2455;
        case 3: return 2489;
        default: return 2454;
    }
}

// 0x09A8 and 0x09AA: u16 id, u16 result, s64 balance, s32 money on hand.
bool OnBankReply(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t result = r.U16();
    const int64_t balance = r.I64();
    const int32_t money = r.I32();
    if (!r.Ok()) return false;
    // The form is the number given at registration and picks the table, since one code can differ
    // between them: 3 gives message 2465 for a deposit but 2489 for a withdrawal.
    if (result != 0) return RedLine(form == 0 ? DepositRefusal(result) : WithdrawRefusal(result)), true;
    CGameState& state = GetGameState();
    state.m_identity.bankBalance = balance;
    state.m_identity.money = money;
    UIWindowMgr::GetInstance().RefreshStateWindows();
    return true;
}

// 0x0294: u32 item id, u32 page (0: the bookmark).
bool OnBook(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t itemId = r.U32();
    const uint32_t page = r.U32();
    if (!r.Ok()) return false;
    const std::string idText = std::to_string(itemId);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CFile file;
    // Opening only tests that the book can be opened; nothing is read from it here.
    if (!file.Open(UIBookWnd::BookFileName(idText), 0)) {
        windows.SendMsg(3);
        windows.SendMsg(1, ServiceText(ServiceTextId::kNoBook), kRed);
        return true;
    }
    file.Close();
    // The id travels as a raw pointer into idText, which dies when this handler returns, so it
    // must not be kept beyond that. The page passes through int32_t, so 0xFFFFFFFF arrives as -1.
    if (UIWindow* book = windows.MakeWindow(UIBookWnd::kWindowId))
        book->SendMsg(nullptr, UIBookWnd::kMsgOpen, reinterpret_cast<intptr_t>(idText.c_str()), UIBookWnd::kReadMode,
                      static_cast<intptr_t>(static_cast<int32_t>(page)));
    return true;
}

}  // namespace

void AddBankBookHandlers(PacketTable& table) {
    table.Add(kBankOpenReply, OnBankOpen);
    table.Add(kDepositReply, OnBankReply, 0);
    table.Add(kWithdrawReply, OnBankReply, 1);
    table.Add(kBookPacket, OnBook);
}

}  // namespace tal::packets
