/*
 * Declares a cell that keeps its own copy of a cart entry and passes clicks, drops and wheel turns
 * on to the parent cart.
 */
#pragma once
// One entry of the cash shop's cart with its remove, plus and minus buttons.
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"

class UICashShopWnd_CartItem : public UIWindow {
public:
    static constexpr int kWidth = 172, kHeight = 54;
    static constexpr int kRemoveId = 196, kPlusId = 264, kMinusId = 265;
    // Carries a pointer to the ItemInfo to show; a null pointer is ignored.
    static constexpr int kMsgFill = 23;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // An index of 0 means the cell holds no goods.
    ItemInfo entry;
};
