#pragma once
// The combination question (window 163), made on request by the shop windows.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIMixAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 163;
    static constexpr int kOpenMessage = 91;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    bool RecordsClick() const override { return false; }
    void Restore(std::span<const uint8_t> payload) override;
};
