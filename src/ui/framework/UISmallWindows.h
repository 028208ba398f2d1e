#pragma once
// Small operations that single windows call from their drawing or message
// code: the mail list's row icons.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UITadexInboxWnd : public UIFrameWnd {
public:
    static constexpr int kMoneyAttached = 2;
    static constexpr int kItemsAttached = 4;

    // Rows are 44 pixels apart.
    void DrawRowIcons(int row, int attachments, bool read, bool returned);
};
