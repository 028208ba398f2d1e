/*
 * Turns the shared accept box into the friend request by overriding its hooks: message 95 is the
 * opening message, and two ids are held from Open until Answer sends them back.
 */
#pragma once
// The friend request box (window 109): its question holds the name itself.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIJoinFriendAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 109;
    static constexpr int kOpenMessage = 95;

    std::vector<uint8_t> GetStateData() override;
    uint32_t accountId = 0;
    uint32_t characterId = 0;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    void Restore(std::span<const uint8_t> payload) override;
};
