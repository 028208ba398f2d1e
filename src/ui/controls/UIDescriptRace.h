#pragma once
// The race choice of the character-creation window: an image button that,
// while selected, shows the race's name and description beside an animated
// preview of a character of that race.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UIDescriptRace : public UIBitmapButton {
public:
    static constexpr int kMsgSelect = 13;
    static constexpr int kMakeCharWindowId = 278;
    static constexpr int kMsgPicked = 6;
    static constexpr int kPickedArg = 189;
    static constexpr uint32_t kFrameStepMs = 60;
    static constexpr int kSelectedAction = 9;
    static constexpr int kIdleAction = 1;

    explicit UIDescriptRace(int race);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Race 1 shows only while the game state allows the second race.
    bool Available() const;

    int32_t race = 0;
    int32_t frameIndex = 0;
    uint32_t frameTime = 0;
    uint8_t selected = 0;

private:
    void DrawPreview();
};
