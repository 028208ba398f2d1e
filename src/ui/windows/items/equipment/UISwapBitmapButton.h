#pragma once
// The swap panel's exchange button: greyed out with a grey caption while
// the last exchange request is under ten seconds old.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UISwapBitmapButton : public UIBitmapButton {
public:
    static constexpr uint32_t kCaptionColour = 0x172842;
    static constexpr uint32_t kWaitingColour = 0x969696;

    ~UISwapBitmapButton() override = default;
    void OnDraw() override;

    uint32_t captionColour = kCaptionColour;
};
