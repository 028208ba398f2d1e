#pragma once
// The expanded barter market's offers (window 341): each costs florin and
// materials; offers are dragged to the cart (342) and cart entries back.
#include "ui/windows/items/barter/ExpandedBarterList.h"

class UIExpandedBartermarketWnd : public tal::barter_ui::ExpandedBarterList {
public:
    UIExpandedBartermarketWnd() : ExpandedBarterList(false) {}

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

private:
    void ReturnFromCart();
};
