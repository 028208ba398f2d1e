#pragma once
// The expanded barter market's cart (window 342): the offers chosen, what
// they cost in materials and florin, the buy and cancel buttons.
#include "ui/windows/items/barter/ExpandedBarterList.h"

class UIExpandedBarterItemPurchaseWnd : public tal::barter_ui::ExpandedBarterList {
public:
    UIExpandedBarterItemPurchaseWnd() : ExpandedBarterList(true) {}

    void OnCreate(int w, int h) override;
    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // True when the purchase may go out; a failing step prints its line and
    // cancels the barter.
    bool CheckPurchase();

protected:
    void Place() override;

private:
    void AddFromDrag();
    void Buy();
    void Cancel();
};
