#pragma once
// The store search window (181): items and cards by name, a price range, pages of found stores.
#include "ui/framework/UIFrameWnd.h"

class UISerachStoreInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 181;
};
