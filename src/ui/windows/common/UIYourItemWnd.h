/*
 * Asks whether to equip an item: Open keeps the inventory index and equip location from the
 * opening message, and Answer sends both if the player agrees, then closes the box either way.
 */
#pragma once
// The bound-item question (window 138): ok sends the equip request itself.
#include "ui/windows/common/UIExchangeAcceptWnd.h"

class UIYourItemWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 138;
    static constexpr int kOpenMessage = 91;

    uint16_t inventoryIndex = 0;
    uint32_t equipLocation = 0;

protected:
    int OpeningMessage() const override { return kOpenMessage; }
    void Open(intptr_t a, intptr_t b, intptr_t c) override;
    void Answer(bool ok) override;
    bool RecordsClick() const override { return false; }
    void Restore(std::span<const uint8_t> payload) override;
};
