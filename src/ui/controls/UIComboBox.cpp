/*
 * Runs drop-down lists and the combo controls around them. A list follows the pointer and on
 * release sends message 39; the control then copies the row into its selection text, closes and
 * passes the message on to its parent. Opening and closing change the control's own height by
 * listHeight, so the open flag and the height have to change together. While a control is being
 * built the button comes first, because its loaded size places the list and the text.
 */
#include "ui/controls/UIComboBox.h"

#include "resource/CBitmapRes.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kBarWidth = 13;
constexpr int kComboReplayFlag = 3;
constexpr char kNoSelection[] = "(NO SELECT)";

CBitmapRes* Interface(const std::string& name) {
    return LoadControlBitmap(std::string(kUiFolder) + "basic_interface\\" + name, true);
}

}  // namespace

// Redraws just when the row under the pointer changes, not on each movement within one row.
template <class List>
void UIComboList<List>::OnMouseMove(int px, int py) {
    const int row = this->GetRowAt(px, py);
    if (row == this->selectedRow) return;
    this->selectedRow = row;
    this->Invalidate();
}

// A mouse release falls back to the parent when the target window does not exist. Message 0 passes
// false, so without a target window the choice is reported to nobody.
template <class List>
void UIComboList<List>::Report(bool parentToo) {
    UIWindow* target = UIWindowMgr::GetInstance().GetWindow(targetId);
    if (!target && parentToo) target = this->parent;
    if (target) target->SendMsg(nullptr, kMsgChosen, this->selectedRow);
}

// Reads the row again from the release point, so the report does not depend on an earlier move
// message.
template <class List>
void UIComboList<List>::OnLBtnUp(int px, int py) {
    this->selectedRow = this->GetRowAt(px, py);
    Report(true);
    // Comes last, because deleting the popup may take this list with it; nothing after it touches
    // a member.
    UIWindowMgr::GetInstance().DeleteWindow(kPopupWindowId);
}

template <class List>
void UIComboList<List>::UpdateScrollBar() {
    List::UpdateScrollBar();
    if (!this->verticalActive) return;
    const int page = this->Page();
    int first = this->firstRow;
    const int selected = this->selectedRow;
    // Scrolls just far enough to show the selection: with a page of 5 and first at 0, selecting
    // row 7 gives first = 7 + 1 - 5 = 3, so rows 3 to 7 are in the page.
    if (selected < first)
        first = selected;
    else if (selected >= first + page)
        first = selected + 1 - page;
    // The inner max keeps the upper bound from dropping below 0 when the rows do not fill a page,
    // since std::clamp needs ordered bounds. It also turns a selection of -1 into a first row of
    // 0.
    first = std::clamp(first, 0, std::max(this->GetRowCount() - page, 0));
    this->firstRow = first;
    if (this->verticalBar) {
        this->verticalBar->SetPos(first);
        this->verticalBar->Invalidate();
    }
    // The UIComboBoxEx and UIComboBoxID constructors turn this on; a plain UIComboBox leaves the
    // root window alone.
    if (invalidateRoot_)
        if (UIWindow* root = this->GetRoot()) root->Invalidate();
}

// Goes back to the top row and sets the bar to 0 as well, so that the two agree. The selection is
// kept.
template <class List>
void UIComboList<List>::Resize(int w, int h) {
    List::Resize(w, h);
    this->firstRow = 0;
    if (!this->verticalBar) return;
    this->verticalBar->SetPos(0);
    this->verticalBar->Move(w - kBarWidth, 0);
    if (this->verticalActive) this->verticalBar->Invalidate();
}

template <class List>
int UIComboList<List>::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const int count = this->GetRowCount();
    switch (msg) {
        case 0:
            Report(false);
            UIWindowMgr::GetInstance().DeleteWindow(kPopupWindowId);
            return 0;
        case UIListBox::kMsgPrevRow:
            if (count == 0) return 0;
            this->selectedRow = std::max(this->selectedRow - 1, 0);
            if (this->selectedRow < this->firstRow) this->firstRow = this->selectedRow;
            UpdateScrollBar();
            this->Invalidate();
            return 0;
        case UIListBox::kMsgNextRow: {
            if (count == 0) return 0;
            this->selectedRow = std::min(this->selectedRow + 1, count - 1);
            // Allows for the extraRows that DrawRowTexts leaves out. With a page of 5, extraRows 1
            // and firstRow 0, rows 0 to 3 are drawn; moving to row 4 gives s = 4 + 1 - 5 = 0, so
            // firstRow becomes 1 and row 4 comes into view.
            const int s = this->selectedRow + this->extraRows - this->Page();
            if (s >= this->firstRow) this->firstRow = s + 1;
            UpdateScrollBar();
            this->Invalidate();
            return 0;
        }
        // The arguments mean what the list's AddRow makes of them: a is the text, b a colour in
        // UIComboBoxEx or an id in UIComboBoxID, where c is an extra value.
        case kMsgAdd:
            AddRow(a, b, c);
            this->Invalidate();
            return 0;
        case UIListBox::kMsgSelectRow:
            // An empty list is handled apart, as count - 1 would be -1 and the clamp's bounds
            // would cross.
            this->selectedRow = count > 0 ? std::clamp(static_cast<int>(a), 0, count - 1) : 0;
            UpdateScrollBar();
            this->Invalidate();
            return 0;
        case kMsgTarget: targetId = static_cast<int32_t>(a); return 0;
        default: return List::SendMsg(sender, msg, a, b, c, d);
    }
}

// Fills the whole box in the frame colour and then all but a one-pixel rim, which leaves the
// border. The corner bitmaps go on last to cover the square corners; one that does not load is
// skipped.
template <class List>
void UIComboList<List>::DrawBox() {
    this->ClearDC(GetColorChipGdi(6, 6, 0));
    this->FillBox(1, 1, this->width - 2, this->height - 2, GetColorChipGdi(2, 2, 0));
    const auto corner = [&](const char* name, bool right, bool bottom) {
        CBitmapRes* bitmap = Interface(name);
        if (!bitmap) return;
        this->DrawBitmap(right ? this->width - bitmap->width : 0, bottom ? this->height - bitmap->height : 0, bitmap,
                         true);
    };
    corner("sysboxs_lu.bmp", false, false);
    corner("sysboxs_ld.bmp", false, true);
    corner("sysboxs_ru.bmp", true, false);
    corner("sysboxs_rd.bmp", true, true);
}

// Here k counts rows on screen while row indexes the list: at row height 15 the second visible row
// has its top at 15, its bar from 16 to 28 and its text at 17. The item store's list passes false,
// because its highlight is part of a bitmap.
template <class List>
void UIComboList<List>::DrawRowTexts(bool withBar) {
    const int last = std::min(this->firstRow + this->Page() - this->extraRows, this->GetRowCount());
    for (int row = std::max(this->firstRow, 0), k = 0; row < last; ++row, ++k) {
        const int top = k * this->rowHeight;
        if (withBar && row == this->selectedRow)
            this->FillBox(3, top + 1, this->width - 6, this->rowHeight - 2, GetColorChipGdi(6, 2, kHighlightWithoutChip));
        if (const std::string* text = RowText(row))
            this->TextOut(3 - this->sideOffset, top + 2, text->c_str(), 0, 0, 12, RowColour(row), false, false);
    }
}

template <class List>
void UIComboList<List>::OnDraw() {
    DrawBox();
    DrawRowTexts(true);
    // Painted after the texts, so that a long row does not show in the strip where the scroll bar
    // stands.
    if (this->verticalActive) this->FillBox(this->width - 16, 0, 16, this->height, GetColorChipGdi(2, 2, 0));
    if (this->parent) this->parent->Invalidate();
}

// The template's member bodies are in this file, so a list over another base needs its own line
// here, or its users will not link.
template class UIComboList<UIListBox>;
template class UIComboList<UIListBoxEx>;
template class UIComboList<UIListBoxID>;

const std::string* UIComboBox::RowText(int row) const { return RowAt(rows, row); }

void UIComboBox::AddRow(intptr_t a, intptr_t, intptr_t) { AddString(reinterpret_cast<const char*>(a)); }

uint32_t UIComboBoxEx::RowColour(int row) const {
    const uint32_t* colour = RowAt(rowColours, row);
    return colour ? *colour : 0;
}

void UIComboBoxEx::AddRow(intptr_t a, intptr_t b, intptr_t) {
    AddString(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
}

// Makes both bars itself and does not call the base OnCreate. The qualified UIWindow calls bypass
// virtual dispatch, so a bar merely takes its size and place before its own OnCreate runs.
void UIComboBoxEx2::OnCreate(int w, int h) {
    auto* vertical = new UIScrollBar_Navi;
    vertical->orientation = 1;
    vertical->UIWindow::Resize(kNaviBar, h);
    vertical->UIWindow::Move(w - kNaviBar, 0);
    vertical->OnCreate(kNaviBar, h);
    vertical->OnCreated(kNaviBar, h);
    verticalBar = vertical;
    AddChild(vertical);
    horizontalBar = new UIScrollBar;
    horizontalBar->orientation = 0;
    horizontalBar->UIWindow::Resize(w - kNaviBar, kBarWidth);
    horizontalBar->UIWindow::Move(0, h - kNaviBar);
    horizontalBar->OnCreate(w - kNaviBar, kBarWidth);
    horizontalBar->OnCreated(w - kNaviBar, kBarWidth);
    AddChild(horizontalBar);
    rowHeight = 18;
}

void UIComboBoxEx2::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    // Runs before verticalActive is read below, as the update may change it.
    UpdateScrollBar();
    if (!verticalBar) return;
    verticalBar->Move(width - kNaviBar, 0);
    if (verticalActive) {
        verticalBar->Invalidate();
        return;
    }
    verticalBar->Resize(kNaviBar, height);
    verticalBar->Move(width - 6, 0);
}

void UIComboBoxEx2::OnDraw() {
    ClearDC(kFrame);
    FillBox(1, 1, width - 2, height - 2, kInside);
    const int last = std::min(firstRow + Page() - extraRows, GetRowCount());
    for (int row = std::max(firstRow, 0), k = 0; row < last; ++row, ++k) {
        const int top = k * rowHeight;
        if (row == selectedRow) FillBox(3, top + 1, width - 6, rowHeight - 2, kSelection);
        const std::string* shown = RowText(row);
        if (!shown) continue;
        int tx = 3 - sideOffset;
        // Centres on the full width: a 40-pixel text in a 100-pixel list starts at 50 - 20 = 30.
        // The side offset plays no part here.
        if (alignment == 1)
            tx = static_cast<int>(width * 0.5 - GetTextWidth(shown->c_str(), 0, 0, 12, false, false) * 0.5);
        TextOut(tx, top + 2, shown->c_str(), 0, 0, 12, RowColour(row), false, false);
    }
    if (parent) parent->Invalidate();
}

// The row count is read before the append, so it is the index of the new row. A zero extra value
// is not stored, since Report sends 0 for a row without an entry.
void UIComboBoxID::AddRow(intptr_t a, intptr_t b, intptr_t c) {
    const int row = GetRowCount();
    AddString(reinterpret_cast<const char*>(a), static_cast<int32_t>(b));
    if (c != 0) extraValues[row] = static_cast<int32_t>(c);
}

// Sends the row's id in place of its index, with the extra value as second argument. A selection
// outside the rows sends 0 for the id.
void UIComboBoxID::Report(bool parentToo) {
    UIWindow* target = UIWindowMgr::GetInstance().GetWindow(targetId);
    if (!target && parentToo) target = parent;
    if (!target) return;
    const int32_t* id = RowAt(rowIds, selectedRow);
    const auto extra = extraValues.find(selectedRow);
    target->SendMsg(nullptr, kMsgChosen, id ? *id : 0, extra == extraValues.end() ? 0 : extra->second);
}

UIBitmapButton* AddComboDropButton(UIWindow& owner, const std::string& normal, const std::string& hover,
                                   const std::string& pressed, int w) {
    UIBitmapButton* button = AddBitmapButton(owner, UIComboBoxDefWnd::kButtonId, 0, 0, {normal, hover, pressed});
    // The button's width is known once its bitmaps are loaded, so it is made at 0 and then moved
    // to the right edge.
    button->Move(w - button->width, 0);
    return button;
}

UIStaticText* AddComboSelectionText(UIWindow& owner, const UIWindow& button, int w, const char* none) {
    auto* text = new UIStaticText;
    text->Create(w - button.width, button.height);
    text->SetText(none, 0);
    text->Move(2, 3);
    text->shadow = 1;
    owner.AddChild(text);
    return text;
}

void UIComboBoxDefWnd::AddDropButton(const std::string& normal, const std::string& hover,
                                     const std::string& pressed, int w) {
    button = AddComboDropButton(*this, normal, hover, pressed, w);
}

// Needs AddDropButton to have run, as the button is dereferenced for its size.
void UIComboBoxDefWnd::AddSelectionText(int w) { text = AddComboSelectionText(*this, *button, w, kNoSelection); }

void UIComboBoxDefWnd::OnCreate(int w, int) {
    const std::string folder = std::string(kUiFolder) + "basic_interface\\";
    AddDropButton(folder + "txtbox_btn_a.bmp", folder + "txtbox_btn_b.bmp", folder + "txtbox_btn_c.bmp", w);
    // The list starts right below the button. Nothing here hides it: it lies beyond the closed
    // control's height until Toggle grows the control.
    const int bh = button->height;

    list = new UIComboBoxEx;
    list->Create(w, listHeight);
    list->Move(0, bh);
    AddChild(list);

    AddSelectionText(w);
}

void UIComboBoxDefWnd::OnDraw() {
    const uint32_t back = GdiColour(backRed, backGreen, backBlue);
    if (noBorder) {
        ClearDC(back);
        return;
    }
    FillBox(0, 0, width, height, GdiColour(borderRed, borderGreen, borderBlue));
    FillBox(1, 1, width - 2, height - 2, back);
}

// A release on the control itself acts like the button. It goes through SendMsg so that a derived
// control with its own way of opening handles it.
void UIComboBoxDefWnd::OnLBtnUp(int, int) { SendMsg(this, kMsgToggle, kButtonId); }

// The height is changed relative to its present value: 20 with a listHeight of 40 opens to 60 and
// closes to 20 again. Changing listHeight while open would therefore leave a wrong closed height.
// The parent gets message 23 on closing too.
void UIComboBoxDefWnd::Toggle() {
    open = !open;
    UIWindow::Resize(width, open ? height + listHeight : height - listHeight);
    if (parent) parent->Invalidate();
    Invalidate();
    if (list) list->Invalidate();
    if (UIWindow* root = GetRoot()) root->Invalidate();
    if (parent) parent->SendMsg(nullptr, kMsgOpened);
}

// A row outside the list leaves the shown text as it was.
void UIComboBoxDefWnd::ShowRow(int row) {
    if (!list || !text) return;
    // A choice wider than the box is cut with "..." and shows whole when pointed at.
    if (const std::string* shown = RowAt(list->rows, row)) text->SetTextClipped(*shown);
}

int UIComboBoxDefWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgToggle:
            if (a == kButtonId) Toggle();
            return 0;
        case kMsgChosen:
            // A negative row, a missing parent or a cleared flag 3 for the parent's window drops
            // the choice: the text stays and the list remains open.
            if (a < 0 || !parent || !UIWindowMgr::GetInstance().GetWindowFlag(kComboReplayFlag, parent->windowId)) return 0;
            ShowRow(static_cast<int>(a));
            // Flips the state, so message 39 presumes an open list. The parent is told after this,
            // when the text and size are settled and GetSelectedText gives the new choice.
            Toggle();
            parent->SendMsg(this, kMsgChosen, a);
            return 0;
        // Changes the shown text alone; the list's selection stays and the parent is not told.
        case kMsgShowRow:
            if (a >= 0) {
                ShowRow(static_cast<int>(a));
                Invalidate();
            }
            return 0;
        default: return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

// Items added before the list exists are dropped, so the control has to be created first.
void UIComboBoxDefWnd::AddItem(const char* item, uint32_t colour) {
    if (list) list->SendMsg(this, UIComboBoxEx::kMsgAdd, reinterpret_cast<intptr_t>(item), colour);
}

// Sets the selection and the text without sending message 39 to the parent.
void UIComboBoxDefWnd::SelectItem(int index) {
    if (!list) return;
    list->SendMsg(this, UIListBox::kMsgSelectRow, index);
    ShowRow(index);
}

// Reads fullText, so a choice shown cut with "..." comes back whole.
std::string UIComboBoxDefWnd::GetSelectedText() const { return text ? text->fullText : std::string(); }

void UIItemStoreComboBox::OnCreate(int w, int h) {
    UIComboBoxEx::OnCreate(w, h);
    // Set after the base has run so that 15 stands; three rows then fill the 45-pixel list that
    // the store box creates.
    rowHeight = 15;
}

// Unlike the other lists it does not delete the popup window, as it lives inside its combo
// control.
void UIItemStoreComboBox::OnLBtnUp(int px, int py) {
    selectedRow = GetRowAt(px, py);
    if (parent) parent->SendMsg(nullptr, kMsgChosen, selectedRow);
}

void UIItemStoreComboBox::OnDraw() {
    const int last = std::min(firstRow + Page() - extraRows, GetRowCount());
    // The highlight is a picture of the whole list with one row lit, picked by index: row 1 in the
    // blue theme loads combobox_blue1.bmp. Without a visible selection just the texts are drawn.
    if (selectedRow >= firstRow && selectedRow < last) {
        const std::string name = std::string(theme ? "combobox_pink" : "combobox_blue") +
                                 std::to_string(selectedRow) + ".bmp";
        if (CBitmapRes* bitmap = Interface(name)) DrawBitmap(0, 0, bitmap, false);
    }
    DrawRowTexts(false);
}

void UIComboBox_BmpWnd::CreateWithBitmaps(int w, int h, const std::string& buttonBase,
                                          const std::string& backgroundName) {
    // Sets the size directly, because the inherited OnCreate would build a default button, list
    // and text as well.
    UIWindow::Resize(w, h);
    background = backgroundName;
    AddDropButton(buttonBase + "_out.bmp", buttonBase + "_over.bmp", buttonBase + "_press.bmp", w);
    const int bh = button->height;
    list = new UIComboBoxEx;
    list->Create(w, listHeight);
    list->Move(0, bh);
    AddChild(list);
    AddSelectionText(w);
}

void UIComboBox_BmpWnd::OnDraw() {
    ClearDC(GdiColour(backRed, backGreen, backBlue));
    if (CBitmapRes* bitmap = LoadControlBitmap(background, true)) DrawBitmap(0, 0, bitmap, false);
}

void UIComboBoxDef2Wnd::OnCreate(int w, int) {
    const std::string folder =
        std::string(kUiFolder) + (look == 1 ? "login_interface\\" : "UIadventurerAgency\\");
    AddDropButton(folder + "btn_dropdown_out.bmp", folder + "btn_dropdown_over.bmp",
                  folder + "btn_dropdown_press.bmp", w);
    const int bw = button->width, bh = button->height;

    auto* slim = new UIComboBoxEx2;
    slim->alignment = alignment;
    slim->Create(w, listHeight + 2);
    slim->Move(0, bh);
    list = slim;
    AddChild(slim);

    // Made here and not by AddSelectionText: it starts empty, and its vertical place follows
    // textYOffset.
    text = new UIStaticText;
    // Never lower than its text, whose descenders would be cut ("Any").
    text->Create(w - bw, std::max(bh - 6, GetTextHeight("Ag", 2, 0, 12, false, false)));
    text->SetText("", 0);
    AddChild(text);
    if (alignment == 1) {
        lastCentredX = CentredX();
        text->Move(lastCentredX, textYOffset + 3);
    } else {
        text->Move(2, textYOffset + 3);
    }
}

// Centres on the whole width, button included: a 30-pixel text in a 120-pixel control starts at 60
// - 15 = 45. Uses the uncut text.
int UIComboBoxDef2Wnd::CentredX() {
    const std::string shown = GetSelectedText();
    return static_cast<int>(width * 0.5 - GetTextWidth(shown.c_str(), 0, 0, 12, false, false) * 0.5);
}

void UIComboBoxDef2Wnd::OnDraw() {
    ClearDC(kColourKey);
    if (alignment != 1 || !text) return;
    const int centred = CentredX();
    // Stopping here when nothing moved keeps a draw from asking for another draw each time.
    if (centred == lastCentredX) return;
    lastCentredX = centred;
    text->Move(centred, textYOffset + 3);
    text->Invalidate();
}

void UIItemStoreComboBoxWnd::OnCreate(int w, int h) {
    const std::string folder = std::string(kUiFolder) + "basic_interface\\";
    AddDropButton(folder + "combo_btn_a.bmp", folder + (theme ? "combo_btn_pink_b.bmp" : "combo_btn_b.bmp"),
                  folder + (theme ? "combo_btn_pink_c.bmp" : "combo_btn_c.bmp"), w);
    const int bw = button->width, bh = button->height;
    button->Move(w - bw, h - bh);
    auto* storeList = new UIItemStoreComboBox;
    storeList->theme = theme;
    storeList->Create(62, 45);
    storeList->Move(0, 0);
    // The list lies at the top of the control, over the closed box, so it has to be hidden until
    // ToggleUpward shows it.
    storeList->SetShow(0);
    AddChild(storeList);
    list = storeList;
    AddSelectionText(w);
}

void UIItemStoreComboBoxWnd::OnDraw() {
    // Aligned to the bottom edge, which is where the box stays when the control grows upward.
    if (CBitmapRes* bitmap = Interface("bg_setting.bmp")) DrawBitmap(0, height - bitmap->height, bitmap, false);
}

// Grows and moves by the same amount so that the bottom edge stays put: y 100 and height 20 with a
// listHeight of 40 become y 60 and height 60, still ending at 120. The resize comes before the
// button is moved, since its place is worked out from the new height.
void UIItemStoreComboBoxWnd::ToggleUpward() {
    open = !open;
    const int bw = button ? button->width : 0, bh = button ? button->height : 0;
    if (open) {
        if (list) list->SetShow(1);
        UIWindow::Resize(width, height + listHeight);
        Move(kStoreX, y - listHeight);
        if (button) button->Move(width - bw, height - bh);
        if (text) text->Move(2, listHeight + 3);
    } else {
        if (list) list->SetShow(0);
        UIWindow::Resize(width, height - listHeight);
        Move(kStoreX, y + listHeight);
        if (button) button->Move(width - bw, 0);
        if (text) text->Move(2, 3);
    }
    if (parent) parent->Invalidate();
    if (list) list->Invalidate();
    Invalidate();
}

int UIItemStoreComboBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgToggle) {
        if (a == kButtonId) ToggleUpward();
        return 0;
    }
    // Handled here because the base would call its own Toggle, which grows downward. No window
    // flag is asked for, and the control closes even without a parent.
    if (msg == kMsgChosen) {
        if (a < 0) return 0;
        ShowRow(static_cast<int>(a));
        SendMsg(this, kMsgToggle, kButtonId);
        if (parent) parent->SendMsg(this, kMsgChosen, a);
        return 0;
    }
    return UIComboBoxDefWnd::SendMsg(sender, msg, a, b, c, d);
}
