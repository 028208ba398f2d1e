/*
 * Draws the strip above the list: level progress, score, the current category's title and
 * progress, and two radio buttons that choose the filter. Outside code pushes values in through
 * the setters, which keep a copy for the text in OnDraw and pass the same numbers to the gauges.
 * SetTitle switches between overview and category look. A radio click arrives in SendMsg, which
 * updates filter and then notifies the parent.
 */
#include "ui/windows/progress_events_options/achievement/UIAchUpperWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UICustomGageBar.h"

using tal::ach::DrawPicture;

namespace {
constexpr uint32_t kBrown = 0x582708;
}

void UIAchUpperWnd::OnCreate(int, int) {
    levelGauge = new UICustomGageBar;
    levelGauge->Setup(84, 10, 0, 100);
    levelGauge->Move(47, 24);
    levelGauge->label = MsgStr(3105);
    AddChild(levelGauge);
    categoryGauge = new UICustomGageBar;
    categoryGauge->Setup(124, 8, 0, 100);
    categoryGauge->Move(613, 29);
    AddChild(categoryGauge);
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn;
        radio->Create(12, 12);
        // The buttons sit at y 10 and 25, in line with the captions that OnDraw prints at 11 and
        // 26.
        radio->Move(150, 10 + 15 * i);
        radio->value = i;
        AddChild(radio);
        // Shows the filter's present value, so the buttons agree with it from the start.
        radio->SendMsg(this, UIRadioBtn::kMsgSetState, i == filter ? 1 : 0);
        filterButtons[i] = radio;
    }
}

void UIAchUpperWnd::SetTabProgress(int newCompleted, int newTotal) {
    // Stored even while the gauge is missing, because OnDraw prints these numbers itself.
    completed = newCompleted;
    total = newTotal;
    if (!categoryGauge) return;
    categoryGauge->current = newCompleted;
    categoryGauge->maximum = newTotal;
    categoryGauge->Invalidate();
}

void UIAchUpperWnd::SetLevelProgress(int newExperience, int newNeeded) {
    experience = newExperience;
    experienceNeeded = newNeeded;
    if (!levelGauge) return;
    levelGauge->current = newExperience;
    levelGauge->maximum = newNeeded;
    levelGauge->Invalidate();
}

// The overview has no single category, so the filter buttons and the category gauge are hidden
// there; OnDraw leaves out their captions, the title and the count by the same flag.
void UIAchUpperWnd::SetTitle(const std::string& text, bool isOverview) {
    title = text;
    overview = isOverview;
    for (UIRadioBtn* radio : filterButtons)
        if (radio) radio->SetShow(overview ? 0 : 1);
    if (categoryGauge) categoryGauge->SetShow(overview ? 0 : 1);
    Invalidate();
}

int UIAchUpperWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // Only notices with the radio buttons' default id change the filter; other messages just cause
    // a redraw.
    if (msg == tal::ach::kMsgNotify && a == UIRadioBtn::kDefaultId) {
        for (int i = 0; i < 2; ++i) {
            UIRadioBtn* radio = filterButtons[i];
            if (!radio) continue;
            radio->Invalidate();
            if (radio == sender) {
                radio->SendMsg(this, UIRadioBtn::kMsgSetState, 1);
                // Must be set before the parent is told, so that its handler can read the new
                // filter. When the first button is clicked, the parent hears of it before the
                // second is switched off, so a handler should rely on filter and not on the button
                // states.
                filter = i;
                if (parent) parent->SendMsg(this, tal::ach::kMsgSelectTab, -1, -1);
            } else {
                radio->SendMsg(this, UIRadioBtn::kMsgSetState, 0);
            }
        }
    }
    Invalidate();
    return 0;
}

void UIAchUpperWnd::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    const AchieveTotals& totals = GetGameState().m_achievements.totals;
    DrawPicture(*this, 0, 0, "bg_upper.bmp", false);
    if (!overview) {
        DrawPicture(*this, 575, 3, "upper_trophy.bmp", true);
        TextOut(169, 11, MsgStr(3106).c_str(), 0, 0, 12, 0, false, false);
        TextOut(169, 26, MsgStr(3107).c_str(), 0, 0, 12, 0, false, false);
        TextOut(614, 15, title.c_str(), 0, 0, 11, kBrown, false, false);
        DrawTextRight(737, 15, tal::ach::Format("(%d/%d)", completed, total).c_str(), 0, 0, 11, kBrown, false);
    }
    // Printed in both looks, unlike the category texts above.
    DrawTextRight(130, 13, tal::ach::Format("%d/%d", experience, experienceNeeded).c_str(), 0, 0, 11, 0, false);
    const unsigned score = totals.a;
    const unsigned level = totals.b;
    DrawTextCentered(353, 6, tal::ach::Format("%u", score).c_str(), 46, 0, 12, kBrown, true);
    DrawTextCentered(16, 19, tal::ach::Format("%u", level).c_str(), 15, 0, 12, 0x044C58, true);
}
