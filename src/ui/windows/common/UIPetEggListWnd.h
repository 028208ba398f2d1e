#pragma once
// The pet eggs the player may hatch (window 90); the server's answer closes it.
#include "ui/windows/common/UIItemIdentifyWnd.h"

class UIPetEggListWnd : public UIItemIdentifyWnd {
public:
    static constexpr int kWindowId = 90;
    static constexpr int kHatchRequest = 146;

    UIPetEggListWnd();

protected:
    void PressOk() override;
    void PressCancel() override;
    bool Handles(int msg) const override;
};
