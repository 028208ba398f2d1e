/*
 * Lays out, draws and hit-tests a two-level tab tree in which only the selected main tab is
 * unfolded. Setup comes first, then SetTabName for each label; Select records a choice and reports
 * it to the parent. TabAt and DrawMainTab each work out the same geometry from selectedMain,
 * firstSubRow and Shown, so a layout change must be made in both. Wheel and scroll messages meet
 * in SendMsg, where UpdateScroll limits the position.
 */
#include "ui/windows/progress_events_options/achievement/UIAchTab.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UIAchScrollBar.h"

#include <algorithm>

using tal::ach::DrawPicture;

// A colour of 0 keeps the current one, so black cannot be chosen here. The sizes must be set
// before ClearTabs, which resizes the window from them. Call it once per window, as each call adds
// a new scroll bar child.
void UIAchTab::Setup(int newWidth, int newMainHeight, int newSubHeight, uint32_t selMain, uint32_t mainCol,
                     uint32_t selSub, uint32_t subCol) {
    OnCreate(0, 0);
    tabWidth = newWidth;
    mainHeight = newMainHeight;
    subHeight = newSubHeight;
    if (selMain) selectedMainColour = selMain;
    if (mainCol) mainColour = mainCol;
    if (selSub) selectedSubColour = selSub;
    if (subCol) subColour = subCol;
    ClearTabs();
    scrollBar = new UIAchScrollBar;
    scrollBar->Create(scrollBarX, 0, 1, visibleSubRows * subHeight);
    AddChild(scrollBar);
}

// A sub of -1 names the main tab itself. Indexing creates a missing main tab, so sub tabs may be
// named first. Every call puts the selection back on main tab 0 without telling the parent.
void UIAchTab::SetTabName(const std::string& label, int main, int sub) {
    if (sub == -1)
        labels[main].label = label;
    else
        labels[main].subs[sub] = label;
    selectedMain = 0;
    selectedSub = -1;
    UpdateHeight();
}

void UIAchTab::ClearTabs() {
    labels.clear();
    selectedMain = 0;
    selectedSub = -1;
    UpdateHeight();
}

void UIAchTab::UpdateHeight() {
    int subs = 0;
    // Counts the sub tabs of all main tabs, not just the open one, so the window need not be
    // resized when the selection changes: 7 main tabs and 12 subs at the default sizes give 280 +
    // 312 + 1 = 593.
    for (const auto& [main, tab] : labels) subs += static_cast<int>(tab.subs.size());
    Resize(tabWidth, static_cast<int>(labels.size()) * mainHeight + subs * subHeight + 1);
    Invalidate();
}

std::string UIAchTab::GetLabel(int main, int sub) const {
    // A plain lookup rather than indexing, since indexing would add an empty tab for an unknown id
    // and so alter the layout.
    auto it = labels.find(main);
    if (it == labels.end()) return {};
    if (sub == -1) return it->second.label;
    auto s = it->second.subs.find(sub);
    return s == it->second.subs.end() ? std::string() : tal::ach::Format("%s", s->second.c_str());
}

int UIAchTab::SubCount(int main) const {
    auto it = labels.find(main);
    return it == labels.end() ? 0 : static_cast<int>(it->second.subs.size());
}

int UIAchTab::Shown() const { return std::min(SubCount(selectedMain), visibleSubRows); }

void UIAchTab::Select(int main, int sub) {
    // Stored before the message goes out, so a parent that reads the tree while handling it finds
    // the new selection.
    selectedMain = main;
    selectedSub = sub;
    if (parent) {
        parent->SendMsg(this, tal::ach::kMsgSelectTab, main, sub);
        parent->Invalidate();
    }
    UpdateScroll();
    Invalidate();
}

// Maps a point to a tab. With main tab 1 selected, three subs shown and default sizes, the subs
// start at 80: y 110 is row 1, which with firstSubRow 2 gives sub 3. Row positions serve directly
// as ids, so main and sub ids must run from 0 without gaps.
UIAchTab::Hit UIAchTab::TabAt(int px, int py) const {
    Hit out;
    if (px < 0 || px > tabWidth || py < 0) return out;
    const int top = (selectedMain + 1) * mainHeight;
    const int shown = Shown();
    if (py > top && py < top + shown * subHeight) {
        out.hit = true;
        out.main = selectedMain;
        out.sub = (py - top) / subHeight + firstSubRow;
        return out;
    }
    // Below the open sub tabs, their height is taken out first: y 170 becomes 92, which is main
    // tab 2.
    if (py >= top) py -= shown * subHeight;
    const int main = py / mainHeight;
    if (!labels.count(main)) return out;
    out.hit = true;
    out.main = main;
    out.sub = -1;
    return out;
}

void UIAchTab::UpdateScroll() {
    const int count = SubCount(selectedMain);
    // Rows beyond the visible ones are also the highest first row: 5 subs with 3 visible allow 0
    // to 2.
    const int overflow = count - visibleSubRows;
    subRowsScroll = overflow > 0;
    if (!scrollBar) return;
    if (overflow <= 0) {
        firstSubRow = 0;
        scrollBar->SetRange(0, visibleSubRows, count);
    } else {
        scrollBar->SetRange(overflow, visibleSubRows, count);
        firstSubRow = std::clamp(firstSubRow, 0, overflow);
        scrollBar->SetPos(firstSubRow);
    }
    // The bar follows the selection and starts right under the open main tab.
    scrollBar->Move(0, (selectedMain + 1) * mainHeight);
    scrollBar->Invalidate();
}

void UIAchTab::DrawMainTab(int main) {
    const MainTab& tab = labels[main];
    const int shown = Shown();
    const int textHeight = GetTextHeight(tab.label.c_str(), 0, 0, fontHeight, true, false);
    int top = main * mainHeight;
    int textY = top + (mainHeight - textHeight) / 2;
    // Main tabs after the selected one slide down by the height of the open rows: with tab 0 open
    // and three subs, tab 2 is drawn at 80 + 78 = 158.
    if (main > selectedMain) {
        top += shown * subHeight;
        textY += shown * subHeight;
    }
    if (main != selectedMain) {
        DrawPicture(*this, 0, top, main == hoveredMain ? "tab_over.bmp" : "tab_out.bmp", false);
        TextOut(11, textY, tab.label.c_str(), 0, 0, fontHeight, mainColour, true, false);
        return;
    }
    DrawPicture(*this, 0, top, "tab_press.bmp", false);
    TextOut(11, textY, tab.label.c_str(), 0, 0, fontHeight, selectedMainColour, true, false);
    int skipped = 0, n = 0;
    for (const auto& [sub, label] : tab.subs) {
        // Passes over the rows scrolled off the top; n then counts drawn rows and sets their
        // position.
        if (skipped++ < firstSubRow) continue;
        if (n >= visibleSubRows) break;
        const int t = (main + 1) * mainHeight + n * subHeight;
        const int th = GetTextHeight(label.c_str(), 0, 0, fontHeight, false, false);
        uint32_t colour = subColour;
        if (sub == selectedSub) {
            DrawPicture(*this, 0, t, "tab_sub_press.bmp", false);
            DrawPicture(*this, 12, t + 7, "tab_subarrow.bmp", true);
            colour = selectedSubColour;
        } else {
            DrawPicture(*this, 0, t, sub == hoveredSub && main == hoveredMain ? "tab_sub_over.bmp" : "tab_sub_out.bmp",
                        false);
        }
        TextOut(26, t + (subHeight - th) / 2, label.c_str(), 0, 0, fontHeight, colour, false, false);
        ++n;
    }
}

void UIAchTab::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    DrawPicture(*this, 0, 0, "bg_tab.bmp", false);
    for (const auto& entry : labels) DrawMainTab(entry.first);
}

void UIAchTab::OnLBtnDown(int px, int py) {
    const Hit hit = TabAt(px, py);
    if (!hit.hit) return;
    Select(hit.main, hit.sub);
    UIWindowMgr::GetInstance().SetCapture(this);
}

void UIAchTab::OnLBtnUp(int, int) { UIWindowMgr::GetInstance().ReleaseCapture(); }

void UIAchTab::OnMouseMove(int px, int py) {
    const Hit hit = TabAt(px, py);
    hoveredMain = hit.hit ? hit.main : 0;
    // Over a main tab the hit's sub is -1, so no sub row lights up with it.
    hoveredSub = hit.hit ? hit.sub : 0;
    Invalidate();
}

void UIAchTab::OnWheel(int delta) {
    if (subRowsScroll) SendMsg(this, 7, delta < 0 ? 1 : -1);
}

// Message 7 moves by a rows, 9 and 10 by a page less one row so that one stays in view. The result
// is the distance really moved: from row 1 with a limit of 2, message 10 asks for 3, stops at 2
// and returns 1.
int UIAchTab::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    int next = firstSubRow;
    switch (msg) {
        case 7: next = firstSubRow + static_cast<int>(a); break;
        case 9: next = firstSubRow - (visibleSubRows - 1); break;
        case 10: next = firstSubRow + (visibleSubRows - 1); break;
        default: return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    const int old = firstSubRow;
    firstSubRow = next;
    UpdateScroll();  // clamps
    if (firstSubRow != old) Invalidate();
    return firstSubRow - old;
}
