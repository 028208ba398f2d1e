#pragma once
// The achievement overview: a gauge for all achievements and one per
// category, and the two most recent completions with links to them.
#include "script/CAchievementMgr.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <utility>
#include <vector>

class UICustomGageBar;
class UITextButton;

class UIAchSummaryWnd : public UIWindow {
public:
    static constexpr int kGaugeCount = 7;

    void SetShow(int flag) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    void Refresh();

    int32_t gaugeCount = kGaugeCount;
    std::vector<UICustomGageBar*> gauges;
    std::vector<std::pair<int32_t, AchieveInfo>> recent;  // older first, newest last
    UITextButton* newestLink = nullptr;
    UITextButton* olderLink = nullptr;
};
