#pragma once
// The quest windows' slim bar: short arrows and a thumb built from small
// pieces of the quest pictures.
#include "ui/controls/UIScrollBar.h"

class UIRenewQuestScrollBar : public UIScrollBar {
public:
    static constexpr int kThickness = 7;

    UIRenewQuestScrollBar() {
        arrowSize = 3;
        thickness = kThickness;
    }
    void OnDraw() override;
};
