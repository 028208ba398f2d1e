#pragma once
// The achievement window (270): header, category tree, list and detail, or
// the overview page while the first category is selected.
#include "script/CAchievementMgr.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <map>

class UIAchUpperWnd;
class UIAchTab;
class UIAchListWnd;
class UIAchViewWnd;
class UIAchSummaryWnd;

class UIAchievementWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 270;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    void SelectTab(int main, int sub);
    void ShowAchievement(int32_t id);

    UIAchUpperWnd* header = nullptr;
    UIAchTab* tabs = nullptr;
    UIAchListWnd* list = nullptr;
    UIAchViewWnd* view = nullptr;
    UIAchSummaryWnd* summary = nullptr;
    int32_t selectedMain = 0;
    int32_t selectedSub = -1;
    std::map<int32_t, AchieveInfo> tabAchievements;

private:
    void Refresh();
};
