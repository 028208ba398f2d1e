/*
 * Moves money between the player's hand and the account by way of one amount box. SendMsg receives
 * the button presses: the step buttons rewrite the box, while Deposit and Withdraw empty it
 * through TakeAmount, check the result against the figures in the game state and hand it to
 * SendRequest. Those figures are read here and not changed. The status text links the two
 * outcomes: Refuse sets it, SendRequest clears it and OnDraw paints it under the buttons.
 */
#include "ui/windows/common/UIBank_NewWnd.h"

#include "foundation/ByteWriter.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CPacketLengthTable.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kTitleMsg = 2771;
constexpr int kBalanceLabelMsg = 2772;
constexpr int kMoneyLabelMsg = 2773;
constexpr int kStatusY = 112;

struct BankButton {
    int id;
    const char* base;
    int x, y;
    int tipMsg;  // 0: the literal tip
    const char* tip;
};

// A row whose tipMsg is 0 must have a literal tip, because OnCreate builds a std::string from that
// pointer.
constexpr BankButton kButtons[] = {
    {UIBank_NewWnd::kDepositId, "bank\\btn_deposit", 209, 77, 2774, nullptr},
    {UIBank_NewWnd::kWithdrawId, "bank\\btn_withdraw", 209, 102, 2775, nullptr},
    {UIBank_NewWnd::kPlusOneId, "bank\\btn_upper", 177, 89, 2776, nullptr},
    {UIBank_NewWnd::kMinusOneId, "bank\\btn_buttom", 177, 99, 2777, nullptr},
    {UIBank_NewWnd::kPlus100kId, "bank\\btn_10mil", 189, 132, 0, "+ 100,000"},
    {UIBank_NewWnd::kPlus1mId, "bank\\btn_100mil", 141, 132, 0, "+ 1,000,000"},
    {UIBank_NewWnd::kPlus10mId, "bank\\btn_1000mil", 93, 132, 0, "+ 10,000,000"},
    {UIBank_NewWnd::kAllId, "bank\\btn_max", 45, 132, UIBank_NewWnd::kAllMsg, nullptr},
};

int64_t ClampAmount(int64_t value) { return std::clamp<int64_t>(value, 0, UIBank_NewWnd::kMaxAmount); }

// a + b without overflow: the values here come from the server.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b tells which
    // end was passed: INT64_MAX + 1 gives INT64_MAX.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

}  // namespace

void UIBank_NewWnd::OnCreate(int, int) {
    MakeCloseButton(ServiceText(ServiceTextId::kClose));
    for (const BankButton& b : kButtons) {
        const std::string tip = b.tipMsg ? MsgStr(b.tipMsg) : std::string(b.tip);
        MakeStateButton(b.id, b.x, b.y, b.base, tip.c_str());
    }
    amountEdit = new UIEditCtrl;
    amountEdit->Create(99, 17);
    amountEdit->UIWindow::Move(78, 90);
    // Ten characters are as many as kMaxAmount, 2147483647, has digits.
    amountEdit->maxLength = 10;
    amountEdit->SetBackColor(247, 247, 247);
    amountEdit->SetFrameColor(198, 198, 198);
    amountEdit->borderless = 0;
    amountEdit->verticalOffset = 1;
    AddChild(amountEdit);
    UIWindowMgr::GetInstance().SetFocus(amountEdit);
}

void UIBank_NewWnd::OnDraw() {
    const int title = DrawTitleBar(false, MsgStr(kTitleMsg).c_str());
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "bank\\bg_bank.bmp")) DrawBitmap(0, title, back, false);
    const std::string balanceLabel = MsgStr(kBalanceLabelMsg), moneyLabel = MsgStr(kMoneyLabelMsg);
    TextOut(30, 29, balanceLabel.c_str(), 0, 0, 12, 0x000000, false, false);
    TextOut(30, 46, moneyLabel.c_str(), 0, 0, 12, 0x000000, false, false);
    // Both figures share one column, set by the balance label: its start at 30, its width and a
    // gap of 13 pixels.
    const int valueX = GetTextWidth(balanceLabel.c_str(), 0, 0, 12, false, false) + 43;
    const IdentityState& who = GetGameState().m_identity;
    char digits[32];
    const std::string balance = std::string(FormatThousands64(who.bankBalance, digits, sizeof digits)) + " " + UIFrameWnd::kMoneyUnit;
    TextOut(valueX, 29, balance.c_str(), 0, 0, 11, 0x000000, false, false);
    const std::string money = std::string(FormatThousands(who.money, digits)) + " " + UIFrameWnd::kMoneyUnit;
    TextOut(valueX, 46, money.c_str(), 0, 0, 11, 0x000000, false, false);
    if (!status.empty()) {
        const int w = GetTextWidth(status.c_str(), 0, 0, 11, false, false);
        TextOut(width / 2 - w / 2, kStatusY, status.c_str(), 0, 0, 11, kRed, false, false);
    }
}

int UIBank_NewWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Message 6 is a button press with the control id in a; the rest belongs to the frame window.
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    auto step = [this](int64_t delta) {
        // StepAmount empties the box, so the new number has to be written back after it. At 0 a
        // step of -1 stays at 0, and 2147483600 + 100,000 stops at 2147483647.
        const int64_t value = StepAmount(delta);
        if (amountEdit) amountEdit->SetText(std::to_string(value).c_str());
        Invalidate();
    };
    switch (a) {
        // The break leads straight to the return, so no member is touched once the window has been
        // deleted.
        case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(kWindowId); break;
        case kPlusOneId: step(1); break;
        case kMinusOneId: step(-1); break;
        case kPlus10mId: step(10'000'000); break;
        case kPlus1mId: step(1'000'000); break;
        case kPlus100kId: step(100'000); break;
        case kAllId:
            // The box gets a word instead of a number. TakeAmount recognises it by the same
            // message and works out the sum from the figures at the time of the request.
            if (amountEdit) amountEdit->SetText(MsgStr(kAllMsg).c_str());
            break;
        case kDepositId: Deposit(); break;
        case kWithdrawId: Withdraw(); break;
        default: break;
    }
    return 0;
}

bool UIBank_NewWnd::ParseDigits(const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return false;
        // Anything past the limit is refused anyway: stop growing there.
        if (value <= kMaxAmount) value = value * 10 + (ch - '0');
    }
    return true;
}

std::string UIBank_NewWnd::TakeText() {
    if (!amountEdit) return {};
    // The text must be copied before the box is cleared. Steps and requests both read through
    // here, which is why a refused entry is gone from the box too.
    std::string text = amountEdit->GetText();
    amountEdit->SetText("");
    return text;
}

int64_t UIBank_NewWnd::StepAmount(int64_t delta) {
    int64_t value = 0;
    // A failed parse can leave a partial number behind, 12 for "12a", so value is set back to 0.
    if (!ParseDigits(TakeText(), value)) value = 0;
    return ClampAmount(SaturatingAdd(value, delta));
}

// The status line stays until another refusal replaces it or a request is sent; the step buttons
// leave it alone.
void UIBank_NewWnd::Refuse(int chatMsg, int statusMsg) {
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(chatMsg), kRed);
    status = MsgStr(statusMsg);
    Invalidate();
}

// Returning 0 can stand for a refusal because an accepted amount is at least 1. The word for
// everything is compared before the digits are parsed, since as a number it would be refused.
int64_t UIBank_NewWnd::TakeAmount(bool deposit) {
    const std::string text = TakeText();
    const IdentityState& who = GetGameState().m_identity;
    const int64_t money = who.money, balance = who.bankBalance;
    if (text == MsgStr(kAllMsg)) {
        const int64_t sum = SaturatingAdd(money, balance);
        // The excess is what hand and account together hold above the limit. With 500 on hand and
        // 2147483447 in the account it is 300, so depositing everything moves 200 and fills the
        // account exactly.
        const int64_t excess = sum > kMaxAmount ? sum - kMaxAmount : 0;
        if (deposit) {
            if (balance >= kMaxAmount) return Refuse(2787, 2783), 0;
            if (money == 0) return Refuse(2770, 2780), 0;
            const int64_t amount = money - excess;
            if (amount < 0) return Refuse(2465, 2780), 0;
            return amount;
        }
        // A balance below nothing (a server's error) has nothing to withdraw either.
        if (balance <= 0) return Refuse(2770, 2780), 0;
        int64_t amount = balance - excess;
        // If the sum above saturated, the excess came out too small; this cuts the amount to the
        // room left on hand.
        if (SaturatingAdd(money, amount) > kMaxAmount) amount = kMaxAmount - money;
        if (amount < 1) return Refuse(2770, 2780), 0;
        // With negative money the room on hand is larger than kMaxAmount, so the amount is limited
        // once more.
        return std::min(amount, kMaxAmount);
    }
    // ParseDigits refuses an empty text as well; testing it first gives the player the message for
    // an empty box.
    if (text.empty()) return Refuse(2779, 2781), 0;
    int64_t value = 0;
    if (!ParseDigits(text, value)) return Refuse(2488, 2782), 0;
    if (value > kMaxAmount) return Refuse(2768, 2783), 0;
    if (value < 1) return Refuse(2769, 2784), 0;
    return value;
}

void UIBank_NewWnd::Deposit() {
    const int64_t amount = TakeAmount(true);
    // TakeAmount has already reported the refusal.
    if (amount == 0) return;
    const IdentityState& who = GetGameState().m_identity;
    if (amount > who.money) return Refuse(2456, 2785);
    // A typed amount that does not fit is refused whole, while the word for everything was trimmed
    // to fit: 1000 onto 2147483000 is turned down.
    if (SaturatingAdd(who.bankBalance, amount) > kMaxAmount) return Refuse(2787, 2783);
    SendRequest(kDepositRequest, amount);
}

void UIBank_NewWnd::Withdraw() {
    const int64_t amount = TakeAmount(false);
    if (amount == 0) return;
    const IdentityState& who = GetGameState().m_identity;
    // The mirror of Deposit: the account must cover the amount, and the hand must have room for
    // it.
    if (amount > who.bankBalance) return Refuse(2455, 2786);
    if (SaturatingAdd(who.money, amount) > kMaxAmount) return Refuse(2459, 2787);
    SendRequest(kWithdrawRequest, amount);
}

std::vector<uint8_t> UIBank_NewWnd::BuildRequest(uint16_t id, uint32_t accountId, uint32_t amount) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(accountId);
    w.U32(amount);
    std::vector<uint8_t> bytes = w.Bytes();
    const auto [fixed, length] = PacketLengthTable().Find(id);
    // The three fields make 10 bytes. Where the length table gives the id a fixed length, the
    // packet is brought to that size, with zeros for added bytes.
    if (fixed == 1 && length > 0) bytes.resize(static_cast<size_t>(length), 0);
    return bytes;
}

void UIBank_NewWnd::SendRequest(uint16_t id, int64_t amount) {
    tal::GetGameStateHost().SendPacket(
        BuildRequest(id, GetGameState().m_identity.accountId, static_cast<uint32_t>(ClampAmount(amount))));
    status.clear();
    Invalidate();
}
