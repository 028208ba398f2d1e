#pragma once
// One character slot of the character selection: a bitmap button that shows
// the slot's picture in one of two layouts, its selection (animated in
// layout 1), the job icon and the marks of the character in it. A press
// reports the slot to the window (13, then 6 with the control id), a double
// click adds 6 with 169, a right press 6 with 211 in b.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UIStaticBitmap;

class UISlotBmpButton : public UIBitmapButton {
public:
    static constexpr int kMsgSelect = 13;
    static constexpr int kMsgLayout = 416;
    static constexpr int kDoubleClick = 169;
    static constexpr int kRightPress = 211;

    explicit UISlotBmpButton(int slot) : slotIndex(slot) {}
    UISlotBmpButton(int slot, int) : slotIndex(slot) {}

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetCharacterSlot(int slot);
    // The frame of the selection animation, 0..7.
    int AnimationFrame() const { return animationCounter / animationDivisor; }

    int slotIndex = 0;
    bool selected = false;
    int layout = 0;
    int characterSlot = -1;
    UIStaticBitmap* jobIcon = nullptr;
    int16_t animationCounter = 0;
    int16_t animationDivisor = 5;
    // Set by the selection window: the account holds no character yet, so
    // the first slot invites the player to make one.
    bool noCharacterYet = false;

private:
    void PressReport();
};

// The character record of a slot from the current mode (message 8), or null.
const uint8_t* CurrentModeCharacterRecord(int slot);
