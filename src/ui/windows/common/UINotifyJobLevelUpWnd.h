#pragma once
// Window 49: the job level rose; a click opens the skill list.
#include "ui/windows/common/UINotifyLevelUpWnd.h"

class UINotifyJobLevelUpWnd : public UINotifyLevelUpWnd {
public:
    static constexpr int kWindowId = 49;

protected:
    void OpenTarget() override;
};
