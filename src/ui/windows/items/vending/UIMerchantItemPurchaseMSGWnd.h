#pragma once
// The question before a purchase from another player's shop goes out
// (window 230): the total, OK and Cancel.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIMerchantItemPurchaseMSGWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 230;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Keeps the ids for the request and shows the purchase list's total.
    void SetPurchase(uint32_t owner, uint32_t shop);

    std::string title;
    std::string lines[3];
    uint32_t ownerId = 0;
    uint32_t shopId = 0;
};
