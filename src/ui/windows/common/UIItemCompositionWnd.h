/*
 * Narrows the pick list to a card's targets, with its own title, state tags and request.
 */
#pragma once
// The items a chosen card fits (window 74); the choice goes back with the card.
#include "ui/windows/common/UIItemIdentifyWnd.h"

class UIItemCompositionWnd : public UIItemIdentifyWnd {
public:
    static constexpr int kWindowId = 74;
    // These hide the base constants of the same names, but base methods keep using their own,
    // hence the GetStateData and Restore overrides.
    static constexpr uint16_t kStateBegin = 22350;
    static constexpr uint16_t kStateList = 22353;
    static constexpr uint16_t kListPacket = 0x017B;
    static constexpr int kCompositionRequest = 124;

    UIItemCompositionWnd();
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // Set by message 77 and sent with the OK request.
    int32_t cardIndex = 0;

protected:
    void PressOk() override;
    void PressCancel() override;
    void Restore(intptr_t pointer, intptr_t length) override;
};
