/*
 * Declares a list row that holds its own copy of an inventory item, its hover text and its
 * selection mark. SetItem fills the copy, and input is passed on through the pointer to the owning
 * list.
 */
#pragma once
// One row of the upgrade box's list: an eligible inventory item.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UILeporeUpgradeBox_IngredientListWnd;

class UILeporeUpgradeBox_IngredientInfoWnd : public UIFrameWnd {
public:
    explicit UILeporeUpgradeBox_IngredientInfoWnd(UILeporeUpgradeBox_IngredientListWnd* owner) : list(owner) {}
    ~UILeporeUpgradeBox_IngredientInfoWnd() override = default;

    // Calls UIWindow::Move directly, so the frame class's own move handling is bypassed.
    void Move(int newX, int newY) override { UIWindow::Move(newX, newY); }
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnWheel(int delta) override;

    void SetItem(int32_t inventoryIndex);

    ItemInfo item;
    // Nonzero marks the row that the list's GetSelectedRow returns.
    uint8_t selected = 0;
    std::string hoverText;
    int32_t ingredientAmount = 1;
    UILeporeUpgradeBox_IngredientListWnd* list = nullptr;
};
