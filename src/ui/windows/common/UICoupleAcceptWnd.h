#pragma once
// The marriage proposal box (window 104); the game mode answers with the ids it kept.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UICoupleAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 104;
    static constexpr int kOpenMessage = 90;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    bool RecordsClick() const override { return false; }
    void Restore(std::span<const uint8_t> payload) override;
};
