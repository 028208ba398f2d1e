/*
 * Turns the shared accept box into the party invitation: message 56 is its opening message, and
 * the overrides supply the question, the reply and the saved name.
 */
#pragma once
// The party invitation box (window 35).
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIJoinPartyAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 35;
    static constexpr int kOpenMessage = 56;

    std::vector<uint8_t> GetStateData() override;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    void Restore(std::span<const uint8_t> payload) override;
};
