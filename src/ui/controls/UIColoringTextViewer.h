#pragma once
// A display-only list box of short colour-coded rows drawn with a shadow,
// the colour carried from row to row; and the round-box tool tip (window
// 276) that lists, in such a viewer, the ways an item may not be moved.
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIColoringTextViewer : public UIListBox {
public:
    static constexpr int kMsgAddText = 29;
    static constexpr int kLineBytes = 35;

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    uint32_t currentColour = 0;
    int32_t rowLimit = 0;
    uint32_t background = 0;
};

class UIRoundBoxTooltipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 276;
    static constexpr int kMsgShowItem = 147;
    static constexpr int kCloseButtonId = 186;

    // Installs the class with the window factory.
    static void Register();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIColoringTextViewer* viewer = nullptr;

private:
    void Rebuild(int32_t itemId);
};
