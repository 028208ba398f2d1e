/*
 * Shows the player's skills as an icon tree or a plain list, and lets points be planned before
 * they are sent. Job tabs are drawn from the plan's working copies, and the last tab from the live
 * outside skills. Mouse and button input changes the plan, sets planChanged and ends in Recompute,
 * which clamps the scroll and lays the buttons out again. Message 23 drops the plan and copies the
 * game state afresh, so applying must send its requests before that message.
 */
#include "ui/windows/progress_events_options/skill/UINewSkillListWnd.h"

#include "app/CMouse.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/progress_events_options/skill/SkillTabNames.h"

#include <algorithm>

namespace new_skill_list_wnd {

constexpr int kDragFromSkillWindow = 8;
constexpr int kDescribeWindow = 46;
constexpr int kDescribeSkillMsg = 61;
constexpr int kUseSkillMsg = 58;
constexpr int kModeRaiseSkill = 67;
constexpr int kModeUseSkill = 113;
constexpr int kConfirmAnswer = 172;
constexpr int kUseLevelOption = 7;
constexpr int kCounterOption = 4;
constexpr int kDoubleClickBlockOption = 5;
constexpr int kCountedSkill = 2036;
constexpr int kSkillPointParam = 12;
constexpr int32_t kNeededTabFill = 0xE1E7FC;
// Controls without a place in the current view are parked here rather than destroyed.
constexpr int kHidden = -200;
constexpr char kLayoutKind[] = "SKILLLISTWNDINFO";
CPlayerSkillBundle& Bundle() { return GetGameState().m_skillLists.playerSkills; }

int PlayerSkillPoints() { return GetGameState().m_identity.statusParams[kSkillPointParam]; }

// Valid means the skill is listed, at whatever level; Learned also asks for a level above none.
// Both accept null.
bool Valid(const CSkillInfo* skill) { return skill && skill->m_listed != 0; }
bool Learned(const CSkillInfo* skill) { return Valid(skill) && skill->m_level != 0; }

UIBitmapButton* MakeButton(UIWindow& owner, int id, const std::string& normal, const std::string& hover,
                           const std::string& pressed) {
    return AddBitmapButton(owner, id, kHidden, kHidden, {normal, hover, pressed}, kPressableSize);
}

void SendRaise(int skillId) { tal::ui::GameModeMsg(kModeRaiseSkill, skillId); }

}  // namespace new_skill_list_wnd

using namespace new_skill_list_wnd;

UINewSkillListWnd::~UINewSkillListWnd() = default;

bool UINewSkillListWnd::TreeView() { return GetGameState().m_options.m_isSimpleSkillWnd == 0; }

// The last tab holds the outside skills and has no job tab behind it.
bool UINewSkillListWnd::IsLastTab(int tab) const { return tabs && tab == tabs->GetTabCount() - 1; }

// Tab positions and job tabs can differ, because a job tab without skills gets no tab: with job
// tab 1 empty, position 1 stands for job tab 2. The answer is -1 for the last tab and for
// positions out of range.
int UINewSkillListWnd::JobTabOf(int tab) const {
    return tab >= 0 && tab < static_cast<int>(tabJobs.size()) && !IsLastTab(tab) ? tabJobs[static_cast<size_t>(tab)] : -1;
}

int UINewSkillListWnd::SkillAreaLeft() const { return tabs ? tabs->width : 0; }

// The pointers lead into the plan's copies or the live outside list, so they must not be kept
// across a Rebuild.
std::vector<const CSkillInfo*> UINewSkillListWnd::TabSkills(int tab) const {
    std::vector<const CSkillInfo*> shown;
    if (IsLastTab(tab)) {
        for (const CSkillInfo& s : Bundle().m_outsideSkills) shown.push_back(&s);
    } else {
        for (const CSkillInfo& s : plan.Copy(JobTabOf(tab))) shown.push_back(&s);
    }
    return shown;
}

// In the list an index is a place in the sequence. In the tree it is a cell number matched against
// m_treePosition, so an empty cell gives null even when later cells are filled.
const CSkillInfo* UINewSkillListWnd::SkillAtIndex(int index) const {
    if (index < 0) return nullptr;
    const std::vector<const CSkillInfo*> shown = TabSkills(currentTab);
    if (!TreeView()) return index < static_cast<int>(shown.size()) ? shown[static_cast<size_t>(index)] : nullptr;
    for (const CSkillInfo* s : shown)
        if (s->m_treePosition == index) return s;
    return nullptr;
}

// Turns a window point into a skill index with the scroll added in, or -1. In the list, y 100 with
// scroll 2 gives (100 - 34) / 32 + 2, which is index 4.
int UINewSkillListWnd::IndexAt(int px, int py) const {
    if (py < kTopMargin) return -1;
    if (!TreeView()) {
        if (py >= 32 * rows + 34 || px < 40) return -1;
        return ((py - 34) / 32 + scroll) * columns;
    }
    if (py < 44 || py >= 56 * rows + 44 || px < 76 || px >= 504) return -1;
    const int c = (px - 76) / 68, r = (py - 44) / 56;
    // Cells are 68 by 56 pixels but only the icon part counts. Point 150, 110 lies in column 1 and
    // row 1, whose limits are 168 and 114, so it hits; x 170 would not.
    if (px > 100 + 68 * c || py > 58 + 56 * r) return -1;
    return c + (r + scroll) * kTreeColumns;
}

// The controls must exist before SetupTabs and message 23, which fill and place them. The buttons
// start out parked and the resizer off the window; ResizeFor brings the resizer in for the list
// view.
void UINewSkillListWnd::OnCreate(int w, int h) {
    const std::string ui = TAL_UI_FOLDER;
    const std::string basic = ui + "basic_interface\\";
    tabs = new UITabControl;
    UITabControl::Look look;
    look.orientation = UITabControl::kOpenRight;
    look.thickness = 17;
    look.extraLength = 15;
    tabs->Setup(look);
    tabs->Move(0, 6);
    AddChild(tabs);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, kTopMargin, 1, std::max(h - 52, 1));
    AddChild(scrollBar);
    MakeBaseButton();
    miniButton = MakeMiniButton("");
    closeButton = MakeCloseButton("Alt+S");
    for (int i = 0; i < kListButtons; ++i)
        upButtons[i] = MakeButton(*this, kFirstUpId + i, basic + "skill_up_a.bmp", basic + "skill_up_b.bmp",
                                  basic + "skill_up_c.bmp");
    for (int i = 0; i < kCells; ++i) {
        leftArrows[i] = MakeButton(*this, kFirstLeftId + i, basic + "arw_left.bmp", basic + "arw_left.bmp",
                                   basic + "arw_left.bmp");
        rightArrows[i] = MakeButton(*this, kFirstRightId + i, basic + "arw_right.bmp", basic + "arw_right.bmp",
                                    basic + "arw_right.bmp");
    }
    applyButton = MakeButton(*this, kApplyId, ui + "btn_apply.bmp", ui + "btn_apply_a.bmp", ui + "btn_apply_b.bmp");
    resetButton = MakeButton(*this, kResetId, ui + "btn_reset.bmp", ui + "btn_reset_a.bmp", ui + "btn_reset_b.bmp");
    applyButton->disabled = resetButton->disabled = true;
    toolTipBox = new UICheckBox;
    toolTipBox->Create(110, 12);
    toolTipBox->SetBitmapsAndLabel(ui + "checkbox_1.bmp", ui + "checkbox_0.bmp", MsgStr(1376).c_str());
    toolTipBox->windowId = kToolTipId;
    toolTipBox->SetCheckQuiet(GetGameState().m_options.m_bShowSkillDescript != 0 ? 1 : 0);
    toolTipBox->Move(w - 130, 5);
    AddChild(toolTipBox);
    resizer = new UIResizer;
    resizer->Create(16, 16);
    resizer->SetKind(UIResizer::kBottom);
    resizer->SetBitmap(ui + "btn_resize.bmp");
    resizer->SetColors(0xFFFF00FF, 0xFFFF00FF);
    resizer->Move(-100, -100);
    AddChild(resizer);
    columns = TreeView() ? kTreeColumns : 1;
    rows = TreeView() ? kTreeRows : std::max((h - 32 - 30) / 32, 1);
    figureStart = 0;
    SetupTabs();
    MarkLastTab();
    SendMsg(this, 23);
}

// Writes the window's place and size into the layout record received with message 34; before that
// there is nowhere to write.
void UINewSkillListWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

// Runs at creation and again on message 60. Job tabs are added in order, with the outside tab put
// after them on the first run, because IsLastTab goes by position.
void UINewSkillListWnd::SetupTabs() {
    if (!tabs) return;
    CGameState& state = GetGameState();
    const tal::skilltree::TabNames defaults = tal::skilltree::GetTabNames(GetMainLuaMgr(), 0);
    const int jobClass = tal::skilltree::JobClassForTabNames(CGameState::GetBaseJob(state.GetDisplayJob()));
    const tal::skilltree::TabNames named = tal::skilltree::GetTabNames(GetMainLuaMgr(), jobClass);
    const int before = tabs->GetTabCount();
    int selected = tabs->curTab;
    for (int k = before; k < tal::skilltree::SkillTreePlan::kJobTabs; ++k) {
        if (Bundle().GetTabSkillCount(k) == 0) continue;
        const size_t at = static_cast<size_t>(k);
        // A name the script leaves empty for this job falls back to the default name of the same
        // tab.
        tabs->AddTab(named[at].empty() ? defaults[at] : named[at]);
        selected = tabs->GetTabCount() - 1;
        // Padding with -1 keeps tabJobs indexed by tab position. As selected follows each added
        // tab, a new window opens on the last job tab that has skills.
        tabJobs.resize(static_cast<size_t>(selected), -1);
        tabJobs.push_back(k);
    }
    if (before == 0) tabs->AddTab(MsgStr(1093));
    tabs->curTab = std::max(selected, 0);
    tabs->ResizeToTabs();
    currentTab = tabs->curTab;
}

// No mark is set while the last tab is open, since its new skills are already in view.
void UINewSkillListWnd::MarkLastTab() {
    if (!tabs || IsLastTab(currentTab)) return;
    tabs->SetNewMark(tabs->GetTabCount() - 1, !Bundle().m_outsideOrder.empty());
    tabs->Invalidate();
}

void UINewSkillListWnd::ClearTabMarks() {
    if (!tabs) return;
    for (int i = 0; i < tabs->GetTabCount(); ++i) tabs->SetTabFill(i, -1);
}

// A pinned skill takes precedence over the hovered one. An index scrolled off above the view
// counts as no skill, which empties the needs and leaves the tabs unmarked.
void UINewSkillListWnd::RebuildNeeds() {
    ClearTabMarks();
    const int index = plan.pinned ? pinnedIndex : hoveredIndex;
    const CSkillInfo* skill = index >= scroll * columns ? SkillAtIndex(index) : nullptr;
    const int jobTabs = tal::skilltree::SkillTreePlan::kJobTabs;
    // BuildNeeds answers in job tab numbers, so they are turned back into tab positions here.
    // Giving it -1 for the last tab means that no job tab is left out as the current one.
    for (int jobTab : plan.BuildNeeds(skill, JobTabOf(currentTab), jobTabs))
        for (size_t tab = 0; tabs && tab < tabJobs.size(); ++tab)
            if (tabJobs[tab] == jobTab && !IsLastTab(static_cast<int>(tab)))
                tabs->SetTabFill(static_cast<int>(tab), kNeededTabFill);
}

// While a skill is pinned its needs stay in place; only the hovered index moves.
void UINewSkillListWnd::SetHovered(int index) {
    if (index == hoveredIndex) return;
    hoveredIndex = index;
    if (!plan.pinned) RebuildNeeds();
    redrawAll = true;
    Invalidate();
}

// Throws away planned levels that were not applied. planChanged must be cleared before Recompute,
// because LayoutButtons reads it to disable Apply and Reset.
void UINewSkillListWnd::Rebuild() {
    CPlayerSkillBundle& bundle = Bundle();
    plan.Rebuild(bundle, PlayerSkillPoints());
    bundle.DropPendingChanges();
    bundle.NumberOutsideSkills();
    planChanged = false;
    redrawAll = true;
    Recompute();
}

int UINewSkillListWnd::TotalRows() const {
    const std::vector<const CSkillInfo*> shown = TabSkills(currentTab);
    if (!TreeView()) return static_cast<int>(shown.size());
    // Starting at -1 makes an empty tab come out as 0 rows. Otherwise the highest cell number
    // decides, rounded up to whole rows, so gaps in the tree still count.
    int largest = -1;
    for (const CSkillInfo* s : shown) largest = std::max(largest, s->m_treePosition);
    return (largest + 1 + kTreeColumns - 1) / kTreeColumns;
}

// Call this after anything that changes the tab, its skills or the visible rows. With 12 rows in
// all and 5 visible the scroll may reach 7, and a larger value is pulled back.
void UINewSkillListWnd::Recompute() {
    const int total = TotalRows();
    const int most = std::max(0, total - rows);
    scrollable = most > 0;
    scroll = std::clamp(scroll, 0, most);
    if (scrollBar) {
        scrollBar->SetRange(most, rows, total);
        scrollBar->SetPos(scroll);
        scrollBar->Invalidate();
    }
    LayoutButtons();
    Invalidate();
}

// All the row buttons are parked first and only those that apply are moved back, so none is left
// over from an earlier scroll position, tab or view.
void UINewSkillListWnd::LayoutButtons() {
    if (miniButton) miniButton->Move(width - 30, 5);
    if (closeButton) closeButton->Move(width - 16, 5);
    if (toolTipBox) toolTipBox->Move(width - 130, 5);
    const int margin = TreeView() ? 0 : 15;
    for (UIBitmapButton* button : {applyButton, resetButton}) {
        if (!button) continue;
        button->disabled = !planChanged;
        if (!planChanged) button->SetState(0);
    }
    if (applyButton) applyButton->Move(width - margin - 100, height - 27);
    if (resetButton) resetButton->Move(width - margin - 50, height - 27);
    for (UIBitmapButton* button : upButtons)
        if (button) button->Move(kHidden, kHidden);
    for (int i = 0; i < kCells; ++i) {
        if (leftArrows[i]) leftArrows[i]->Move(kHidden, kHidden);
        if (rightArrows[i]) rightArrows[i]->Move(kHidden, kHidden);
    }
    if (!TreeView()) {
        const int points = plan.remainingPoints;
        for (int i = 0; i < std::min(rows, kListButtons); ++i) {
            const CSkillInfo* skill = SkillAtIndex(scroll + i);
            if (!skill) break;
            const int ry = 48 + 32 * i;
            // The list offers a raise only for a listed, upgradable skill below its limit while
            // points remain.
            if (skill->m_level < skill->m_treeValue1 && points > 0 && Valid(skill) && skill->m_upgradable)
                upButtons[i]->Move(78, ry - 14);
            if (!planChanged && Learned(skill) && IsLevelUseSkill(skill->m_id)) {
                leftArrows[i]->Move(112, ry);
                rightArrows[i]->Move(192, ry);
            }
        }
        return;
    }
    // The level arrows stay hidden while a plan is open; they act on learned levels, which the
    // plan has not changed yet.
    if (planChanged) return;
    for (int cell = 0; cell < kCells; ++cell) {
        const CSkillInfo* skill = SkillAtIndex(scroll * kTreeColumns + cell);
        if (!Learned(skill) || !IsLevelUseSkill(skill->m_id)) continue;
        const int column = cell % kTreeColumns, row = cell / kTreeColumns;
        leftArrows[cell]->Move(68 * column + 56, 56 * row + 70);
        rightArrows[cell]->Move(68 * column + 111, 56 * row + 70);
    }
}

// Answers how far it really moved: from 6 with a limit of 7, a step of 3 moves 1. A step that
// moves nothing redraws nothing.
int UINewSkillListWnd::Scroll(int delta) {
    const int before = scroll;
    scroll += delta;
    const int most = std::max(0, TotalRows() - rows);
    scroll = std::clamp(scroll, 0, most);
    if (scroll == before) return 0;
    redrawAll = true;
    Recompute();
    return scroll - before;
}

void UINewSkillListWnd::ResizeFor(int w, int h) {
    if (TreeView()) {
        w = kTreeWidth, h = kTreeHeight;
    } else {
        w = kListWidth;
        // The list must stay tall enough for the tabs. Below kTreeHeight its height goes in steps
        // of 32: a request 70 short of kTreeHeight gives k = 2 and a window 64 short of it, so no
        // asked-for row is lost.
        h = std::max(h, (tabs ? tabs->height : 0) + 12);
        const int k = std::max(0, (kTreeHeight - h) / 32);
        h = kTreeHeight - 32 * k;
    }
    columns = TreeView() ? kTreeColumns : 1;
    rows = TreeView() ? kTreeRows : std::max((h - 32 - 30) / 32, 1);
    if (w != width || h != height) {
        Resize(w, h);
        if (scrollBar) {
            scrollBar->Move(w - 15, kTopMargin);
            scrollBar->Resize(scrollBar->width, std::max(h - 52, 1));
        }
    }
    if (resizer) {
        if (TreeView())
            resizer->Move(-100, -100);
        else
            resizer->Move(w - 15, h - 15);
    }
    redrawAll = true;
    Recompute();
    if (layout) Move(layout->x, layout->y);
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

// The tab control may already have moved to the new tab, so refusing an empty job tab sets it back
// to currentTab.
void UINewSkillListWnd::SelectTab(int tab) {
    if (!tabs) return;
    if (!IsLastTab(tab) && TabSkills(tab).empty()) {
        tabs->curTab = currentTab;
        tabs->Invalidate();
        return;
    }
    if (tab == currentTab) return Recompute();
    hoveredIndex = -1;
    currentTab = tab;
    redrawAll = true;
    // Opening the outside tab counts as having seen its new skills, so both the mark and the list
    // behind it are cleared.
    if (IsLastTab(tab)) {
        tabs->SetNewMark(tab, false);
        Bundle().m_outsideOrder.clear();
    }
    Recompute();
}

// Raises the skill whose needs are in the plan, that is, the hovered one. A refusal changes
// nothing on screen, and a skill without a script value is named in a chat line.
void UINewSkillListWnd::RaiseInTree() {
    std::string refused;
    switch (plan.RaiseInTree(Bundle(), refused)) {
        case tal::skilltree::SkillTreePlan::Raise::kRefused: return;
        case tal::skilltree::SkillTreePlan::Raise::kNoScriptValue:
            UIWindowMgr::GetInstance().SendMsg(1, tal::FormatMessageText(MsgStr(3531), {refused}), 255);
            return;
        case tal::skilltree::SkillTreePlan::Raise::kPlanned: break;
    }
    redrawAll = true;
    planChanged = true;
    Recompute();
}

// The row is counted from the top of the view, so the scroll is added to find the skill. A pinned
// skill blocks raising here just as it does in the tree.
void UINewSkillListWnd::RaiseInList(int row) {
    if (plan.remainingPoints <= 0 || plan.pinned) return;
    const CSkillInfo* skill = SkillAtIndex(scroll + row);
    if (!Valid(skill) || !skill->m_upgradable) return;
    // Outside skills have no working copy, so the live record is raised and the point taken off by
    // hand. plan.RaiseInList does both for job tabs.
    if (IsLastTab(currentTab)) {
        CSkillInfo* live = Bundle().FindOutsideSkill(skill->m_id);
        if (!live || live->m_level >= live->m_treeValue1) return;
        ++live->m_level;
        --plan.remainingPoints;
    } else if (!plan.RaiseInList(JobTabOf(currentTab), skill->m_id)) {
        return;
    }
    planChanged = true;
    redrawAll = true;
    Recompute();
}

// The requests go out first, because message 23 then rebuilds the plan from the live state and
// forgets the levels.
void UINewSkillListWnd::ApplyPlan() {
    if (TreeView())
        plan.ApplyTree(Bundle(), SendRaise);
    else if (!IsLastTab(currentTab))
        plan.ApplyList(JobTabOf(currentTab), Bundle(), SendRaise);
    planChanged = false;
    LayoutButtons();
    SendMsg(this, 23);
}

void UINewSkillListWnd::StepUseLevel(int control) {
    CGameState& state = GetGameState();
    state.SetKeyedOption(kUseLevelOption, 1, 0);
    const bool left = control < kFirstRightId;
    // The remainder is the visible cell, which holds only while the first left and first right ids
    // are both multiples of kCells. Ids below kFirstRightId step down, the others up.
    const CSkillInfo* skill = SkillAtIndex(scroll * columns + control % kCells);
    if (!Valid(skill)) return;
    int level = state.GetSkillValue(skill->m_id) + (left ? -1 : 1);
    // Keeps the level between 1 and the learned one: at 5 of 5 a step up stays 5, and at 1 a step
    // down stays 1.
    level = std::min(std::max(level, 1), skill->m_level);
    Bundle().SetSkillValue(skill->m_id, level);
    redrawAll = true;
    Invalidate();
}

// Passing null hides the description window, as does turning the option off.
void UINewSkillListWnd::ShowToolTip(const CSkillInfo* skill) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!Valid(skill) || GetGameState().m_options.m_bShowSkillDescript == 0) {
        if (UIWindow* describe = windows.GetWindow(kDescribeWindow)) describe->SetShow(0);
        return;
    }
    UIWindow* describe = windows.MakeWindow(kDescribeWindow);
    if (!describe) return;
    describe->SendMsg(this, kDescribeSkillMsg, skill->m_id, skill->m_upgradable, skill->m_level, 1);
    const int mx = GetMouse().GetXPos(), my = GetMouse().GetYPos();
    int dx = mx + 24, dy = my;
    // The window opens to the right of the pointer and flips to the left if it would run off the
    // screen. With a screen of 1024, a width of 200 and the pointer at 900, 924 + 200 is too far,
    // so it goes to 700.
    if (dx + describe->width > windows.GetScreenWidth()) dx = mx - describe->width;
    if (dy + describe->height > windows.GetScreenHeight()) dy = std::max(my - describe->height, 0);
    describe->Move(dx, dy);
    describe->SetShow(1);
}

void UINewSkillListWnd::OnLBtnDown(int px, int py) {
    if (py < kTopMargin) return UIFrameWnd::OnLBtnDown(px, py);
    const int index = IndexAt(px, py);
    // Sets the hover here too, so the needs are built before the release that may raise the skill.
    SetHovered(index);
    // No skill is dragged out while a plan is open or a replay is running.
    if (index < 0 || planChanged || g_replayPlaying) return;
    const CSkillInfo* skill = SkillAtIndex(index);
    if (!Learned(skill) || skill->m_type == 0) return;
    const int use = GetGameState().GetSkillValue(skill->m_id);
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragSkill(kDragFromSkillWindow, skill->m_id, skill->GetIdName(), use != 0 ? use : skill->m_level,
                             -1);
}

// Releasing over the title area may end a window drag, so the position is stored after the frame
// has handled it. In the tree a release plans a level: the skill under the pointer decides whether
// to go ahead, but what is raised comes from the plan's needs.
void UINewSkillListWnd::OnLBtnUp(int px, int py) {
    if (py < kTopMargin) {
        UIFrameWnd::OnLBtnUp(px, py);
        StoreInfo();
        return;
    }
    if (!TreeView()) return;
    const CSkillInfo* skill = SkillAtIndex(IndexAt(px, py));
    if (Valid(skill) && skill->m_treeValue2 != 0) RaiseInTree();
}

void UINewSkillListWnd::OnLBtnDblClk(int px, int py) {
    CGameState& state = GetGameState();
    if (state.GetKeyedOption(kDoubleClickBlockOption) > 0) return;
    if (py < kTopMargin) return UIFrameWnd::OnLBtnDown(px, py);
    const CSkillInfo* skill = SkillAtIndex(IndexAt(px, py));
    if (!Learned(skill)) return;
    if (skill->m_id == kCountedSkill)
        state.SetKeyedOption(kCounterOption, state.GetKeyedOption(kCounterOption) + 1, 0);
    else
        state.FlushInstantVar1();
    // The message carries an address, so a copy is sent that stays good even if the lists are
    // rebuilt while it is handled.
    const CSkillInfo used = *skill;
    SendMsg(this, kUseSkillMsg, reinterpret_cast<intptr_t>(&used));
}

void UINewSkillListWnd::OnMouseHover(int px, int py) {
    const int index = IndexAt(px, py);
    // In the list only the part up to x 96 brings up the description, though the index covers the
    // whole row.
    if (index < 0 || (!TreeView() && px > 96)) {
        ShowToolTip(nullptr);
        return;
    }
    SetHovered(index);
    const CSkillInfo* skill = SkillAtIndex(index);
    ShowToolTip(skill);
    // Without the description window, a name cut under its icon shows whole.
    if (TreeView() && Valid(skill) && GetGameState().m_options.m_bShowSkillDescript == 0) {
        const std::string whole = WholeName(*skill);
        if (TreeName(*skill) != whole) {
            int sx = px + 12, sy = py - 20;
            ToScreen(sx, sy);
            ShowModeBalloon(whole, sx, sy);
        }
    }
}

// Right-clicking a skill pins it, and right-clicking it again switches the pin off or on.
// Elsewhere the pin, the needs and the tab marks are all cleared.
void UINewSkillListWnd::OnRBtnUp(int px, int py) {
    const int index = IndexAt(px, py);
    if (index < 0) {
        plan.pinned = false;
        plan.ClearNeeds();
        ClearTabMarks();
    } else if (index == pinnedIndex) {
        plan.pinned = !plan.pinned;
    } else {
        // The pin and its index must be set before RebuildNeeds, which uses them to choose the
        // skill.
        plan.pinned = true;
        pinnedIndex = index;
        RebuildNeeds();
    }
    if (plan.pinned) pinnedIndex = index;
    redrawAll = true;
    Invalidate();
}

void UINewSkillListWnd::OnWheel(int delta) {
    if (!scrollable) return;
    // Moves three rows at most, and fewer in a short list so that one row stays in view: with 3
    // rows visible the step is 2.
    const int step = rows < 4 ? rows - 1 : 3;
    SendMsg(scrollBar, 7, delta < 0 ? step : -step);
}

// Message 6 brings button clicks, with the control's id in a. Messages 7, 9 and 10 scroll, 14
// resizes, 23 rebuilds, 34 hands over the saved layout, 60 refreshes the tabs and 161 the new
// mark. Messages not handled here go to the frame.
int UINewSkillListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    switch (msg) {
        case 6: {
            const int control = static_cast<int>(a);
            if (control == kCloseId) {
                windows.DeleteWindow(kWindowId);
            } else if (control == kMinimiseId) {
                StoreInfo();
                redrawAll = true;
                // The option is flipped before message 14 is sent, so TreeView already answers for
                // the new view when the size is chosen.
                state.m_options.m_isSimpleSkillWnd = state.m_options.m_isSimpleSkillWnd == 0 ? 1 : 0;
                SendMsg(this, 14, UIResizer::kBottom, TreeView() ? kTreeWidth : kListWidth,
                        TreeView() ? kTreeHeight : (layout ? layout->height : height));
            } else if (control == kToolTipId && sender == toolTipBox) {
                state.m_options.m_bShowSkillDescript = state.m_options.m_bShowSkillDescript == 0 ? 1 : 0;
            } else if (control == kTabSwitchId) {
                if (tabs && tabs->GetTabCount() > 0) tabs->SetCurTab((currentTab + 1) % tabs->GetTabCount());
            } else if (control >= kFirstUpId && control < kFirstUpId + kListButtons) {
                RaiseInList(control - kFirstUpId);
            } else if (control == kApplyId) {
                // Any answer but the confirming one leaves the plan open and unsent.
                if (windows.MessageBox(MsgStr(1377), 2, 1, 0, 0, kMessageBoxCaption, 280, 120) != kConfirmAnswer) return 0;
                ApplyPlan();
                windows.FocusChatEdit();
            } else if (control == kResetId) {
                SendMsg(this, 23);
            } else if (control >= kFirstLeftId && control < kFirstRightId + kCells) {
                StepUseLevel(control);
            }
            return 0;
        }
        case 7: return Scroll(static_cast<int>(a));
        case 9: return Scroll(-(rows - 1));
        case 10: return Scroll(rows - 1);
        case 14:
            ResizeFor(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case UITabControl::kMsgTab:
            SelectTab(static_cast<int>(a));
            return 0;
        case 23:
            Rebuild();
            return 0;
        case 34: {
            // The pointer is kept, not the record, so the layout must outlive its use by this
            // window. A record that does not pass the check is filled with defaults before its
            // position and height are used.
            layout = reinterpret_cast<UIWndInfo*>(a);
            if (!layout) return 0;
            if (!layout->IsValid(kLayoutKind, windows.GetScreenWidth(), windows.GetScreenHeight()))
                layout->SetDefault(kLayoutKind, windows.GetScreenWidth(), windows.GetScreenHeight());
            Move(layout->x, layout->y);
            ResizeFor(TreeView() ? kTreeWidth : kListWidth, TreeView() ? kTreeHeight : layout->height);
            return 0;
        }
        case kUseSkillMsg: {
            const auto* skill = reinterpret_cast<const CSkillInfo*>(a);
            // The game mode reads the record before this call returns.
            if (skill && skill->m_level != 0)
                tal::ui::GameModeMsg(kModeUseSkill, a, state.GetSkillValue(skill->m_id));
            return 0;
        }
        case 60:
            SetupTabs();
            Recompute();
            return 0;
        case 161:
            MarkLastTab();
            return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
