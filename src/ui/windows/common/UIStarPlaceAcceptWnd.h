#pragma once
// The star place question (window 119): ok sends the place kind back.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIStarPlaceAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 119;
    static constexpr int kOpenMessage = 91;

    std::vector<uint8_t> GetStateData() override;
    int8_t placeKind = 0;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    void Restore(std::span<const uint8_t> payload) override;
};
