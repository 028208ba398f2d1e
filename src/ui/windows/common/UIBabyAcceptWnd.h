/*
 * Reuses the exchange question box for another yes-or-no question: the overrides replace its
 * opening message, its text, its handling of the answer and the saving and restoring of its state.
 */
#pragma once
// The adoption question (window 105); ok asks once more in window 110.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIBabyAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 105;
    static constexpr int kOpenMessage = 91;

    std::vector<uint8_t> GetStateData() override;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    void Restore(std::span<const uint8_t> payload) override;
};
