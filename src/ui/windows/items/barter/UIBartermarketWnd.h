#pragma once
// The barter market's offers (window 334): one row per offer with its stock,
// the exchange item and its price per unit. Offers are dragged to the cart
// (335) and cart entries dragged back; the lists live in the barter manager.
#include "ui/windows/items/barter/UIBarterListWnd.h"

class UIBartermarketWnd : public tal::barter_ui::UIBarterListWnd {
public:
    static constexpr int kBottomSpace = 46;  // title, button bar and balance strip

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int, int) override {}
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t selectedPosition = 0;

private:
    const std::vector<ItemCombineEntry>* Entries() const override;
    void ReturnFromCart();
};
