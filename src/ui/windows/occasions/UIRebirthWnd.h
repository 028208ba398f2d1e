#pragma once
// The rebirth window (id 129), offered on the player's death: five picture
// buttons, each asking the game mode for one action and closing the menu.
#include "ui/framework/UIFrameWnd.h"

#include <array>

class UIBitmapButton;

class UIRebirthWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 129;

    // Control ids of the buttons.
    static constexpr int kReviveInPlaceId = 338;
    static constexpr int kSavePointId = 205;
    static constexpr int kCharacterSelectId = 237;
    static constexpr int kLeaveGameId = 236;
    static constexpr int kCloseId = 170;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The button of a control id, or null.
    UIBitmapButton* ButtonOf(int controlId) const;

    std::array<UIBitmapButton*, 5> buttons{};  // owned as children
};
