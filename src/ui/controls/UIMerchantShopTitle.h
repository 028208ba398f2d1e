#pragma once
// The sign over a vending shop or a buying store: its title in a round box
// with the shop icon; a double click (or a single one with the one-click
// shop option) asks the mode for the shop's list.
#include "ui/controls/UIActorTitle.h"

#include <cstdint>

class UIMerchantShopTitle : public UIActorTitle {
public:
    static constexpr int kWindowId = 189;
    static constexpr int kModeVendingShop = 84;
    static constexpr int kModeBuyingStore = 272;
    static constexpr int kModeCloseShopLists = 245;
    static constexpr int kVendingShopWindow = 43;
    static constexpr int kBuyingStoreWindow = 177;

    explicit UIMerchantShopTitle(int buying) : buyingStore(buying) { windowId = kWindowId; }

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    using UIActorTitle::SendMsg;

    uint32_t ownerId = 0;
    int32_t buyingStore = 0;

private:
    void OpenShop();
};
