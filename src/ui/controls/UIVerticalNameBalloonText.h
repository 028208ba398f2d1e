#pragma once
// The name plate written downwards, for the name-plate styles that stand the
// names upright: the emblem on top, each line a column.
#include "ui/controls/UINameBalloonText.h"

#include <cstdint>
#include <string>

class UIVerticalNameBalloonText : public UINameBalloonText {
public:
    void OnDraw() override;
    void SetSingleName(const std::string& text) override;

    int32_t textLength = 0;
};
