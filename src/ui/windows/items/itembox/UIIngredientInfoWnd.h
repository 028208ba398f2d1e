#pragma once
// One candidate row of the synthesis box's list: an inventory stack of a
// required ingredient, greyed while it cannot go into the box.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UILeporeBox_IngredientListWnd;

class UIIngredientInfoWnd : public UIFrameWnd {
public:
    explicit UIIngredientInfoWnd(UILeporeBox_IngredientListWnd* owner) : list(owner) {}
    ~UIIngredientInfoWnd() override = default;

    void Move(int newX, int newY) override { UIWindow::Move(newX, newY); }
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnWheel(int delta) override;

    // Copies the inventory stack of that index with its shown name.
    void SetItem(int32_t inventoryIndex);

    ItemInfo item;
    uint8_t selected = 0;
    uint8_t unusable = 0;
    std::string hoverText;
    int32_t ingredientAmount = 0;
    UILeporeBox_IngredientListWnd* list = nullptr;
};
