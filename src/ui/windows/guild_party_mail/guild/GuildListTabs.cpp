// The two list tabs of the guild window: banished members and the total table.
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/UIGuildBanishedMemberWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildTotalInfoWnd.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr const char* kListNamelessTag = "<NAMELESS>";

// Makes an empty text 15 pixels high and hands it to the parent as a child; the tabs keep the
// pointer to fill and move it while drawing.
UIStaticText* ListText(UIWindow& parent, int w, int tx, int ty) {
    auto* text = new UIStaticText;
    text->Create(w, 15);
    text->Move(tx, ty);
    parent.AddChild(text);
    return text;
}

UIScrollBar* ListScrollBar(UIWindow& parent, int w, int h) {
    auto* bar = new UIScrollBar;
    bar->Create(w - 15, 63, 1, h - 87);
    parent.AddChild(bar);
    return bar;
}

std::string ListShownName(const std::string& name) {
    // Everything from the tag on is hidden: "Ann<NAMELESS>7" shows as "Ann", and a name that
    // begins with the tag shows as nothing.
    const size_t cut = name.find(kListNamelessTag);
    return cut == std::string::npos ? name : name.substr(0, cut);
}

// Message 7 carries a signed row count. Message 9 goes up and 10 goes down by a page less one row,
// so a page of 11 moves 10 and one row stays in view.
int ListScrollMessage(int msg, intptr_t a, int page) {
    if (msg == 7) return static_cast<int>(a);
    return msg == 9 ? -(page - 1) : page - 1;
}

// The close button, the scroll messages and the refresh both list tabs take
// alike; nothing for the messages the tab leaves to the frame.
std::optional<int> ListTabMessage(UIGuildWnd& tab, tal::ui::GuildGridScroll& scroll, UIScrollBar* bar, int records,
                                  int msg, intptr_t a) {
    switch (msg) {
    case 6:
        // Presses of other buttons go back to the frame unanswered.
        if (a != UIFrameWnd::kCloseId) return std::nullopt;
        // The window is deleted by its id, and the function returns at once without touching the
        // tab again.
        UIWindowMgr::GetInstance().DeleteWindow(UIGuildWnd::kGuildWindow);
        return 0;
    case 7:
    case 9:
    case 10: {
        // change is what remains after clamping, so at either end of the list it is 0 and no
        // redraw is asked for.
        const int change = scroll.ScrollBy(ListScrollMessage(msg, a, scroll.page), records, bar);
        if (change) tab.Invalidate();
        return change;
    }
    case UIGuildWnd::kMsgRefresh:
        tab.InvalidateTree();
        // The record count may have changed, so the bar and the first row are fitted to it again.
        scroll.Update(records, bar);
        return 0;
    default: return std::nullopt;
    }
}

}  // namespace

// ---- Banished members --------------------------------------------------------------------------

void UIGuildBanishedMemberWnd::OnCreate(int w, int h) {
    CreateFrame();
    AskGeneralPageIfUnknown();
    AskPage(4);
    scroll = {};
    // The page size has to be set after the reset and before Update, which works out the scroll
    // range from it.
    scroll.page = kRows;
    scrollBar = ListScrollBar(*this, w, h);
    for (int i = 0; i < kRows; ++i) {
        // The texts are made once, one pair for each visible row; OnDraw reuses them for whichever
        // records are scrolled into view.
        nameTexts[static_cast<size_t>(i)] = ListText(*this, 78, 8, 63 + 19 * i);
        reasonTexts[static_cast<size_t>(i)] = ListText(*this, 288, 156, 63 + 19 * i);
    }
    // The roster may already hold entries; a later refresh message fits the bar to newer ones.
    scroll.Update(static_cast<int>(GetGuildRoster().banished.size()), scrollBar);
}

void UIGuildBanishedMemberWnd::OnDraw() {
    DrawFrame();
    for (int i = 0; i < kRows; ++i) {
        // All texts are first parked outside the window, so rows beyond the end of the list do not
        // keep showing old entries.
        nameTexts[static_cast<size_t>(i)]->Move(-200, -200);
        reasonTexts[static_cast<size_t>(i)]->Move(-200, -200);
    }
    // Widths 82 and 292 put the cells at x 5 and 88; the headers and texts at 8 and 91 sit three
    // pixels inside them.
    tal::ui::DrawGuildGrid(*this, {82, 292}, 12, height - 88);
    TextOut(8, 49, MsgStr(407).c_str(), 0, 0, 12, 0, false, false);
    TextOut(91, 49, MsgStr(462).c_str(), 0, 0, 12, 0, false, false);
    const auto& banished = GetGuildRoster().banished;
    const int first = scroll.firstRow * scroll.step;
    for (int r = 0; r < kRows; ++r) {
        const int index = first + r;
        if (index >= static_cast<int>(banished.size())) break;
        const GuildBanishedInfo& entry = banished[static_cast<size_t>(index)];
        const int ry = 68 + 19 * r;
        // The bar has the cell's own height and place, one grid row below the header for r = 0.
        // selected is a record index, so the bar moves with its record when the list scrolls.
        if (index == scroll.selected) FillBox(5, 65 + 19 * r, width - 24, 18, tal::ui::GuildChipColour(6, 2));
        UIStaticText* name = nameTexts[static_cast<size_t>(r)];
        name->SetTextClipped(ListShownName(entry.name));
        name->Move(8, ry);
        // Cutting and masking work on a copy, so the roster keeps the full reason.
        std::string reason = entry.reason.substr(0, 259);
        CMannerFilter::GetInstance().MaskIfForbidden(reason);
        UIStaticText* text = reasonTexts[static_cast<size_t>(r)];
        text->SetTextClipped(reason);
        text->Move(91, ry);
    }
}

void UIGuildBanishedMemberWnd::OnLBtnDown(int px, int py) {
    UIGuildWnd::OnLBtnDown(px, py);
    if (py <= 41) return;
    // A click past the last record or beside the rows gives -1, which clears the selection.
    const int record = scroll.RecordAt(px, py, width, kRows, static_cast<int>(GetGuildRoster().banished.size()));
    if (record != scroll.selected) {
        scroll.selected = record;
        Invalidate();
    }
}

void UIGuildBanishedMemberWnd::OnWheel(int delta) {
    // The wheel goes through the tab's own message 7, three rows at a time, so it takes the same
    // clamping and redraw path as the scroll bar; a negative delta moves down.
    if (scroll.scrollable) SendMsg(this, 7, delta < 0 ? 3 : -3);
}

int UIGuildBanishedMemberWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const int records = static_cast<int>(GetGuildRoster().banished.size());
    // An optional is needed because 0 is a real answer here, for instance when a scroll moved
    // nothing; only an empty one passes the message on.
    if (const std::optional<int> taken = ListTabMessage(*this, scroll, scrollBar, records, msg, a)) return *taken;
    return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- Total information ------------------------------------------------------------------------

void UIGuildTotalInfoWnd::OnCreate(int w, int h) {
    CreateFrame();
    AskGeneralPageIfUnknown();
    AskPage(5);
    scroll = {};
    scroll.page = kRows;
    scrollBar = ListScrollBar(*this, w, h);
    for (int i = 0; i < kRows; ++i) nameTexts[static_cast<size_t>(i)] = ListText(*this, 78, 8, 63 + 19 * i);
    // No records make the range 0, so scrollable is 0 and OnWheel sends nothing.
    scroll.Update(0, scrollBar);
}

void UIGuildTotalInfoWnd::OnDraw() {
    DrawFrame();
    for (UIStaticText* text : nameTexts) text->Move(-200, -200);
    // Widths 151, 82, 70 and 70 start the columns at x 5, 157, 240 and 311; each header below sits
    // three pixels further in.
    tal::ui::DrawGuildGrid(*this, {151, 82, 70, 70}, 13, height - 69);
    const int headerX[4] = {8, 160, 243, 314};
    // The four headers are consecutive messages, 517 to 520, in column order.
    for (int c = 0; c < 4; ++c) TextOut(headerX[c], 49, MsgStr(517 + c).c_str(), 0, 0, 12, 0, false, false);
}

void UIGuildTotalInfoWnd::OnLBtnDown(int px, int py) { UIGuildWnd::OnLBtnDown(px, py); }

void UIGuildTotalInfoWnd::OnWheel(int delta) {
    if (scroll.scrollable) SendMsg(this, 7, delta < 0 ? 3 : -3);
}

int UIGuildTotalInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Nothing fills the table yet: no records to scroll through.
    if (const std::optional<int> taken = ListTabMessage(*this, scroll, scrollBar, 0, msg, a)) return *taken;
    return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
}
