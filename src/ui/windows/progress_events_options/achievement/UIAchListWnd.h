/*
 * Declares a window whose state pairs a list of achievement ids with a first row, a selection and
 * a pointer to the source map, so that a row can be drawn from an id and its AchieveInfo. Input
 * and child messages come in through UIWindow overrides.
 */
#pragma once
// The achievement list: five rows of the selected category with icon, pin,
// title, points, summary, badge, reward box and date.
#include "script/CAchievementMgr.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <map>
#include <vector>

class UIAchScrollBar;
class UIButton;

class UIAchListWnd : public UIWindow {
public:
    void CreateRows(int w, int h, int rowCount);
    void Rebuild(const std::map<int32_t, AchieveInfo>* map, int filter);
    void UpdateScroll();
    void SelectIndex(int index);
    void SelectId(int32_t id);
    int GetRowAt(int px, int py) const;
    int32_t IdAt(int index) const;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIAchScrollBar* scrollBar = nullptr;
    std::vector<UIButton*> pinButtons;
    int32_t rowHeight = 81;
    std::vector<int32_t> ids;
    int32_t firstRow = 0;
    int32_t selected = 0;
    int32_t scrollBarWidth = 11;
    uint8_t scrolls = 0;
    int32_t rows = 5;
    // Const pointer to a map held elsewhere, null until one is set; the list does not own it.
    const std::map<int32_t, AchieveInfo>* tabAchievements = nullptr;

private:
    void DrawRow(int r, int32_t id, const AchieveInfo& info);
};
