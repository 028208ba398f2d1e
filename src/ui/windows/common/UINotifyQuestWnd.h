#pragma once
// Window 143: a quest was added; a click opens the quest window.
#include "ui/windows/common/UINotifyLevelUpWnd.h"

class UINotifyQuestWnd : public UINotifyLevelUpWnd {
public:
    static constexpr int kWindowId = 143;

protected:
    const char* PictureBase() const override { return "quest"; }
    void OpenTarget() override;
};
