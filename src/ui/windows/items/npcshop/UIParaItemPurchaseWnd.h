#pragma once
// The para shop's cart (window 255): florin only; each pick is checked
// against the florin held, 30,000 of one item, the shop's stock and the
// weight the character can carry.
#include "ui/windows/items/npcshop/UIItemPurchaseWnd.h"

class UIParaItemPurchaseWnd : public UIItemPurchaseWnd {
public:
    static constexpr int kWindowId = 255;
    static constexpr int kStockMsg = 2531;
    static constexpr int kTooHeavyMsg = 2536;

    ~UIParaItemPurchaseWnd() override = default;
    void DragAndDrop(int x, int y, void* dragRecord) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

protected:
    void AddDragged(const UIDragRecord& drag) override;
    void Rebuild() override;
    void OnButton(int id) override;
};
