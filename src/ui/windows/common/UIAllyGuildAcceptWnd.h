/*
 * Turns the general accept box into the alliance question by overriding the base's hooks for
 * opening, answering, click recording and restoring.
 */
#pragma once
// The guild alliance request box (window 72).
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIAllyGuildAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 72;
    static constexpr int kOpenMessage = 74;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    bool RecordsClick() const override { return false; }
    void Restore(std::span<const uint8_t> payload) override;
};
