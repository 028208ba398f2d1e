#pragma once
// The refine window's notice line: a standing text, or a timed one that
// gives the standing text back when it runs out. Colour flag 1 is the red of
// refusals, 0 the blue of hints.
#include "ui/controls/UIStaticText.h"

#include <cstdint>
#include <string>

class UIRefining_Notice : public UIStaticText {
public:
    ~UIRefining_Notice() override = default;
    void OnProcess() override;
    void OnDraw() override;

    // A duration of 0 makes the text the standing one.
    void SetNotice(const std::string& noticeText, uint32_t durationMs, int colour);
    void Clear();

    std::string standingText;
    int standingColour = 0;
    uint32_t expiry = 0;
    uint8_t shownByTimer = 0;
    int colourFlag = 0;
    std::string current;
};
