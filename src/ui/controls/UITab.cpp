/*
 * Two kinds of tab strip that report the chosen tab to their parent. The plain one shows a
 * ready-made bitmap per state and splits its height into equal rows. The other paints its tabs
 * from captions, fills, lengths and marks held in parallel lists, which must keep the same size.
 * Its Setup comes before the first AddTab, because it sets the measures and empties the lists.
 * Renaming uses one edit control that is moved over the tab and parked out of the way afterwards.
 */
#include "ui/controls/UITab.h"

#include "script/MsgStr.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTabFace = 0;
constexpr int kTextBox = 12;
constexpr int kEditW = 100;
constexpr int kEditH = 19;
constexpr int kDragSlack = 5;
constexpr int kParentMargin = 90;
const char* const kBoxTitle = kMessageBoxCaption;

// Half of a difference, rounded away from zero.
int HalfAway(int d) { return d >= 0 ? (d + 1) / 2 : -((-d + 1) / 2); }

}  // namespace

// ---- UITab ----------------------------------------------------------------------------------------

std::string UITab::BitmapName() const {
    static const char* const kSets[] = {"tab_itm_%02d.bmp", "tab_cmd_%02d.bmp", "tab_que_%02d.bmp",
                                        "tab_item_%02d.bmp"};
    // An unknown set gives an empty name, and OnDraw then draws nothing. File numbers start at 1,
    // so state 0 of set 0 is "tab_itm_01.bmp".
    if (bitmapSet < 0 || bitmapSet > 3) return {};
    char file[32];
    std::snprintf(file, sizeof file, kSets[bitmapSet], state + 1);
    return std::string(kUiFolder) + "basic_interface\\" + file;
}

void UITab::OnDraw() {
    const std::string name = BitmapName();
    if (name.empty()) return;
    if (CBitmapRes* bitmap = LoadControlBitmap(name, true)) DrawBitmap(0, 0, bitmap, false);
}

void UITab::OnLBtnDown(int, int py) {
    if (!parent || tabCount <= 0) return;
    // A control lower than its tab count would divide by zero: every row is then tab 0.
    const int pitch = height / tabCount;
    // The clamp catches the rows left over by the division: height 100 with 3 tabs gives a pitch
    // of 33, and y 99 would be index 3 but becomes 2.
    const int index = pitch > 0 ? std::clamp(py / pitch, 0, tabCount - 1) : 0;
    if (index == state) return;
    state = index;
    Invalidate();
    parent->SendMsg(this, kMsgTab, index);
}

// Lets the parent set the tab without getting kMsgTab back, unlike a click.
int UITab::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgSetTab) {
        state = static_cast<int>(a);
        Invalidate();
    }
    return 0;
}

// ---- UITabControl ---------------------------------------------------------------------------------

UITabControl::UITabControl() = default;

// Can be called again: the tabs are emptied while the rename edit is created once and kept. A
// colour of 0 for a fill or border means the default, whereas text colours are taken as given.
void UITabControl::Setup(const Look& look) {
    Create(0, 0);
    orientation = look.orientation;
    thickness = look.thickness;
    extraLength = look.extraLength;
    equalLengths = look.equalLengths;
    noFill = look.noFill;
    renamable = look.renamable;
    curFill = look.curFill ? look.curFill : kDefaultFill;
    otherFill = look.otherFill ? look.otherFill : kDefaultFill;
    curBorder = look.curBorder ? look.curBorder : kDefaultBorder;
    otherBorder = look.otherBorder ? look.otherBorder : kDefaultBorder;
    curText = look.curText;
    otherText = look.otherText;
    // Comes after orientation and thickness are set, because it resizes the control from them.
    RemoveAllTabs();
    if (!renameEdit) {
        renameEdit = new UIEditCtrl;
        renameEdit->Create(kEditW, kEditH);
        renameEdit->Move(kParkedAt, kParkedAt);
        AddChild(renameEdit);
    }
}

// Stacks the caption's characters and adds up their heights, taking a multi-byte character as one.
int UITabControl::VerticalHeight(const std::string& caption) {
    const int n = static_cast<int>(caption.size());
    int total = 0;
    for (int i = 0; i < n;) {
        // The minimum of 1 keeps the loop moving even if a character length of 0 comes back.
        const int step = std::max(1, tal::CharLength(caption.data() + i, n - i));
        total += GetTextHeight(caption.data() + i, step, kTabFace, fontSize, false, false);
        i += step;
    }
    return total;
}

int UITabControl::Measure(const std::string& caption) {
    if (Row()) return GetTextWidth(caption.c_str(), 0, kTabFace, fontSize, false, false);
    return VerticalHeight(caption);
}

// Adds one entry to each of the four lists, so an index means the same tab in all of them. The
// first tab becomes current again, without a message to the parent.
void UITabControl::AddTab(const std::string& caption) {
    curTab = 0;
    captions.push_back(caption);
    // -1 marks a tab without a colour of its own; FillTab then uses the colour it is given.
    fills.push_back(-1);
    lengths.push_back(Measure(caption) + extraLength);
    newMarks.push_back(false);
    Relayout();
}

void UITabControl::Relayout() {
    // With equal lengths the longest caption sets the length of every tab, so one long name widens
    // the whole strip.
    if (equalLengths) {
        int longest = 0;
        for (const std::string& caption : captions) longest = std::max(longest, Measure(caption) + extraLength);
        std::fill(lengths.begin(), lengths.end(), longest);
    }
    ResizeToTabs();
}

void UITabControl::ResizeToTabs() {
    int along = 0;
    // Neighbours share a border pixel, so a tab adds its length less 1, and the last border is
    // added back below. Lengths 40 and 50 give 39 + 49 + 1 = 89.
    for (int32_t length : lengths) along += length - 1;
    if (Row())
        Resize(along + 1, thickness + 1);
    else
        Resize(thickness + 1, along + 1);
    Invalidate();
}

// The edit's x is the only record of a running rename, so code that moves it also starts or ends
// one.
bool UITabControl::Renaming() const { return renameEdit && renameEdit->x != kParkedAt; }

// Discards what was typed and gives up the focus if the edit holds it. A caller that wants the
// text must read it first.
void UITabControl::EndRename() {
    if (!renameEdit) return;
    renameEdit->SetText("");
    renameEdit->Move(kParkedAt, kParkedAt);
    UIWindowMgr& manager = UIWindowMgr::GetInstance();
    if (manager.GetFocus() == renameEdit) manager.SetFocus(nullptr);
}

void UITabControl::RemoveTab(int index) {
    // Runs before the index test, so a bad index also closes a running rename.
    EndRename();
    if (index < 0 || index >= GetTabCount()) return;
    fills.erase(fills.begin() + index);
    captions.erase(captions.begin() + index);
    lengths.erase(lengths.begin() + index);
    newMarks.erase(newMarks.begin() + index);
    curTab = 0;
    // Lengths are not measured again: with equal lengths the remaining tabs keep their size even
    // if the longest was removed.
    ResizeToTabs();
}

void UITabControl::RemoveAllTabs() {
    captions.clear();
    fills.clear();
    lengths.clear();
    newMarks.clear();
    curTab = 0;
    fontSize = 12;
    ResizeToTabs();
}

void UITabControl::SetCurTab(int index) {
    // A bad index leaves the current tab alone, yet the parent is still told, with the tab that
    // remains current.
    if (index >= 0 && index < GetTabCount() && index != curTab) curTab = index;
    EndRename();
    if (parent) {
        parent->SendMsg(this, kMsgTab, curTab);
        parent->Invalidate();
    }
    Invalidate();
}

void UITabControl::SetNewMark(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(newMarks.size())) return;
    newMarks[index] = on;
    Invalidate();
}

void UITabControl::SetTabFill(int index, int32_t colour) {
    if (index < 0 || index >= static_cast<int>(fills.size())) return;
    fills[index] = colour;
    Invalidate();
}

// Uses the same shared border pixel as ResizeToTabs: with lengths 40 and 50, tab 1 starts at 39.
int UITabControl::TabStart(int index) const {
    int start = 0;
    for (int i = 0; i < index && i < static_cast<int>(lengths.size()); ++i) start += lengths[i] - 1;
    return start;
}

int UITabControl::HitTab(int px, int py) const {
    int p = Row() ? px : py;
    for (size_t i = 0; i < lengths.size(); ++i) {
        // Takes lengths off the position until it drops below zero. With lengths 40 and 50, a
        // press at 45 leaves 5, then -45, which means tab 1; a press beyond the last tab gives -1.
        p -= lengths[i];
        if (p < 0) return static_cast<int>(i);
    }
    return -1;
}

void UITabControl::DragAndDrop(int px, int py, void* dragRecord) {
    if (parent) parent->DragAndDrop(px, py, dragRecord);
}

void UITabControl::FillTab(int index, int bx, int by, int w, int h, uint32_t colour) {
    // Also suppresses a tab's own colour, since the test comes first.
    if (noFill) return;
    if (fills[index] != -1) colour = static_cast<uint32_t>(fills[index]);
    switch (orientation) {
    // Leaves a pixel for the border on three sides and runs to the edge on the open one, so no gap
    // shows there.
    case kOpenRight: FillBox(bx + 1, by + 1, w - 1, h - 2, colour); break;
    case kOpenDown: FillBox(bx + 1, by + 1, w - 2, h - 1, colour); break;
    case kOpenLeft: FillBox(bx, by + 1, w - 1, h - 2, colour); break;
    case kOpenUp: FillBox(bx + 1, by, w - 2, h - 1, colour); break;
    default: break;
    }
}

// Draws three sides and leaves the open one without a line. The lone pixels set one step in from
// the corners replace the corner itself, which makes it look rounded.
void UITabControl::Border(int bx, int by, int w, int h, uint32_t colour) {
    switch (orientation) {
    case kOpenRight:
        FillBox(bx + 2, by, w - 2, 1, colour);
        FillBox(bx + 1, by + 1, 1, 1, colour);
        FillBox(bx, by + 2, 1, h - 4, colour);
        FillBox(bx + 1, by + h - 2, 1, 1, colour);
        FillBox(bx + 2, by + h - 1, w - 2, 1, colour);
        break;
    case kOpenLeft:
        FillBox(bx, by, w - 2, 1, colour);
        FillBox(bx + w - 2, by + 1, 1, 1, colour);
        FillBox(bx + w - 1, by + 2, 1, h - 4, colour);
        FillBox(bx, by + h - 1, w - 2, 1, colour);
        FillBox(bx + w - 2, by + h - 2, 1, 1, colour);
        break;
    case kOpenDown:
        FillBox(bx + 2, by, w - 4, 1, colour);
        FillBox(bx + 1, by + 1, 1, 1, colour);
        FillBox(bx, by + 2, 1, h - 2, colour);
        FillBox(bx + w - 2, by + 1, 1, 1, colour);
        FillBox(bx + w - 1, by + 2, 1, h - 2, colour);
        break;
    case kOpenUp:
        FillBox(bx, by, 1, h - 2, colour);
        FillBox(bx + 1, by + h - 2, 1, 1, colour);
        FillBox(bx + w - 1, by, 1, h - 2, colour);
        FillBox(bx + 2, by + h - 1, w - 4, 1, colour);
        FillBox(bx + w - 2, by + h - 2, 1, 1, colour);
        break;
    default: break;
    }
}

void UITabControl::DrawTab(int i, int s) {
    const int len = lengths[i];
    const bool current = i == curTab;
    const std::string& caption = captions[i];
    if (!Row()) {
        const int w = width;
        // The current tab has no line on its open side, so it runs into the page beside it.
        if (current) {
            FillTab(i, 0, s, w, len, curFill);
            Border(0, s, w, len, curBorder);
        } else if (orientation == kOpenRight) {
            FillTab(i, 1, s, w, len, otherFill);
            Border(1, s, w, len, otherBorder);
            // A tab that is not current gets a line on the open side in the current tab's border
            // colour, which carries the page's edge past it.
            FillBox(w - 1, s, 1, len, curBorder);
        } else {
            FillTab(i, 0, s, w - 1, len, otherFill);
            Border(0, s, w - 1, len, otherBorder);
            FillBox(0, s, 1, len, curBorder);
        }
        const int tx = (w - kTextBox) / 2 + (current ? 0 : 1);
        // Centres the caption along the tab: length 40 and text height 35 leave 5, and half of
        // that rounds to 3.
        const int ty = s + HalfAway(len - VerticalHeight(caption));
        DrawVerticalText(tx, ty, caption.c_str(), 0, kTabFace, fontSize, current ? curText : otherText);
        return;
    }
    const int h = height;
    if (current) {
        FillTab(i, s, 0, len, h, curFill);
        Border(s, 0, len, h, curBorder);
    } else if (orientation == kOpenDown) {
        FillTab(i, s, 1, len, h, otherFill);
        Border(s, 1, len, h, otherBorder);
        FillBox(s, h - 1, len, 1, curBorder);
    } else {
        FillTab(i, s, 0, len, h - 1, otherFill);
        Border(s, 0, len, h - 1, otherBorder);
        FillBox(s, 0, len, 1, curBorder);
    }
    const int ty = (h - kTextBox) / 2 + (current ? 0 : 1);
    const int tx = s + HalfAway(len - GetTextWidth(caption.c_str(), 0, kTabFace, fontSize, false, false));
    TextOut(tx, ty, caption.c_str(), 0, kTabFace, fontSize, current ? curText : otherText, false, false);
}

void UITabControl::OnDraw() {
    ClearDC(kColourKey);
    // Sent after the clearing and before the tabs, so whatever the parent paints here in answer
    // lies beneath them.
    if (parent) parent->SendMsg(this, kMsgDrawn, 0, 0, 0);
    // Guards the index below: if there were fewer marks than captions, no marks would be drawn.
    const bool marksCover = newMarks.size() >= captions.size();
    for (int i = 0; i < GetTabCount(); ++i) {
        const int s = TabStart(i);
        DrawTab(i, s);
        if (marksCover && newMarks[i])
            if (CBitmapRes* mark = LoadControlBitmap(std::string(kUiFolder) + "basic_interface\\icon_new.bmp", true))
                DrawBitmap(1, s + 2, mark, true);
    }
}

void UITabControl::OnLBtnDown(int px, int py) {
    const int hit = HitTab(px, py);
    if (hit < 0) return;
    curTab = hit;
    // A press on a tab abandons a running rename without storing it. The parent is told even when
    // the tab was already current.
    EndRename();
    if (parent) {
        parent->SendMsg(this, kMsgTab, curTab);
        parent->Invalidate();
    }
    Invalidate();
    // With the capture, OnMouseMove can follow the drag; without it that handler returns at once.
    UIWindowMgr::GetInstance().SetCapture(this);
    // A drag is measured from the press: the move that comes with a click,
    // or a hand's wobble, is no drag.
    dragX = px;
    dragY = py;
}

void UITabControl::OnLBtnDblClk(int, int) {
    // Renaming exists for row layouts that allow it, and it edits the current tab.
    if (!Row() || !renamable || !renameEdit) return;
    if (curTab < 0 || curTab >= GetTabCount()) return;
    renameEdit->SetText(captions[curTab].c_str());
    // The edit sits 2 pixels inside the tab at both ends: a tab of length 50 gets an edit 46 wide.
    renameEdit->Resize(lengths[curTab] - 4, height - 2);
    renameEdit->Move(TabStart(curTab) + 2, 2);
    UIWindowMgr::GetInstance().SetFocus(renameEdit);
}

void UITabControl::OnMouseMove(int px, int py) {
    if (UIWindowMgr::GetInstance().GetCapture() != this) return;
    // Moving more than 5 pixels on either axis counts: from a press at 100, x 105 is ignored and
    // 106 sends the message. The start point then moves along, so the next message needs a further
    // 6 pixels.
    if (std::abs(dragX - px) <= kDragSlack && std::abs(dragY - py) <= kDragSlack) return;
    if (parent) parent->SendMsg(this, kMsgDrag, curTab);
    dragX = px;
    dragY = py;
}

void UITabControl::OnLBtnUp(int, int) {
    UIWindowMgr& manager = UIWindowMgr::GetInstance();
    if (manager.GetCapture() == this) manager.ReleaseCapture();
}

// Expects an existing edit, which SendMsg checks. An empty name is dropped silently and the old
// caption stays.
void UITabControl::Commit() {
    const std::string text = renameEdit->GetText();
    if (text.empty() || curTab < 0 || curTab >= GetTabCount()) return;
    const int textWidth = GetTextWidth(text.c_str(), 0, kTabFace, fontSize, false, false);
    const int parentWidth = parent ? parent->width : 0;
    // Counts all tabs as if they were as long as the new name. Text 50 plus extra 20 for 4 tabs is
    // 280, which a parent 370 wide refuses, as 370 - 90 is 280 too.
    if ((textWidth + extraLength) * GetTabCount() >= parentWidth - kParentMargin) {
        UIWindowMgr::GetInstance().MessageBox(MsgStr(kRefusedNameMsg), 0, 0, 0, 0, kBoxTitle, 280, 120);
        return;
    }
    // Read before Relayout changes the width, for the comparison in the message below.
    const int oldWidth = width;
    captions[curTab] = text;
    lengths[curTab] = Measure(text) + extraLength;
    Relayout();
    if (parent)
        parent->SendMsg(this, kMsgDrawn, reinterpret_cast<intptr_t>(captions[curTab].c_str()), curTab,
                        width < oldWidth ? oldWidth : 0);
}

int UITabControl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg != 0) return 0;
    // Message 0 from another sender, or while no rename is running, is passed up to the parent as
    // this control's own.
    if (!renameEdit || sender != renameEdit || !Renaming()) {
        if (parent) parent->SendMsg(this, 0, 0, 0, 0);
        return 0;
    }
    // The value 1 closes the edit without storing the name. Commit has to run before EndRename,
    // which empties the edit.
    if (a != 1) Commit();
    EndRename();
    Invalidate();
    return 0;
}
