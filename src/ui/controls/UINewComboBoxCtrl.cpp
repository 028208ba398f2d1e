/*
 * Drives a combo box whose list lives in a shared pop-up window. Toggle builds that pop-up from
 * items and names this control as its owner; a kMsgChosen coming back through SendMsg ends in
 * SelectItem. That stores the index, shows the text and passes the choice on to the parent. The
 * open flag links the two paths: Toggle flips it and SelectItem clears it.
 */
#include "ui/controls/UINewComboBoxCtrl.h"

#include "ui/controls/GdiColour.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr char kNewNoSelection[] = "(No Select)";

// The pointer refers into items, so it must not be kept across a change to the vector.
const std::string* ItemAt(const std::vector<std::string>& items, int index) {
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// A second call keeps the button and text already made.
void UINewComboBoxCtrl::OnCreate(int w, int) {
    if (button) return;
    const std::string base = std::string(kUiFolder) + "basic_interface\\txtbox_btn_";
    button = AddComboDropButton(*this, base + "a.bmp", base + "b.bmp", base + "c.bmp", w);
    text = AddComboSelectionText(*this, *button, w, kNewNoSelection);
}

void UINewComboBoxCtrl::OnDraw() {
    FillBox(0, 0, width, height, GdiColour(backRed, backGreen, backBlue));
    if (!noBorder) DrawRect(0, 0, width, height, GdiColour(borderRed, borderGreen, borderBlue));
}

void UINewComboBoxCtrl::OnLBtnDblClk(int, int) {
    if (parent) parent->SendMsg(this, kMsgDoubleClick, selectedIndex);
}

// The flag flips first, then an existing pop-up is removed in both directions, so opening starts
// from a new list and closing needs no further step.
void UINewComboBoxCtrl::Toggle() {
    open = !open;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.GetWindow(UIComboBoxWnd::kWindowId)) mgr.DeleteWindow(UIComboBoxWnd::kWindowId);
    if (!open) return;
    UIWindow* popup = mgr.MakeWindow(UIComboBoxWnd::kWindowId);
    if (!popup) return;
    for (const std::string& item : items)
        popup->SendMsg(this, UIComboBox::kMsgAdd, reinterpret_cast<intptr_t>(item.c_str()));
    // Sent after the rows, so that the index refers to a row the list has already been given.
    popup->SendMsg(this, UIListBox::kMsgSelectRow, selectedIndex);
    // Five items make a pop-up 80 pixels high, as wide as the control.
    popup->Resize(width, static_cast<int>(items.size()) * kPopupRowHeight);
    if (auto* list = dynamic_cast<UIComboBoxWnd*>(popup)) list->SetOwner(this);
    // Starts as the local point just under the lower left corner; ToScreen turns it into screen
    // coordinates in place.
    int sx = 0, sy = height;
    ToScreen(sx, sy);
    popup->Move(sx, sy);
}

void UINewComboBoxCtrl::ShowText(const std::string& shown) {
    if (text) text->SetText(shown, 0);
}

void UINewComboBoxCtrl::InvalidateAround() {
    Invalidate();
    if (parent) parent->Invalidate();
    GetRoot()->Invalidate();
}

void UINewComboBoxCtrl::SelectItem(int index) {
    open = 0;
    if (index < 0) return;
    if (const std::string* item = ItemAt(items, index)) ShowText(*item);
    // Set before the parent is told, so its handler can already read the new index.
    selectedIndex = index;
    if (parent) parent->SendMsg(this, kMsgChosen, index);
    InvalidateAround();
}

void UINewComboBoxCtrl::SetItemText(int index, const std::string& itemText) {
    if (index >= 0 && static_cast<size_t>(index) < items.size()) {
        items[static_cast<size_t>(index)] = itemText;
        ShowText(itemText);
    }
    InvalidateAround();
}

std::string UINewComboBoxCtrl::GetSelectedText() const { return text ? text->fullText : std::string(); }

int UINewComboBoxCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgToggle:
            if (a == kButtonId) Toggle();
            return 0;
        case kMsgChosen: SelectItem(static_cast<int>(a)); return 0;
        default: return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}
