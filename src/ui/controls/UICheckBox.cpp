/*
 * Runs a check box and two kinds of radio button, each drawn from its state. A click on the check
 * box changes the state at once and then tells the parent. The radio buttons only report the press
 * with their value; their mark moves when kMsgSetState comes in, so the click itself changes
 * nothing on screen. On the check box and the labelled radio button, hovering shows the label
 * itself when it is cut off and no tip is set.
 */
#include "ui/controls/UICheckBox.h"

#include "network/CReplayMgr.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UIPaths.h"

#include <algorithm>

namespace {

constexpr int kLabelGap = 3;
constexpr int kDefaultFace = 0;

int BitmapWidth(CBitmapRes* bitmap) { return bitmap ? bitmap->width : 0; }

}  // namespace

void UICheckBox::LoadBoth() {
    LoadServiceBitmap(checkedBitmap);
    LoadServiceBitmap(uncheckedBitmap);
}

// The checked bitmap alone sets the size; if it does not load, the old size stays.
void UICheckBox::SetBitmaps(const std::string& checkedName, const std::string& uncheckedName) {
    checkedBitmap = checkedName;
    uncheckedBitmap = uncheckedName;
    if (CBitmapRes* checked = LoadServiceBitmap(checkedBitmap)) {
        width = checked->width;
        height = checked->height;
    }
    LoadServiceBitmap(uncheckedBitmap);
}

void UICheckBox::SetBitmapsAndLabel(const std::string& checkedName, const std::string& uncheckedName,
                                    const char* text) {
    checkedBitmap = checkedName;
    uncheckedBitmap = uncheckedName;
    LoadBoth();
    label = text ? text : "";
    FitToLabel();
}

// The width is text, bitmap and gap: 50 + 13 + 3 = 66. The present height is passed on, as Resize
// raises it to the label's height where needed. Without a label the size is left alone.
void UICheckBox::FitToLabel() {
    if (label.empty()) return;
    const std::string& name = state == 1 ? checkedBitmap : uncheckedBitmap;
    const int w = GetTextWidth(label.c_str(), 0, kDefaultFace, 12, false, false) +
                  BitmapWidth(LoadControlBitmap(name, true)) + kLabelGap;
    if (w != width || height < LabelHeight()) Resize(w, height);
}

int UICheckBox::LabelHeight() {
    return label.empty() ? 0 : GetTextHeight(label.c_str(), 0, kDefaultFace, labelSize, false, false);
}

void UICheckBox::Resize(int w, int h) { UIWindow::Resize(w, std::max(h, LabelHeight())); }

// Two things cut a label: too little room in the box, or a box reaching past its parent's right
// edge. At width 80 with a bitmap of 13 the room is 64, so a label of 70 is cut.
bool UICheckBox::LabelCut() {
    if (label.empty()) return false;
    const std::string& name = state == 1 ? checkedBitmap : uncheckedBitmap;
    const int room = width - BitmapWidth(LoadControlBitmap(name, true)) - kLabelGap;
    return GetTextWidth(label.c_str(), 0, kDefaultFace, labelSize, false, false) > room ||
           (parent && x + width > parent->width);
}

void UICheckBox::Toggled() {
    Invalidate();
    if (UIWindow* root = GetRoot(); root && root != this) root->Invalidate();
}

// Tells the parent even though the change came from code. A parent that sets the box while
// handling kMsgChanged should use SetCheckQuiet, or it is called again from inside its own
// handler. Both do nothing while the box is disabled.
void UICheckBox::SetCheck(int checked) {
    if (disabled) return;
    state = checked;
    Toggled();
    if (parent) parent->SendMsg(this, kMsgChanged, windowId, state);
}

void UICheckBox::SetCheckQuiet(int checked) {
    if (disabled) return;
    state = checked;
    Toggled();
}

void UICheckBox::SetHidden(bool hide) {
    hidden = hide;
    SetShow(hide ? 0 : 1);
    Invalidate();
}

// Null keeps the present tip; an empty string removes it.
void UICheckBox::SetToolTip(const char* text) {
    if (text) toolTip = text;
}

void UICheckBox::OnLBtnDown(int, int) {
    if (disabled || g_replayPlaying) return;
    // Flips between 0 and 1 and relies on the state being one of them. It is stored before the
    // messages go out, so the parent already finds the new value.
    state = 1 - state;
    Toggled();
    if (!parent) return;
    parent->SendMsg(this, kMsgChanged, windowId, state);
    if (sendExtra) parent->SendMsg(this, kMsgExtra, extraArg, 0);
}

void UICheckBox::OnMouseHover(int px, int py) {
    if (disabled) return;
    OnMouseMove(px, py);
    // Without a tool tip of its own, a label the window cuts off shows whole.
    const std::string& tip = toolTip.empty() && LabelCut() ? label : toolTip;
    if (tip.empty()) return;
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    ShowModeBalloon(tip, sx, sy);
}

void UICheckBox::OnMouseShape(int, int) {
    if (!disabled) SetModeCursor(kCursorActive);
}

// A disabled box shows neither bitmap nor label, just the colour key. A state other than 0 or 1
// draws no bitmap, and the label then moves left to the gap alone.
void UICheckBox::OnDraw() {
    if (checkedBitmap.empty() || uncheckedBitmap.empty()) return;
    if (disabled) {
        ClearDC(kColourKey);
        return;
    }
    if (hidden) return;
    CBitmapRes* bitmap = nullptr;
    if (state == 1) bitmap = LoadServiceBitmap(checkedBitmap);
    if (state == 0) bitmap = LoadServiceBitmap(uncheckedBitmap);
    if (bitmap) DrawBitmap(0, (height - bitmap->height) / 2, bitmap, false);
    if (!label.empty())
        TextOut(BitmapWidth(bitmap) + kLabelGap, 0, label.c_str(), 0, kDefaultFace, labelSize,
                static_cast<uint32_t>(labelColour), false, false);
}

void UIRadioBtn::SetText(const char* text) {
    label = text ? text : "";
    // Never lower than the label's text, which is centred in the button.
    if (const int th = label.empty() ? 0 : GetTextHeight(label.c_str(), 0, 0, labelSize, false, false); th > height)
        UIWindow::Resize(width, th);
    Invalidate();
}

// The text offsets, 13 for the built-in bitmaps and bitmap width plus 3 for named ones, must match
// those in OnDraw, or the tip appears for the wrong labels.
bool UIRadioBtn::LabelCut() {
    if (label.empty()) return false;
    const std::string& name = state == 0 ? uncheckedBitmap : checkedBitmap;
    const int bw = name.empty() ? 13 : BitmapWidth(LoadServiceBitmap(name)) + 3;
    return bw + GetTextWidth(label.c_str(), 0, 0, labelSize, false, false) > width;
}

void UIRadioBtn::OnLBtnDown(int, int) {
    if (parent && enabled) parent->SendMsg(this, kMsgPressed, windowId, value);
}

void UIRadioBtn::OnMouseHover(int px, int py) {
    OnMouseMove(px, py);
    // Without a tool tip of its own, a label the button cuts off shows whole.
    const std::string& tip = toolTip.empty() && LabelCut() ? label : toolTip;
    if (tip.empty()) return;
    int sx = 10, sy = -20;
    ToScreen(sx, sy);
    ShowModeBalloon(tip, sx, sy);
}

int UIRadioBtn::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgSetState) {
        state = static_cast<int>(a);
        Invalidate();
    }
    return 0;
}

void UIRadioBtn::OnDraw() {
    ClearDC(kColourKey);
    const uint32_t colour = enabled == 1 ? static_cast<uint32_t>(labelColour) : kGreyLabel;
    if (!checkedBitmap.empty() && !uncheckedBitmap.empty()) {
        CBitmapRes* bitmap = LoadServiceBitmap(state == 0 ? uncheckedBitmap : checkedBitmap);
        const int bw = bitmap ? bitmap->width : 0;
        if (bitmap) DrawBitmap(0, static_cast<int>((height - bitmap->height) * 0.5), bitmap, true);
        const int th = GetTextHeight(label.c_str(), 0, 0, labelSize, false, false);
        TextOut(bw + 3, static_cast<int>((height - th) * 0.5), label.c_str(), 0, 0, labelSize, colour, false,
                false);
        return;
    }
    const char* name = state == 0 ? "radiobtn_off.bmp" : secondLook ? "radiobtn_on1.bmp" : "radiobtn_on.bmp";
    if (CBitmapRes* bitmap = LoadControlBitmap(std::string(kUiFolder) + name, true))
        DrawBitmap(0, 0, bitmap, false);
    TextOut(13, 0, label.c_str(), 0, 0, labelSize, colour, false, false);
}

namespace {

// Gives null for an empty name and for a resource that is not a bitmap, so callers need just one
// test.
CBitmapRes* RawBitmap(const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(name.c_str()));
}

}  // namespace

// The button grows to the largest bitmap set and does not shrink: 40 x 20 followed by 30 x 25
// gives 40 x 25. A look outside 0 to 3 still resizes and returns true, but its name is not stored.
bool UIBmpRadioBtn::SetBitmapName(const std::string& name, int look) {
    CBitmapRes* bitmap = RawBitmap(name);
    if (!bitmap) return false;
    UIWindow::Resize(std::max(width, static_cast<int>(bitmap->width)), std::max(height, static_cast<int>(bitmap->height)));
    if (look >= 0 && look <= 3) bitmapNames[look] = name;
    return true;
}

// Centring is worked out now, from the present caption and size, so both must be set first; later
// changes do not move the text. A caption 50 wide in a button of 80 starts at 15. A second call
// for the same look replaces the first style.
void UIBmpRadioBtn::SetStateCaption(int look, int size, uint32_t colour, int bold, bool shadow, int sx, int sy) {
    const char* text = caption.c_str();
    if (sx == kCentred) sx = static_cast<int>((width - GetTextWidth(text, 0, 0, size, bold != 0, false)) * 0.5);
    if (sy == kCentred) sy = static_cast<int>((height - GetTextHeight(text, 0, 0, size, bold != 0, false)) * 0.5);
    const UIBmpTextButton::CaptionStyle style{look, sx, sy, size, bold, colour, shadow};
    for (UIBmpTextButton::CaptionStyle& s : styles)
        if (s.look == look) {
            s = style;
            return;
        }
    styles.push_back(style);
}

// Disabled wins over selected, and selected over hovered, so hovering a selected button does not
// change its look.
int UIBmpRadioBtn::Look() const {
    if (disabled) return 3;
    if (state == 1) return 2;
    return hovered ? 1 : 0;
}

void UIBmpRadioBtn::OnDraw() {
    ClearDC(kColourKey);
    const int look = Look();
    if (CBitmapRes* bitmap = RawBitmap(bitmapNames[look])) DrawBitmap(0, 0, bitmap, false);
    UIBmpTextButton::DrawCaption(*this, caption, styles, look);
}

void UIBmpRadioBtn::OnLBtnDown(int, int) {
    if (parent) parent->SendMsg(this, kMsgPressed, windowId, value);
}

void UIBmpRadioBtn::OnMouseHover(int, int) {
    if (toolTip.empty()) return;
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    ShowModeBalloon(toolTip, sx, sy);
}

void UIBmpRadioBtn::OnMouseEnter() {
    hovered = true;
    Invalidate();
}

void UIBmpRadioBtn::OnMouseLeave() {
    hovered = false;
    Invalidate();
}

// Other messages end here with 0 and are not passed to a base class.
int UIBmpRadioBtn::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgSetState) {
        state = static_cast<int>(a);
        Invalidate();
    }
    return 0;
}
