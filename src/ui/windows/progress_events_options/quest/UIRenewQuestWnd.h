#pragma once
// The quest window (321): the active ongoing quests, the recommended quests
// and the inactive ongoing quests in three tabs of nine rows. A row opens the
// detail window; its view box puts the quest into the on-screen display and
// its lock box asks the server to (de)activate it. The window keeps only ids:
// every record is the quest manager's.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <vector>

class UITab;
class UIRenewQuestScrollBar;
class UICheckBox;
class UIBitmapButton;
class UIStaticBitmap;

class UIRenewQuestWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 321;
    static constexpr int kRows = 9;
    static constexpr int kRowHeight = 46;
    static constexpr int kDisplayBoxId = 198;
    static constexpr int kFirstRowBoxId = 374;
    // The user value that tells a row's two boxes apart.
    static constexpr int kViewBox = 0;
    static constexpr int kLockBox = 1;
    enum Tab { kActiveTab = 0, kRecommendedTab = 1, kInactiveTab = 2 };

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The index in the current list under the point, or -1.
    int RowAt(int px, int py) const;
    void RebuildLists(int kind, uint32_t questId);
    void UpdateScroll();
    void RefreshRows();
    const std::vector<uint32_t>& CurrentList() const { return lists[static_cast<size_t>(currentTab)]; }

    UITab* tabControl = nullptr;
    UIRenewQuestScrollBar* scrollBar = nullptr;
    UICheckBox* displayBox = nullptr;
    UIBitmapButton* closeButton = nullptr;
    std::array<UICheckBox*, kRows> viewBoxes{};
    std::array<UICheckBox*, kRows> lockBoxes{};
    std::array<UIStaticBitmap*, kRows> rowIcons{};
    int32_t currentTab = kActiveTab;
    int32_t firstRow = 0;
    int32_t selected = 0;
    uint8_t scrolls = 0;
    uint8_t pressed = 0;
    std::array<std::vector<uint32_t>, 3> lists;

private:
    void OnRowBox(const UIWindow* box, int control, bool checked);
    void ChangeTab(int tab);
    void OnRefresh(int kind, uint32_t questId);
    int ScrollTo(int row);
    void ShowDetail(uint32_t questId);
};
