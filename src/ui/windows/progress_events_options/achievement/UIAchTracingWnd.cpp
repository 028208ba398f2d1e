/*
 * Overlays the tracked achievements and lays them out anew on each draw. OnCreate makes three
 * pairs of buttons, and OnDraw hands each pair to a tracked entry by writing the entry's id into
 * the buttons' value. A click returns through SendMsg, which either flips the entry's expanded
 * flag in the game state or opens the achievement window. The screen position lives in a layout
 * record received by message 34 and is written back by StoreInfo.
 */
#include "ui/windows/progress_events_options/achievement/UIAchTracingWnd.h"

#include "gamestate/CGameState.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"

#include <algorithm>

namespace {

// "●" and "▶" in the service's code page.
constexpr const char kBullet[] = "\xA1\xDC";
constexpr const char kOpenMark[] = "\xA2\xBA";
constexpr const char kInfoKind[] = "ACHTRACINGWNDINFO";
constexpr int kTracingFont = 12;

UITextButton* MakeButton(UIWindow& parent, const char* caption, int id) {
    auto* button = new UITextButton;
    button->Create(1, 1);
    button->SetCaption(caption, 0, 0, kTracingFont, false, false);
    button->windowId = id;
    parent.AddChild(button);
    return button;
}

// Hiding and disabling go together, so an unused button neither shows nor takes clicks.
void ShowButton(UITextButton* button, bool on) {
    button->SetShow(on ? 1 : 0);
    button->disabled = !on;
}

}  // namespace

void UIAchTracingWnd::OnCreate(int, int) {
    for (int k = 0; k < 3; ++k) {
        // All three name buttons share one windowId, as do the open buttons; the value set in
        // OnDraw tells which entry was clicked.
        nameButtons[k] = MakeButton(*this, "", kNameId);
        openButtons[k] = MakeButton(*this, kOpenMark, kOpenId);
    }
}

void UIAchTracingWnd::StoreInfo() {
    // Before message 34 has supplied a record there is nowhere to save to.
    if (!layout) return;
    layout->x = x;
    layout->y = y;
}

int UIAchTracingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (msg == 34) {
        layout = reinterpret_cast<UIWndInfo*>(a);
        if (layout) {
            // The record is validated against the current screen size before its position is used.
            layout->Validate(kInfoKind, windows.GetScreenWidth(), windows.GetScreenHeight());
            Move(layout->x, layout->y);
        }
        return 0;
    }
    if (msg != tal::ach::kMsgLink) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // In a link message a carries the button's windowId and b its value, here the achievement id.
    const int32_t id = static_cast<int32_t>(b);
    if (a == kNameId) {
        for (TrackedAchievement& entry : GetGameState().m_achievements.tracked)
            if (entry.id == id) entry.expanded = entry.expanded ? 0 : 1;
    } else if (a == kOpenId) {
        if (auto* window = dynamic_cast<UIAchievementWnd*>(windows.MakeWindow(tal::ach::kAchievementWnd)))
            window->ShowAchievement(id);
    }
    Invalidate();
    return 0;
}

void UIAchTracingWnd::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    // Every button starts hidden, so the buttons of an entry that is no longer tracked disappear
    // with the next draw.
    for (int k = 0; k < 3; ++k) {
        ShowButton(nameButtons[k], false);
        ShowButton(openButtons[k], false);
    }
    const std::vector<TrackedAchievement>& tracked = GetGameState().m_achievements.tracked;
    // The limit matches the size of the button arrays; entries past the third are not drawn.
    const int count = std::min<int>(static_cast<int>(tracked.size()), 3);
    int ty = 10;
    // Two passes put unfinished entries above completed ones: if only the first of three is
    // completed, the order is second, third, first. Each entry still uses the buttons of its own
    // index k.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < count; ++k) {
            const TrackedAchievement& entry = tracked[static_cast<size_t>(k)];
            if ((entry.completed == 1) != (pass == 1)) continue;
            UITextButton* name = nameButtons[k];
            UITextButton* open = openButtons[k];
            ShowButton(name, true);
            ShowButton(open, true);
            name->SetCaption(tal::ach::Format("%s [%s]", kBullet, entry.title.c_str()), 0, 0, kTracingFont, false, false);
            // Must come before the text below, which is placed by the button's width.
            name->FitToCaption();
            name->Move(10, ty);
            open->Move(width - 20, ty);
            name->value = entry.id;
            open->value = entry.id;
            if (!entry.expanded) {
                const std::string more = tal::ach::Format("(+%d)", static_cast<int>(entry.lines.size()));
                // Drawn first and one pixel off, this copy forms the shadow of the text that
                // follows.
                TextOut(name->width + 16, ty + 1, more.c_str(), 0, 0, kTracingFont, 0xFFFFFF, true, false);
                TextOut(name->width + 15, ty, more.c_str(), 0, 0, kTracingFont, 0, true, false);
            }
            ty += 15;
            if (entry.expanded) {
                for (const TrackedAchievementLine& line : entry.lines) {
                    TextOut(21, ty + 1, line.text.c_str(), 0, 0, kTracingFont, 0, false, false);
                    TextOut(20, ty, line.text.c_str(), 0, 0, kTracingFont, line.done ? 0x0DFF6F : 0xFFFFFF, false, false);
                    ty += 15;
                }
            }
            // A folded entry takes 20 pixels and each unfolded line adds 15, so one with two lines
            // that starts at 10 puts the next at 60.
            ty += 5;
        }
    }
}
