#pragma once
// The list of the player's items an NPC can convert (window 160): always in
// sell mode, beside the conversion cart (161). Names are drawn in their
// parts, and a click on a row's name shows the item's information.
#include "ui/windows/items/npcshop/UIItemShopWnd.h"

class UIItemShopWnd2 : public UIItemShopWnd {
public:
    static constexpr int kWindowId = 160;
    static constexpr int kConvertTitleMsg = 1568;

    void OnRBtnDown(int x, int y) override;
    std::string BalloonText(const ItemInfo& item) const override;

protected:
    int SellCartId() const override;
    int SellCountMode() const override { return 15; }
    bool RecordsEvents() const override { return false; }
    void SetMode(intptr_t a, intptr_t b) override;
    void HandleDrop(const UIDragRecord& drag) override;
    ItemInfo PickForDrag(int x, int y) override;
    void DrawRow(const ItemInfo& item, int row) override;
};
