/*
 * Shows completion gauges and the latest two achievements, with a clickable title for each.
 * OnCreate builds the gauges and links empty; Refresh fills them from the game state and the
 * achievement table and keeps the known recent entries in a list. OnDraw then prints the gauge
 * numbers and that list, so figures change only after another Refresh. A click on a link comes
 * back through SendMsg, which asks the parent achievement window to show the entry.
 */
#include "ui/windows/progress_events_options/achievement/UIAchSummaryWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"
#include "ui/windows/progress_events_options/achievement/UICustomGageBar.h"

using tal::ach::DrawPicture;

namespace {

constexpr uint32_t kLabelColour = 0xA55239;
constexpr uint32_t kCountColour = 0x635AA5;
// Label i belongs to gauge i + 1, because gauge 0 is the wide one at the top.
constexpr int kCategoryLabels[6] = {2657, 2661, 2668, 2671, 2674, 2678};
constexpr int kRecentLabel = 2651;

UITextButton* MakeLink(UIWindow& parent, int px, int py) {
    auto* link = new UITextButton;
    link->Create(1, 1);
    link->SetCaption("", 0x997836, 0, 12, false, false);
    link->hoverColour = 0x635AA5;
    link->windowId = -1;
    link->Move(px, py);
    parent.AddChild(link);
    return link;
}

// Counts entries whose completed field is exactly 1. It passes -1 as the second argument, as
// Refresh does to CountIds, so that a gauge's current and maximum cover the same selection.
int CompletedCount(int main) {
    const CGameState& state = GetGameState();
    return CAchievementMgr::Get().CountCompleted(
        main, -1, [&](int32_t id) { return state.GetAchievementState(id).completed == 1; });
}

}  // namespace

void UIAchSummaryWnd::OnCreate(int, int) {
    for (int k = 0; k < gaugeCount; ++k) {
        auto* gauge = new UICustomGageBar;
        if (k == 0) {
            gauge->Setup(558, 10, 0, 100);
            gauge->Move(43, 49);
        } else {
            gauge->Setup(254, 10, 0, 100);
            // Odd gauges go left and even ones right, in rows 50 pixels apart: gauge 4 lands at
            // 347, 173. OnDraw places labels and counts on the same grid, so move both together.
            gauge->Move(k % 2 == 1 ? 43 : 347, 123 + ((k - 1) / 2) * 50);
        }
        gauge->barColour = 0xC78A71;
        gauge->backgroundColour = 0xFFFFFF;
        gauge->outerFrameColour = 0xFFFFFF;
        gauge->innerFrameColour = 0xDAA896;
        AddChild(gauge);
        gauges.push_back(gauge);
    }
    newestLink = MakeLink(*this, 62, 325);
    olderLink = MakeLink(*this, 378, 325);
}

void UIAchSummaryWnd::Refresh() {
    recent.clear();
    int32_t older = 0, newest = 0;
    GetGameState().GetTopTwoAchievements(older, newest);
    const CAchievementMgr& table = CAchievementMgr::Get();
    // The order matters: recent is filled older first, and OnDraw walks it backwards to put the
    // newest on the left, under newestLink.
    const std::pair<int32_t, UITextButton*> entries[] = {{older, olderLink}, {newest, newestLink}};
    for (const auto& [id, link] : entries) {
        AchieveInfo info;
        // An id of 0 stands for no entry. Such an id, or one the table lacks, adds nothing to
        // recent and leaves its link with an empty caption.
        const bool known = id != 0 && table.GetAchieveInfo(info, id);
        if (known) recent.emplace_back(id, info);
        if (!link) continue;
        link->SetCaption(known ? info.firstText : std::string(), 0x997836, 0, 12, false, false);
        link->hoverColour = 0x635AA5;
        link->windowId = known ? id : 0;
    }
    for (int k = 0; k < static_cast<int>(gauges.size()); ++k) {
        gauges[static_cast<size_t>(k)]->current = CompletedCount(k);
        gauges[static_cast<size_t>(k)]->maximum = table.CountIds(k, -1);
        gauges[static_cast<size_t>(k)]->Invalidate();
    }
    Invalidate();
}

void UIAchSummaryWnd::SetShow(int flag) {
    // Both links are then given a pointer position outside themselves, so that neither treats the
    // pointer as still over it when the window is shown or hidden.
    shown = flag;
    if (newestLink) newestLink->OnMouseMove(-1, -1);
    if (olderLink) olderLink->OnMouseMove(-1, -1);
}

int UIAchSummaryWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // Refresh stored the achievement id as the link's windowId, which arrives here as a; -1 is the
    // value links carry before the first Refresh.
    if (msg == tal::ach::kMsgLink && a != -1)
        if (auto* window = dynamic_cast<UIAchievementWnd*>(parent)) window->ShowAchievement(static_cast<int32_t>(a));
    Invalidate();
    return 0;
}

void UIAchSummaryWnd::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    DrawPicture(*this, 0, 0, "bg_summary.bmp", false);
    const std::string overview = MsgStr(tal::ach::kOverviewTitleMsg);
    TextOut(82, 27, overview.c_str(), 0, 0, 12, kLabelColour, true, false);
    // Gives "current/maximum" for gauge k, or an empty string while that gauge does not exist, so
    // drawing before OnCreate stays in bounds.
    auto pair = [this](size_t k) {
        return gauges.size() > k ? tal::ach::Format("%d/%d", gauges[k]->current, gauges[k]->maximum) : std::string();
    };
    DrawTextRight(600, 28, pair(0).c_str(), 0, 0, 11, kCountColour, false);
    for (int i = 0; i < 6; ++i) {
        const int c = i % 2, r = i / 2;
        const std::string label = MsgStr(kCategoryLabels[i]);
        TextOut(82 + 302 * c, 107 + 50 * r, label.c_str(), 0, 0, 12, kLabelColour, true, false);
        DrawTextRight(296 + 304 * c, 108 + 50 * r, pair(static_cast<size_t>(i) + 1).c_str(), 0, 0, 11, kCountColour,
                      false);
    }
    const std::string recentLabel = MsgStr(kRecentLabel);
    TextOut(9, 292, recentLabel.c_str(), 0, 0, 12, 0x9C6B5A, true, false);

    const CAchievementMgr& table = CAchievementMgr::Get();
    int bx = 260;
    // The newest entry uses 260 and the older one 576. The 316 pixels between them match the
    // distance between the links at 62 and 378.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it, bx = 576) {
        const int32_t id = it->first;
        DrawPicture(*this, bx - 242, 314, tal::ach::IconFile(table.GetUIText(id)), true);
        DrawPicture(*this, bx, 316, "badge_complete.bmp", true);
        TextOut(bx + 23, 325, tal::ach::Format("%d", table.GetScore(id)).c_str(), 0, 0, 12, kLabelColour, true,
                false);
        const std::string summary = table.GetSecondText(id);
        TextOut(bx - 241, 365, summary.c_str(), 0, 0, 12, 0xC9977D, false, false);
        const AchieveState state = GetGameState().GetAchievementState(id);
        // The box appears only while a reward exists and its flag is still 0.
        if (table.HasReward(id) && state.rewardFlag == 0)
            DrawPicture(*this, bx + 12, 360, "list_rewardbox_not_receive.bmp", true);
        // Widths pad with spaces, not zeros, so month 3 prints as " 3".
        const std::string date = tal::ach::Format("%4d.%2d.%2d", state.year, state.month, state.day);
        DrawTextOutlined(bx - 3, 366, date.c_str(), 0, kCountColour, 0xFFFFFF, 0, 10, false, false);
    }
}
