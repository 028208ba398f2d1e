#pragma once
// Window 290: opens a reward box item. Least seam: the box item and the busy
// state the server's answers clear; its layout comes with the item windows.
#include "ui/framework/UIPlaceholderWnd.h"

#include <cstdint>

class UILeporeBoxWnd : public UIPlaceholderWnd {
public:
    static constexpr int kWindowId = 290;
    UILeporeBoxWnd() : UIPlaceholderWnd("UILeporeBoxWnd") {}

    void SetBoxItem(uint32_t itemId) {
        boxItemId = itemId;
        Invalidate();
    }
    // Non-zero while a request waits for the server.
    void SetBusy(int state) { busy = state; }

    uint32_t boxItemId = 0;
    int busy = 0;
};
