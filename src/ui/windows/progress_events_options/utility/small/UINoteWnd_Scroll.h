#pragma once
// The note's text panel: a scroll window whose only content is the wrapped
// label. Clicks go on to the note so that the note drags by its text.
#include "ui/controls/UIScrollWnd.h"

class UIStaticText_LF;

class UINoteWnd_Scroll : public UIScrollWnd {
public:
    static constexpr int kWheelStep = 12;
    // Where the panel's points lie in the note's own coordinates.
    static constexpr int kParentDx = 23;
    static constexpr int kParentDy = 27;

    UINoteWnd_Scroll(int w, int h);

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnWheel(int delta) override;

    UIStaticText_LF* label = nullptr;
};
