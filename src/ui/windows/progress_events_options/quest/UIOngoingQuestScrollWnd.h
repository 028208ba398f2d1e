#pragma once
// The detail window's content for an ongoing quest: the description, one
// line per hunt objective with its count, the NPC to report to, the reward
// texts and items, laid out top to bottom and scrolled by the wheel.
#include "ui/controls/UIScrollWnd.h"

#include <cstdint>
#include <vector>

class UIStaticText;

class UIOngoingQuestScrollWnd : public UIScrollWnd {
public:
    static constexpr int kBarThickness = 9;
    static constexpr int kWheelPixels = 15;

    UIOngoingQuestScrollWnd(int w, int h);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Build(uint32_t id);
    // Rewrites the lines Build made from the manager's current counts.
    void RefreshHunts();

    std::vector<UIStaticText*> huntLines;
    uint32_t questId = 0;
    int32_t spacing = 18;
};
