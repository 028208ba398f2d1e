#pragma once
// The bank (275): the account's balance and the money on hand, an amount box
// with step buttons, and the deposit and withdrawal requests it sends to the
// server itself. Every refusal is local: a red chat line, a status line in
// the window and an empty box; the new figures come with the server's reply.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIEditCtrl;

class UIBank_NewWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 275;
    static constexpr int kDepositId = 447;
    static constexpr int kWithdrawId = 448;
    static constexpr int kPlusOneId = 264;
    static constexpr int kMinusOneId = 265;
    static constexpr int kPlus100kId = 377;
    static constexpr int kPlus1mId = 376;
    static constexpr int kPlus10mId = 375;
    static constexpr int kAllId = 374;
    // The largest amount anywhere: the largest signed 32-bit value.
    static constexpr int64_t kMaxAmount = 2147483647;
    static constexpr uint16_t kDepositRequest = 0x09A7;
    static constexpr uint16_t kWithdrawRequest = 0x09A9;
    static constexpr int kAllMsg = 2778;
    static constexpr uint32_t kRed = 0x0000FF;

    ~UIBank_NewWnd() override = default;
    bool WantsRefresh() override { return true; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The box's number plus delta (delta alone for a text that is not a
    // number), within 0..kMaxAmount; the box is emptied.
    int64_t StepAmount(int64_t delta);
    // The amount to request, or 0 after a refusal; the box is emptied.
    int64_t TakeAmount(bool deposit);
    void Deposit();
    void Withdraw();
    // u16 id, u32 account id, u32 amount.
    static std::vector<uint8_t> BuildRequest(uint16_t id, uint32_t accountId, uint32_t amount);
    // Saturates instead of overflowing: a text of only digits as a number,
    // false for an empty text or any other character.
    static bool ParseDigits(const std::string& text, int64_t& value);

    UIEditCtrl* amountEdit = nullptr;
    std::string status;

private:
    void Refuse(int chatMsg, int statusMsg);
    void SendRequest(uint16_t id, int64_t amount);
    std::string TakeText();
};
