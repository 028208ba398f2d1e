/*
 * Shows one tab's achievements as rows of equal height, with a scroll bar and a pin button on each
 * row. CreateRows comes first; Rebuild then orders the ids, selects the first and tells the
 * parent. Drawing, clicks and pins all find their achievement at firstRow plus the row on the
 * screen. Scroll messages change firstRow, and UpdateScroll brings it back into range and adjusts
 * bar and pins. The list keeps a pointer to the tab's map, which must therefore live until the
 * next Rebuild.
 */
#include "ui/windows/progress_events_options/achievement/UIAchListWnd.h"

#include "gamestate/CGameState.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/AchievementOrder.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UIAchScrollBar.h"

#include <algorithm>

using tal::ach::DrawPicture;

namespace {
constexpr int kPinSize = 30;
constexpr uint32_t kTextColour = 0xA55239;
constexpr uint32_t kDateColour = 0x635AA5;
}  // namespace

void UIAchListWnd::CreateRows(int w, int h, int rowCount) {
    // At least one row, so the division below cannot be by zero.
    rows = std::max(rowCount, 1);
    rowHeight = h / rows;
    scrollBar = new UIAchScrollBar;
    scrollBar->Create(w - scrollBarWidth, 0, 1, h);
    AddChild(scrollBar);
    for (int r = 0; r < rows; ++r) {
        auto* pin = new UINoneVisibleButton;
        pin->Create(kPinSize, kPinSize);
        pin->Move(5, r * rowHeight + 5);
        // The row number serves as the button's id, and SendMsg adds it to firstRow to find the
        // achievement.
        pin->windowId = r;
        AddChild(pin);
        pinButtons.push_back(pin);
    }
    OnCreate(w, h);
    Resize(w, h);
}

// Gives -1 for an index outside the list, which callers treat as no achievement.
int32_t UIAchListWnd::IdAt(int index) const {
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(index)] : -1;
}

// A null map empties the list; the parent is then told -1 as the selected id.
void UIAchListWnd::Rebuild(const std::map<int32_t, AchieveInfo>* map, int filter) {
    ids.clear();
    if (map) {
        std::vector<int32_t> keys;
        // A std::map runs in key order, which gives OrderAchievements the ascending ids it
        // expects.
        for (const auto& entry : *map) keys.push_back(entry.first);
        const CGameState& state = GetGameState();
        ids = tal::ach::OrderAchievements(
            keys, filter,
            {[&](int32_t id) { return state.GetAchievementState(id); },
             [](int32_t id) { return CAchievementMgr::Get().HasReward(id); }});
    }
    tabAchievements = map;
    selected = 0;
    firstRow = 0;
    UpdateScroll();
    if (parent) parent->SendMsg(this, tal::ach::kMsgSelected, IdAt(0));
    Invalidate();
}

// Overflow is the highest allowed firstRow: ten ids in four rows give 6. If everything fits, the
// list goes back to the top.
void UIAchListWnd::UpdateScroll() {
    const int count = static_cast<int>(ids.size());
    const int overflow = count - rows;
    scrolls = overflow > 0;
    if (scrollBar) {
        if (overflow <= 0) {
            firstRow = 0;
            scrollBar->SetRange(0, rows, count);
        } else {
            scrollBar->SetRange(overflow, rows, count);
            firstRow = std::clamp(firstRow, 0, overflow);
            scrollBar->SetPos(firstRow);
        }
        scrollBar->Invalidate();
    }
    // Pins of rows past the last achievement are disabled.
    for (size_t r = 0; r < pinButtons.size(); ++r) {
        pinButtons[r]->SetEnabled(firstRow + static_cast<int>(r) < count);
        pinButtons[r]->Invalidate();
    }
}

void UIAchListWnd::SelectIndex(int index) {
    selected = index;
    if (parent) parent->SendMsg(this, tal::ach::kMsgSelected, IdAt(index));
    Invalidate();
}

// Scrolls so that the id is in view, then selects it. With ten ids in four rows, index 8 gives a
// firstRow of 6 and shows up in the third row. An id not in the list yields the index past the
// end, and the parent is told -1.
void UIAchListWnd::SelectId(int32_t id) {
    const int count = static_cast<int>(ids.size());
    const int index = static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    firstRow = index < rows ? 0 : std::min(count - rows, index);
    if (scrollBar) scrollBar->SetPos(firstRow);
    SelectIndex(index);
}

// Returns the row on the screen, not the list index; the caller adds firstRow. The scroll bar
// strip and rows without an achievement give -1.
int UIAchListWnd::GetRowAt(int px, int py) const {
    if (px < 0 || px > width - scrollBarWidth || py < 0 || rowHeight <= 0) return -1;
    const int row = py / rowHeight;
    return firstRow + row < static_cast<int>(ids.size()) ? row : -1;
}

void UIAchListWnd::OnLBtnDown(int px, int py) {
    const int row = GetRowAt(px, py);
    if (row < 0) return;
    SelectIndex(firstRow + row);
    UIWindowMgr::GetInstance().SetCapture(this);
}

void UIAchListWnd::OnLBtnUp(int, int) { UIWindowMgr::GetInstance().ReleaseCapture(); }

// A negative delta moves three rows down the list, any other three rows up.
void UIAchListWnd::OnWheel(int delta) {
    if (scrolls) SendMsg(this, 7, delta < 0 ? 3 : -3);
}

// Pin clicks are handled at once; messages 7, 9 and 10 propose a new firstRow for UpdateScroll to
// limit. The result is the distance really moved: from 5 with a limit of 6, a request for 3
// returns 1.
int UIAchListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    int next = firstRow;
    switch (msg) {
        case tal::ach::kMsgNotify: {
            const int32_t id = IdAt(firstRow + static_cast<int>(a));
            if (id != -1 && GetGameState().ToggleTrackedAchievement(id))
                if (UIWindow* tracing = UIWindowMgr::GetInstance().MakeWindow(tal::ach::kTracingWnd))
                    tracing->Invalidate();
            Invalidate();
            return 0;
        }
        case 7: next = firstRow + static_cast<int>(a); break;
        // A page is one row less than the window shows, so one row stays in view as a guide.
        case 9: next = firstRow - (rows - 1); break;
        case 10: next = firstRow + (rows - 1); break;
        default:
            (void)sender, (void)b, (void)c, (void)d;
            Invalidate();
            return 0;
    }
    const int old = firstRow;
    firstRow = next;
    UpdateScroll();
    if (firstRow != old) Invalidate();
    return firstRow - old;
}

void UIAchListWnd::DrawRow(int r, int32_t id, const AchieveInfo& info) {
    const int ry = r * rowHeight;
    const AchieveState state = GetGameState().GetAchievementState(id);
    const bool done = state.completed == 1;
    const bool isSelected = firstRow + r == selected;
    DrawPicture(*this, 0, ry,
                isSelected ? (done ? "list_complete_press.bmp" : "list_press.bmp")
                           : (done ? "list_complete_out.bmp" : "list_out.bmp"),
                false);
    DrawPicture(*this, 8, ry + 3, tal::ach::IconFile(info.uiText), true);
    if (GetGameState().IsTrackedAchievement(id)) DrawPicture(*this, 8, ry + 3, "list_pin.bmp", true);
    TextOut(53, ry + 14, info.firstText.c_str(), 0, 0, 12, kTextColour, true, false);
    DrawTextCentered(258, ry + 14, tal::ach::Format("%3d", info.score).c_str(), 40, 0, 12, kTextColour, true);
    TextOut(10, ry + 54, info.secondText.c_str(), 0, 0, 12, kTextColour, false, false);
    if (done) DrawPicture(*this, 250, ry + 5, "badge_complete.bmp", true);
    // An unclaimed reward shows its box on open achievements too, with another picture once
    // completed.
    if (CAchievementMgr::Get().HasReward(id) && state.rewardFlag == 0)
        DrawPicture(*this, 263, ry + 49, done ? "list_rewardbox_not_receive.bmp" : "list_rewardbox_default.bmp", true);
    if (done) {
        const std::string date = tal::ach::Format("%4d.%2d.%2d", state.year, state.month, state.day);
        const int w = GetTextWidth(date.c_str(), 0, 0, 10, false, false);
        // Half the text width is taken off so that the date is centred on x = 276.
        DrawTextOutlined(276 - w / 2, ry + 55, date.c_str(), 0, kDateColour, 0xFFFFFF, 0, 10, false, false);
    }
}

void UIAchListWnd::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    DrawPicture(*this, 0, 0, "bg_list.bmp", false);
    // Until Rebuild has supplied a map, only the background is drawn.
    if (!tabAchievements) return;
    for (int r = 0; r < rows; ++r) {
        const int32_t id = IdAt(firstRow + r);
        if (id == -1) continue;
        auto it = tabAchievements->find(id);
        if (it != tabAchievements->end()) DrawRow(r, id, it->second);
    }
}
