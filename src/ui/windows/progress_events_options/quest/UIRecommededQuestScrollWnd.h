#pragma once
// The detail window's content for a recommended quest: three text blocks over
// the quest's picture and the NPC that starts it.
#include "ui/controls/UIScrollWnd.h"

#include <cstdint>

class UIRecommededQuestScrollWnd : public UIScrollWnd {
public:
    UIRecommededQuestScrollWnd(int w, int h);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnWheel(int delta) override;

    void Build(uint32_t id);

    uint32_t questId = 0;
};
