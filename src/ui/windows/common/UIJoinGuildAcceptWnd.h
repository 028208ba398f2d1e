#pragma once
// The guild invitation box (window 70); the name is masked again before it shows.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIJoinGuildAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 70;
    static constexpr int kOpenMessage = 73;

    std::vector<uint8_t> GetStateData() override;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    void Restore(std::span<const uint8_t> payload) override;
};
