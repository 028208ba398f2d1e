#pragma once
// An invisible window over the whole favourites page that turns clicks
// into notifications of the page: a press with its point, a double click.
#include "ui/framework/UIWindow.h"

class UISlotForSelectWnd : public UIWindow {
public:
    static constexpr int kControlId = 189;
    static constexpr int kMsgDoubleClick = 121;

    UISlotForSelectWnd() { windowId = kControlId; }

    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
};
