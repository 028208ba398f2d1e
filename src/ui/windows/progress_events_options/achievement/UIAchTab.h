/*
 * Declares the tree's labels, selection, scroll position and look. The labels are kept in ordered
 * maps, so tabs are drawn by rising id whatever order they were named in. The sizes and colours
 * here are defaults that Setup can replace.
 */
#pragma once
// The achievement window's category tree: main tabs 40 pixels high, and
// below the selected one up to three of its sub tabs, scrolled by a bar.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <map>
#include <string>

class UIAchScrollBar;

class UIAchTab : public UIWindow {
public:
    struct MainTab {
        std::string label;
        std::map<int32_t, std::string> subs;
    };
    // Result of TabAt: main and sub mean something only when hit is true, and a sub of -1 then
    // means the main tab itself.
    struct Hit {
        bool hit = false;
        int32_t main = 0;
        int32_t sub = -1;
    };

    void Setup(int newWidth, int newMainHeight, int newSubHeight, uint32_t selMain, uint32_t mainCol,
               uint32_t selSub, uint32_t subCol);
    void SetTabName(const std::string& label, int main, int sub);
    void ClearTabs();
    void UpdateHeight();
    std::string GetLabel(int main, int sub) const;
    void Select(int main, int sub);
    Hit TabAt(int px, int py) const;
    void UpdateScroll();
    int SubCount(int main) const;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t selectedMain = -1;
    // -1 while no sub tab is chosen.
    int32_t selectedSub = -1;
    int32_t tabWidth = 102;
    int32_t mainHeight = 40;
    int32_t subHeight = 26;
    int32_t fontHeight = 12;
    int32_t hoveredMain = 0;
    int32_t hoveredSub = 0;
    uint32_t selectedMainColour = 0x9C1810;
    uint32_t mainColour = 0x9C6B5A;
    uint32_t selectedSubColour = 0x9B6A59;
    uint32_t subColour = 0x9B6A59;
    std::map<int32_t, MainTab> labels;
    // Null until Setup creates it; UpdateScroll checks for that.
    UIAchScrollBar* scrollBar = nullptr;
    // Index of the first sub row drawn, counted within the selected main tab.
    int32_t firstSubRow = 0;
    int32_t scrollBarX = 13;
    int32_t visibleSubRows = 3;
    uint8_t subRowsScroll = 0;

private:
    void DrawMainTab(int main);
    int Shown() const;
};
