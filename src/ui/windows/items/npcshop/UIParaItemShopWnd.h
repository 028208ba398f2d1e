#pragma once
// The para shop's list (window 254): a stock-limited shop in florin. It
// only takes back what its cart (255) gives; it has no sell mode.
#include "ui/windows/items/npcshop/UIItemShopWnd.h"

class UIParaItemShopWnd : public UIItemShopWnd {
public:
    static constexpr int kWindowId = 254;

    ~UIParaItemShopWnd() override = default;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

protected:
    void SetMode(intptr_t a, intptr_t b) override;
    void HandleDrop(const UIDragRecord& drag) override;
    void DrawRow(const ItemInfo& item, int row) override;
    void ReturnFromCart();
};
