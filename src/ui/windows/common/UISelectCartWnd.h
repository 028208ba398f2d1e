#pragma once
// The carts the player may choose (window 95), one animated button each;
// the chosen kind goes back to the game mode.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UISelectCartWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 95;
    static constexpr int kCartControlBase = 9000;
    static constexpr int kCartRequest = 154;
    static constexpr int kBaseLevelParam = 11;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // "" for a kind that has no cart.
    static std::string GetCartName(int kind);
    static void GetButtonPos(int index, int kind, int& bx, int& by);
    void OfferByLevel(int level);
    void SetOffer(const uint8_t* kinds, int count, int32_t contextValue);
    void ChooseCart(int kind);
    void AddCartButton(int index, int kind);

    int32_t context = 0;
    std::vector<int32_t> kinds;

private:
    void RebuildButtons();
};
