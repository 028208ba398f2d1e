/*
 * Builds the achievement window and keeps its parts in step. SelectTab is the centre: it shows
 * either the summary or the list and detail pair, refills tabAchievements for the category, hands
 * that map to the list and ends in a refresh. Selecting a row comes back through SendMsg, which
 * gives the view a pointer into the same map. That pointer is valid only until the map is
 * refilled, so a change to the order in SelectTab needs care.
 */
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UIAchListWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchSummaryWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchTab.h"
#include "ui/windows/progress_events_options/achievement/UIAchUpperWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchViewWnd.h"

namespace {

// A sub of -1 names the main category itself; message is the id given to MsgStr. So {2, 3, 2665}
// labels the fourth entry under category 2.
struct TabLabel {
    int main;
    int sub;
    int message;
};

constexpr TabLabel kTabLabels[] = {
    {0, -1, 2656}, {1, -1, 2657}, {1, 0, 2658}, {1, 1, 2659}, {1, 2, 2660}, {2, -1, 2661}, {2, 0, 2662},
    {2, 1, 2663},  {2, 2, 2664},  {2, 3, 2665}, {2, 4, 2666}, {2, 5, 2667}, {3, -1, 2668}, {3, 0, 2669},
    {3, 1, 2670},  {4, -1, 2671}, {4, 0, 2672}, {4, 1, 2673}, {5, -1, 2674}, {5, 0, 2675}, {5, 1, 2676},
    {5, 2, 2677},  {6, -1, 2678}};

constexpr int kTitleMsg = 2646;

}  // namespace

void UIAchievementWnd::OnCreate(int, int) {
    MakeCloseButton(nullptr);

    // The children tile the window: the header ends at 17 + 46 = 63, where the row below starts.
    // The list runs from 102 to 422 and the view from there to 750, the same right edge as the
    // summary (102 + 648), which takes the place of both.
    header = new UIAchUpperWnd;
    header->Create(width, 46);
    header->Move(0, 17);
    AddChild(header);

    tabs = new UIAchTab;
    tabs->Setup(102, 40, 26, 0x9C1810, 0x9C6B5A, 0x9B6A59, 0x9B6A59);
    tabs->Move(0, 63);
    AddChild(tabs);
    for (const TabLabel& label : kTabLabels) tabs->SetTabName(MsgStr(label.message), label.main, label.sub);

    list = new UIAchListWnd;
    list->CreateRows(320, 405, 5);
    list->Move(102, 63);
    AddChild(list);

    view = new UIAchViewWnd;
    view->Create(328, 405);
    view->Move(422, 63);
    AddChild(view);

    summary = new UIAchSummaryWnd;
    summary->Create(648, 404);
    summary->Move(102, 63);
    AddChild(summary);

    // Comes last because it reaches into all the children and reads the tab labels set above. The
    // members start at 0 and -1, so a new window opens on the overview.
    SelectTab(selectedMain, selectedSub);
}

void UIAchievementWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(false, MsgStr(kTitleMsg).c_str(), width);
}

void UIAchievementWnd::SelectTab(int main, int sub) {
    const bool overview = main == 0;
    if (view) view->SetShow(overview ? 0 : 1);
    if (list) list->SetShow(overview ? 0 : 1);
    if (summary) summary->SetShow(overview ? 1 : 0);
    // Stored before the refresh at the end, which counts completed entries for the selected pair.
    selectedMain = main;
    selectedSub = sub;
    if (tabs) {
        tabs->selectedMain = main;
        tabs->selectedSub = sub;
        tabs->UpdateScroll();
        tabs->Invalidate();
    }
    if (header)
        header->SetTitle(overview ? MsgStr(tal::ach::kOverviewTitleMsg) : (tabs ? tabs->GetLabel(main, sub) : ""),
                         overview);
    // The list receives the address of the member map, not a map of its own making, so
    // tabAchievements has to hold the new category before Rebuild runs.
    if (CAchievementMgr::Get().CollectRecords(tabAchievements, main, sub)) {
        if (list) list->Rebuild(&tabAchievements, header ? header->filter : 0);
    } else if (view) {
        // The map was refilled under the view's record: let go of it.
        view->SetAchievement(-1, nullptr);
    }
    SendMsg(this, tal::ach::kMsgRefresh);
}

// An id that no tab holds leaves the window as it is. The tab is switched first, since the list
// must hold that category's rows before SelectId can look for the id.
void UIAchievementWnd::ShowAchievement(int32_t id) {
    int32_t main = 0, sub = -1;
    if (!CAchievementMgr::Get().FindTab(id, main, sub)) return;
    SelectTab(main, sub);
    if (list) list->SelectId(id);
}

void UIAchievementWnd::Refresh() {
    if (view) view->Refresh();
    if (summary) summary->Refresh();
    if (header) {
        const CGameState& state = GetGameState();
        const CAchievementMgr& table = CAchievementMgr::Get();
        // The counts cover the selected category, and the callback supplies each id's completion
        // from the game state, so the table needs no knowledge of the player.
        header->SetTabProgress(
            table.CountCompleted(selectedMain, selectedSub,
                                 [&](int32_t id) { return state.GetAchievementState(id).completed == 1; }),
            table.CountIds(selectedMain, selectedSub));
        const AchieveTotals& totals = state.m_achievements.totals;
        // c: experience toward the next level, d: what that level needs.
        header->SetLevelProgress(static_cast<int>(totals.c), static_cast<int>(totals.d));
    }
    Invalidate();
}

int UIAchievementWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case tal::ach::kMsgNotify:
            if (a == kCloseId) {
                // This asks for the deletion of this very window, so return at once and touch no
                // member afterwards.
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                return 0;
            }
            break;
        case tal::ach::kMsgSelectTab:
            // The pair -1, -1 means "the current tab again" and rebuilds it in place.
            if (a == -1 && b == -1)
                SelectTab(selectedMain, selectedSub);
            else
                SelectTab(static_cast<int>(a), static_cast<int>(b));
            return 0;
        case tal::ach::kMsgRefresh:
            Refresh();
            return 0;
        case tal::ach::kMsgSelected: {
            // The id is looked up in the current category only; one that is not there empties the
            // view. The address of a map element stays valid until that element is removed.
            auto it = tabAchievements.find(static_cast<int32_t>(a));
            if (view) {
                if (it != tabAchievements.end())
                    view->SetAchievement(it->first, &it->second);
                else
                    view->SetAchievement(-1, nullptr);
            }
            return 0;
        }
        default:
            break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
