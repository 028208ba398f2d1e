#pragma once
// The two-second notice the inventory shows when the sale lock goes on.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UINoticeMessageBox_LockSellItem : public UIFrameWnd {
public:
    static constexpr int kWidth = 242;
    static constexpr int kHeight = 26;
    static constexpr uint32_t kShownMs = 2000;

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    uint32_t createdAt = 0;
    uint32_t shownMs = kShownMs;
};
