#pragma once
// The achievement window's header: score, level and its gauge, and on a
// category page the category's name and count and the list filter.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UICustomGageBar;
class UIRadioBtn;

class UIAchUpperWnd : public UIWindow {
public:
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    void SetTabProgress(int newCompleted, int newTotal);
    void SetLevelProgress(int newExperience, int newNeeded);
    // The overview hides the filter and the category gauge.
    void SetTitle(const std::string& text, bool isOverview);

    std::string title;
    int32_t experience = 0;
    int32_t experienceNeeded = 0;
    int32_t completed = 0;
    int32_t total = 0;
    UICustomGageBar* levelGauge = nullptr;
    UICustomGageBar* categoryGauge = nullptr;
    UIRadioBtn* filterButtons[2] = {};
    int32_t filter = 0;
    bool overview = true;
};
