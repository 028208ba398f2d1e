#pragma once
// The barter market's cart (window 335): the offers chosen with their counts
// and what they cost, the buy and cancel buttons. Buying checks the
// inventory first; a failed check ends the barter.
#include "ui/windows/items/barter/UIBarterListWnd.h"

class UIBarterItemPurchaseWnd : public tal::barter_ui::UIBarterListWnd {
public:
    static constexpr int kBottomSpace = 38;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int, int) override {}
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // True when the purchase may go out; a failing step prints its line and
    // cancels the barter.
    bool CheckPurchase();

    int32_t selectedPosition = -1;

private:
    const std::vector<ItemCombineEntry>* Entries() const override;
    void AddFromDrag();
    void Buy();
    void Cancel();
    void PlaceButtons();
};
