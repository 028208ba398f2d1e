#pragma once
// The second-password keypad that creates a password (window 200): the
// keypad of window 199 whose OK asks for creation (0x08BA) and checking (0x08BC).
#include "ui/windows/common/UISecondPasswordInputWnd.h"

class UISecondPasswordEditWnd : public UISecondPasswordInputWnd {
public:
    static constexpr int kWindowId = 200;

protected:
    bool CreatesPassword() const override { return true; }
};
