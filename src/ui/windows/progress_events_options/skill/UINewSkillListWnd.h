#pragma once
// The player's skill window (37): the job tabs' skills as a 7 x 6 tree or as
// a resizable list, a plan of raises made with the free points and sent one
// level at a time, the level a level-use skill is cast at, dragging a skill to
// the shortcut bar and using one by double click.
#include "script/CSkillInfo.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/progress_events_options/skill/SkillTreePlan.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;
class UITabControl;
struct UIWndInfo;

class UINewSkillListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 37;
    static constexpr int kTreeColumns = 7;
    static constexpr int kTreeRows = 6;
    static constexpr int kCells = kTreeColumns * kTreeRows;
    static constexpr int kListButtons = 10;
    static constexpr int kTreeWidth = 560;
    static constexpr int kTreeHeight = 400;
    static constexpr int kListWidth = 280;
    static constexpr int kTopMargin = 20;
    static constexpr int kBottomMargin = 32;
    static constexpr int kTabSwitchId = 201;
    static constexpr int kToolTipId = 198;
    static constexpr int kFirstUpId = 224;
    static constexpr int kFirstLeftId = 0;
    static constexpr int kFirstRightId = 42;
    static constexpr int kApplyId = 256;
    static constexpr int kResetId = 348;

    ~UINewSkillListWnd() override;

    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    static bool TreeView();
    bool IsLastTab(int tab) const;
    // The job tab a tab of the tab control shows; -1 for the last tab.
    int JobTabOf(int tab) const;
    // The skill index under a point of the window, -1 outside the skill area.
    int IndexAt(int px, int py) const;
    // The current tab's skill of an index: by place in the list view, by tree
    // position in the tree view; null when none.
    const CSkillInfo* SkillAtIndex(int index) const;
    // The shown list of a tab: the working copy, or the live other skills.
    std::vector<const CSkillInfo*> TabSkills(int tab) const;
    int SkillAreaLeft() const;
    // Sends the plan's raises (after the player confirmed) and rebuilds.
    void ApplyPlan();

    UITabControl* tabs = nullptr;
    UIScrollBar* scrollBar = nullptr;
    UIBitmapButton* upButtons[kListButtons] = {};
    UIBitmapButton* leftArrows[kCells] = {};
    UIBitmapButton* rightArrows[kCells] = {};
    UIWindow* miniButton = nullptr;
    UIWindow* closeButton = nullptr;
    UIBitmapButton* applyButton = nullptr;
    UIBitmapButton* resetButton = nullptr;
    UICheckBox* toolTipBox = nullptr;
    UIResizer* resizer = nullptr;
    UIWndInfo* layout = nullptr;
    int32_t hoveredIndex = -1;
    int32_t currentTab = 0;
    int32_t scroll = 0;
    int32_t columns = kTreeColumns;
    int32_t rows = kTreeRows;
    int32_t scrollable = 0;
    bool redrawAll = true;
    bool planChanged = false;
    int32_t pinnedIndex = -1;
    uint32_t figureStart = 0;
    tal::skilltree::SkillTreePlan plan;
    std::vector<int> tabJobs;  // by tab: a job tab without skills has no tab

private:
    void SetupTabs();
    void Rebuild();
    void Recompute();
    void LayoutButtons();
    int TotalRows() const;
    int Scroll(int delta);
    void ResizeFor(int w, int h);
    void SelectTab(int tab);
    void RebuildNeeds();
    void ClearTabMarks();
    void MarkLastTab();
    void SetHovered(int index);
    void RaiseInTree();
    void RaiseInList(int row);
    void StepUseLevel(int control);
    void ShowToolTip(const CSkillInfo* skill);
    // The tree's name under the icon: cut to its column with "...".
    std::string TreeName(const CSkillInfo& skill);
    static std::string WholeName(const CSkillInfo& skill);
    void DrawFrame();
    void DrawListRows();
    void DrawTreeGrid();
    void DrawPointsLine();
    void DrawFigure();
};
