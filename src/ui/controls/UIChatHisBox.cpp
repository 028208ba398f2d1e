/*
 * Keeps a chat log in two layers and draws it. AddLine stores whole source lines; AddWrappedText
 * and InsertLine add the rows on show, whose colours and sender names sit in lists sharing the row
 * index. Relayout throws rows and link buttons away and rebuilds them from the source lines,
 * reusing wraps cached for the same width and font measure. Either layer drops its older half once
 * it has reached maxLines. Link buttons are child windows, moved to their rows when the box is
 * drawn.
 */
#include "ui/controls/UIChatHisBox.h"

#include "3dlib/CTextDC.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UIItemTagButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/text/CTagMgr.h"

#include <algorithm>

namespace {

constexpr int kHistoryBarThickness = 13;
constexpr int kOutOfSight = -100;

bool HasLinkTag(const std::string& text) {
    if (const CTagMgr* tags = CTagMgr::GetInstance()) return tags->HasLinkTag(text);
    return text.find("<NAVIL>") != std::string::npos || text.find("</NAVIL>") != std::string::npos ||
           text.find("<ITEML>") != std::string::npos || text.find("</ITEML>") != std::string::npos;
}

template <class T>
void EraseFront(std::vector<T>& v, size_t n) {
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size())));
}

// The qualified UIWindow calls bypass any Resize or Move of the bars' own, and each bar is
// attached only after its creation calls. The horizontal bar stops where the vertical one begins:
// width 200 and inset 13 put the vertical bar at x = 187 and make the other 187 wide.
void AddBars(UIListBox& box, UIScrollBar* vertical, UIScrollBar* horizontal, int w, int h, int inset) {
    vertical->orientation = 1;
    vertical->UIWindow::Resize(kHistoryBarThickness, h);
    vertical->UIWindow::Move(w - inset, 0);
    vertical->OnCreate(kHistoryBarThickness, h);
    vertical->OnCreated(kHistoryBarThickness, h);
    box.AddChild(vertical);
    horizontal->orientation = 0;
    horizontal->UIWindow::Resize(w - inset, kHistoryBarThickness);
    horizontal->UIWindow::Move(0, h - inset);
    horizontal->OnCreate(w - inset, kHistoryBarThickness);
    horizontal->OnCreated(w - inset, kHistoryBarThickness);
    box.AddChild(horizontal);
    box.verticalBar = vertical;
    box.horizontalBar = horizontal;
}

}  // namespace

UIChatHisBox::UIChatHisBox() {
    rowHeight = 14;
    rows.reserve(maxLines);
    rowColours.reserve(maxLines);
    rowNames.reserve(maxLines);
    sourceTexts.reserve(maxLines);
    sourceColours.reserve(maxLines);
    sourceNames.reserve(maxLines);
}

void UIChatHisBox::Setup(int px, int py, int w, int h, uint8_t) { UIListBox::Setup(px, py, w, h, 1); }

void UIChatHisBox::OnCreate(int w, int h) {
    AddBars(*this, new UIScrollBar2, new UIScrollBar2, w, h, kHistoryBarThickness);
}

void UIChatHisBox::SetShow(int flag) {
    shown = flag;
    if (flag) Invalidate();
}

// The source lines stay, which lets Relayout rebuild from them.
void UIChatHisBox::ClearStrings() {
    UIListBox::ClearStrings();
    rowColours.clear();
    rowNames.clear();
}

// With 50 rows, no extra rows and a page of 10, the bottom is firstRow 40. Without an active bar
// the box counts as being at the bottom.
bool UIChatHisBox::AtBottom() const { return !verticalActive || firstRow == GetRowCount() + extraRows - Page(); }

// Does not clamp: 4 rows on a page of 10 would give -6, so the callers check verticalActive first.
void UIChatHisBox::FollowBottom() {
    firstRow = GetRowCount() + extraRows - Page();
    if (verticalBar) {
        verticalBar->position = firstRow;
        verticalBar->Invalidate();
    }
}

void UIChatHisBox::InsertDisplayLine(const std::string& line, uint32_t colour, const char* name, int kind,
                                     bool follow) {
    // Taken before rows are dropped or added, since either can change the answer.
    const bool atBottom = AtBottom();
    if (rows.size() >= maxLines) {
        const int half = GetRowCount() / 2;
        // The buttons' line numbers shift by the same half as the rows, so they stay on their
        // text.
        DropOlderNaviButtons(half);
        DropOlderItemButtons(half);
        DropOlderRows(half);
    }
    if (name) rowNames.emplace_back(name);
    rowColours.push_back(colour);
    if (line.find("<ITEML>") != std::string::npos || line.find("</ITEML>") != std::string::npos)
        AddItemLinkLine(line, colour, kind);
    else if (HasLinkTag(line))
        AddNaviLinkLine(line, colour, kind);
    else
        AddString(line.c_str());
    // Rows without a sender name of their own keep the names index-parallel.
    while (rowNames.size() < rows.size()) rowNames.emplace_back();
    if (verticalActive && atBottom && follow) FollowBottom();
    Invalidate();
}

void UIChatHisBox::InsertLine(const char* text, uint32_t colour, const char* name) {
    InsertDisplayLine(text ? text : "", colour, name ? name : "", kLayoutChat, true);
}

// Stores the line without adding a row for it; AddWrappedText does that. The source lists grow
// together, and AddWrappedText relies on their last entries belonging to the same line.
void UIChatHisBox::AddLine(const char* text, uint32_t colour, const char* name) {
    if (sourceTexts.size() >= maxLines) DropOlderSourceLines();
    sourceTexts.emplace_back(text ? text : "");
    sourceColours.push_back(colour);
    sourceNames.emplace_back(name ? name : "");
    wrappedSources_.emplace_back();
}

void UIChatHisBox::AddWrappedText(const char* text, uint32_t colour, const char* name) {
    const std::string line = text ? text : "";
    if (HasLinkTag(line)) {
        InsertLine(line.c_str(), colour, name);
        return;
    }
    std::vector<std::string> lines;
    DrawColorCodeText(line.c_str(), lines, WrapWidth());
    for (const std::string& row : lines) InsertLine(row.c_str(), colour, name);
    // The newest source line shown whole: the next relayout takes its rows.
    if (!sourceTexts.empty() && sourceTexts.back() == line && WrapKeyHolds() && !wrappedSources_.back().wrapped)
        wrappedSources_.back() = {true, std::move(lines)};
}

// Besides answering, this stores the new key and blanks every cached wrap when the width or font
// measure has changed; Relayout calls it for that effect alone.
bool UIChatHisBox::WrapKeyHolds() {
    const WrapKey key{WrapWidth(), TextMeasureKey(12)};
    if (key == wrappedFor_) return true;
    wrappedFor_ = key;
    for (WrappedLine& line : wrappedSources_) line = {};
    return false;
}

// Colours and names lose half of their own count, which keeps them in step with the rows while all
// three are equally long.
void UIChatHisBox::DropOlderRows(int half) {
    EraseFront(rows, static_cast<size_t>(half));
    EraseFront(rowColours, rowColours.size() / 2);
    EraseFront(rowNames, rowNames.size() / 2);
    UpdateScrollBar();
}

// With half at 150, a button on row 200 moves to row 50 and one on row 120 falls to -30. One
// button below zero removes its whole group, and the buttons go before the entry that holds their
// pointers.
void UIChatHisBox::DropOlderItemButtons(int half) {
    for (auto line = itemButtonLines.begin(); line != itemButtonLines.end();) {
        bool dropped = false;
        for (UIItemTagButton* button : *line) {
            button->lineNumber -= half;
            if (button->lineNumber < 0) dropped = true;
        }
        if (dropped) {
            for (UIItemTagButton* button : *line) RemoveChild(button, 1);
            line = itemButtonLines.erase(line);
        } else {
            ++line;
        }
    }
}

void UIChatHisBox::DropOlderNaviButtons(int half) {
    for (auto line = naviButtonLines.begin(); line != naviButtonLines.end();) {
        bool dropped = false;
        for (UINaviLinkButton* button : *line) {
            // Only buttons with this id have their line number adjusted; the others leave with
            // their group.
            if (button->windowId != 423) continue;
            button->lineNumber -= half;
            if (button->lineNumber < 0) dropped = true;
        }
        if (dropped) {
            for (UINaviLinkButton* button : *line) RemoveChild(button, 1);
            line = naviButtonLines.erase(line);
        } else {
            ++line;
        }
    }
}

// The same count leaves all four lists, so their indexes still match, and Relayout then renumbers
// rows and buttons.
void UIChatHisBox::DropOlderSourceLines() {
    const size_t dropped = sourceTexts.size() / 2;
    EraseFront(sourceTexts, dropped);
    EraseFront(sourceColours, dropped);
    EraseFront(sourceNames, dropped);
    EraseFront(wrappedSources_, dropped);
    Relayout();
}

void UIChatHisBox::DeleteAllLinkButtons() {
    for (auto& line : itemButtonLines)
        for (UIItemTagButton* button : line) RemoveChild(button, 1);
    for (auto& line : naviButtonLines)
        for (UINaviLinkButton* button : line) RemoveChild(button, 1);
    itemButtonLines.clear();
    naviButtonLines.clear();
}

// A line with a link stays whole here and is laid out when it is inserted; other text is wrapped
// to WrapWidth().
std::vector<std::string> UIChatHisBox::SourceRows(const std::string& text) {
    std::vector<std::string> lines;
    if (text.find("<ITEML>") != std::string::npos || HasLinkTag(text))
        lines.push_back(text);
    else
        DrawColorCodeText(text.c_str(), lines, WrapWidth());
    return lines;
}

// Rows and buttons are emptied first, otherwise the log would appear twice. The key check precedes
// the loop so that no wrap made for another width is reused.
void UIChatHisBox::Relayout() {
    ClearStrings();
    DeleteAllLinkButtons();
    WrapKeyHolds();
    wrappedSources_.resize(sourceTexts.size());
    for (size_t i = 0; i < sourceTexts.size(); ++i) {
        WrappedLine& wrapped = wrappedSources_[i];
        if (!wrapped.wrapped) wrapped = {true, SourceRows(sourceTexts[i])};
        for (const std::string& row : wrapped.rows)
            InsertLine(row.c_str(), sourceColours[i], sourceNames[i].c_str());
    }
    UpdateScrollBar();
}

// Jumps to the newest rows while the bar is active, even if the user had scrolled up, and does not
// wrap the text again; the three-argument form can.
void UIChatHisBox::Resize(int w, int h) {
    UIListBox::Resize(w, h);
    if (verticalActive) FollowBottom();
    else {
        firstRow = 0;
        if (verticalBar) verticalBar->position = 0;
    }
    if (verticalBar) {
        verticalBar->Move(w - kHistoryBarThickness, 0);
        verticalBar->Invalidate();
    }
}

void UIChatHisBox::Resize(int w, int h, bool relayout) {
    // Kept because Resize changes width; a change of height alone needs no new wrapping.
    const int before = width;
    Resize(w, h);
    if (w != before && relayout) Relayout();
}

void UIChatHisBox::CopyHistory(const UIChatHisBox& other) {
    if (&other != this) {
        sourceTexts = other.sourceTexts;
        sourceColours = other.sourceColours;
        sourceNames = other.sourceNames;
        // The other box's wraps are not taken, as its width may differ; blank entries make
        // Relayout wrap anew.
        wrappedSources_.assign(sourceTexts.size(), {});
    }
    Relayout();
}

void UIChatHisBox::RebuildTagLine(const char*) { Relayout(); }

// Null for a row out of range and for one with an empty name. The pointer goes into rowNames and
// holds only until that list changes.
const char* UIChatHisBox::GetRowName(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= rowNames.size()) return nullptr;
    const std::string& name = rowNames[static_cast<size_t>(row)];
    return name.empty() ? nullptr : name.c_str();
}

void UIChatHisBox::OnLBtnDblClk(int, int) {
    if (selectedRow < 0 || !parent) return;
    if (const char* name = GetRowName(selectedRow))
        parent->SendMsg(this, 6, kWhisperTarget, reinterpret_cast<intptr_t>(name));
}

void UIChatHisBox::PlaceButtons() {
    const int page = Page();
    const int last = std::min(GetRowCount(), firstRow + page - extraRows);
    auto place = [&](UITextButton* button, int lineNumber, int lineX) {
        if (lineNumber < firstRow || lineNumber >= last)
            button->Move(kOutOfSight, kOutOfSight);
        else
            button->Move(lineX + 1, (lineNumber - firstRow) * rowHeight + 2);
    };
    for (auto& line : itemButtonLines)
        for (UIItemTagButton* button : line) place(button, button->lineNumber, button->lineX);
    for (auto& line : naviButtonLines)
        for (UINaviLinkButton* button : line)
            if (button->windowId == 423) place(button, button->lineNumber, button->lineX);
}

// The lower bound of 0 guards against a negative firstRow, and a row without a colour falls back
// to 0. The shadow goes down first, one pixel right and down of the text.
void UIChatHisBox::DrawRows(bool shadow) {
    const int last = std::min(GetRowCount(), firstRow + Page() - extraRows);
    for (int row = std::max(firstRow, 0); row < last; ++row) {
        const int k = row - firstRow;
        const char* text = rows[static_cast<size_t>(row)].c_str();
        const uint32_t colour = static_cast<size_t>(row) < rowColours.size() ? rowColours[static_cast<size_t>(row)] : 0;
        if (shadow) TextOut(3, k * rowHeight + 4, text, 0, 0, 12, 0x000000, false, false);
        TextOut(2, k * rowHeight + 3, text, 0, 0, 12, colour, false, false);
    }
    PlaceButtons();
}

void UIChatHisBox::OnDraw() {
    ClearDC(kColourKey);
    // Sent between clearing and drawing the rows, so what the parent paints in answer lies behind
    // the text.
    if (parent && x >= 0 && y >= 0) parent->SendMsg(this, kMsgDrawBehind);
    DrawRows(true);
}

void UIChatHisBox2::Setup(int px, int py, int w, int h, uint8_t) { UIListBox::Setup(px, py, w, h, 0); }

void UIChatHisBox2::OnCreate(int w, int h) {
    auto* vertical = new UIScrollBar;
    auto* horizontal = new UIScrollBar2;
    AddBars(*this, vertical, horizontal, w, h, kHistoryBarThickness);
}

void UIChatHisBox2::OnDraw() {
    // Red goes in the lowest byte: red 0x10, green 0x20 and blue 0x30 make 0x302010.
    ClearDC(static_cast<uint32_t>(backBlue2 & 0xFF) << 16 | static_cast<uint32_t>(backGreen2 & 0xFF) << 8 |
            static_cast<uint32_t>(backRed2 & 0xFF));
    DrawRows(false);
}

void UIChatHisBox2::OnRBtnUp(int px, int py) {
    if (parent) parent->OnRBtnUp(px + x, py + y);
}

// The null name leaves the rows to the padding in InsertDisplayLine, which gives them empty names.
void UIChatHisBox3::InsertWordWrappedLine(const char* text, uint32_t colour) {
    InsertDisplayLine(text ? text : "", colour, nullptr, kLayoutWordWrap, followNewLines != 0);
}

void UIChatHisBox3::OnCreate(int w, int h) {
    auto* vertical = new UIScrollBar3;
    auto* horizontal = new UIScrollBar3;
    AddBars(*this, vertical, horizontal, w, h, 10);
}

// Goes straight to UIWindow::Resize, so unlike UIChatHisBox::Resize it does not itself jump to the
// newest row. At width 200 the 9-pixel bar sits at x = 190, leaving one pixel free at the edge.
void UIChatHisBox3::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (verticalBar) {
        verticalBar->Resize(9, h);
        verticalBar->Move(w - 10, 0);
    }
    if (horizontalBar) {
        horizontalBar->Resize(w - 10, 9);
        horizontalBar->Move(0, h - 10);
    }
    UpdateScrollBar();
}

void UIChatHisBox3::OnDraw() {
    ClearBackground(GdiColour(backRed, backGreen, backBlue));
    const int last = std::min(GetRowCount(), firstRow + Page() - extraRows);
    for (int row = std::max(firstRow, 0); row < last; ++row) {
        const uint32_t colour = static_cast<size_t>(row) < rowColours.size() ? rowColours[static_cast<size_t>(row)] : 0;
        TextOut(2, (row - firstRow) * rowHeight + 3, rows[static_cast<size_t>(row)].c_str(), 0, 0, fontHeight, colour,
                false, false);
    }
    PlaceButtons();
}

void UIMemberListBox::OnDraw() {
    ClearDC(static_cast<uint32_t>(backBlue2 & 0xFF) << 16 | static_cast<uint32_t>(backGreen2 & 0xFF) << 8 |
            static_cast<uint32_t>(backRed2 & 0xFF));
    const int last = std::min(GetRowCount(), firstRow + Page() - extraRows);
    for (int row = std::max(firstRow, 0); row < last; ++row) {
        const int k = row - firstRow;
        // Painted before the text, which it would otherwise cover.
        if (row == selectedRow) FillBox(0, k * rowHeight + 1, width, rowHeight, 0xC8C832);
        const uint32_t colour = static_cast<size_t>(row) < rowColours.size() ? rowColours[static_cast<size_t>(row)] : 0;
        TextOut(2, k * rowHeight + 3, rows[static_cast<size_t>(row)].c_str(), 0, 0, 12, colour, false, false);
    }
}

void UIMemberListBox::OnLBtnDown(int px, int py) {
    selectedRow = GetRowAt(px, py);
    Invalidate();
}

// The right press selects the row, because the menu message sent on release carries neither sender
// nor row.
void UIMemberListBox::OnRBtnDown(int px, int py) { OnLBtnDown(px, py); }

void UIMemberListBox::OnRBtnUp(int, int) {
    if (parent) parent->SendMsg(nullptr, kMsgMemberMenu);
}

void UIMemberListBox::OnMouseHover(int, int py) {
    if (rowHeight <= 0) return;
    // With firstRow 10 and rows of 14 pixels, py = 50 gives row 13, and the balloon is placed from
    // that row's top, 50 - 8 = 42. It appears only for a text too wide for the room left beside
    // the bar.
    const int row = firstRow + py / rowHeight;
    if (row < firstRow || row >= firstRow + Page() - extraRows || row >= GetRowCount()) return;
    const std::string& text = rows[static_cast<size_t>(row)];
    const int room = width - (verticalActive ? 15 : 0);
    if (GetTextWidth(text.c_str(), 0, 0, 12, false, false) <= room) return;
    int sx = -4, sy = py - py % rowHeight;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, sx, sy, -1, 0);
}
