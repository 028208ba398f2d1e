/*
 * Variants of the edit control that differ in how they handle Enter, draw their text or format it.
 * Those that act on Enter catch its message first and pass the others to their base. While a
 * control has focus, its text and selection live in the input buffer from ActiveLanguage, so code
 * that changes text must reload that buffer and then set the selection again. The currency variant
 * builds on the aligned one and regroups its digits in OnProcess.
 */
#include "ui/controls/UIEditVariants.h"

#include "app/CLanguage.h"
#include "foundation/StringUtils.h"
#include "platform/WindowMessages.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Emptied first because AppendText adds to the existing content. Callers that care about the
// selection set it afterwards.
void ReloadInput(const std::string& s) {
    ActiveLanguage().ClearInput();
    ActiveLanguage().AppendText(s);
}

}  // namespace

// ---- Enter moves on ------------------------------------------------------------------------------

int UIEditCtrl2::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgEnter) return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
    // Focus moves before the message is passed on, so whoever handles Enter already finds the next
    // control focused. Calling UIWindow directly leaves out the Enter handling of UIEditCtrl.
    UIWindowMgr::GetInstance().FocusNextControl();
    UIWindow::SendMsg(sender, msg, a, b, c, d);
    return 0;
}

int UIEditCtrl5::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgEnter) return UIEditCtrl4::SendMsg(sender, msg, a, b, c, d);
    UIWindowMgr::GetInstance().FocusNextControl();
    UIWindow::SendMsg(sender, msg, a, b, c, d);
    return 0;
}

// ---- Placeholder --------------------------------------------------------------------------------

int UIEditCtrl4::OnSetFocus() {
    // Clears whatever the field holds, entered text included, before the base handles the focus.
    text.clear();
    return UIEditCtrl::OnSetFocus();
}

void UIEditCtrl4::SetPlaceholder(const char* s) {
    placeholder = s ? s : "";
    LimitLength();
    // With focus the placeholder goes into the buffer fully selected, so the next typed character
    // replaces it. Without focus the text is left alone and the caret goes to its end.
    if (HasFocus()) {
        ReloadInput(placeholder);
        ActiveLanguage().SetSelection(0, ActiveLanguage().GetInputLength());
    } else {
        anchor = 0;
        caret = static_cast<int32_t>(text.size());
    }
    if (parent) parent->Invalidate();
}

void UIEditCtrl4::DrawText() {
    // The placeholder is drawn just for an unfocused control in mode 1 without a second colour;
    // other cases use the base drawing.
    if (HasFocus() || secondColour != -1 || placeholderMode != 1) {
        UIEditCtrl::DrawText();
        return;
    }
    int tx = 3;
    // Shifts the text left by the width of the bytes scrolled out of view, with the offset capped
    // at the text's size.
    if (!fixedStart && scrollOffset != 0) tx = 3 - Width(text, static_cast<size_t>(std::min<int>(scrollOffset, text.size())));
    std::string shown = maskChar ? std::string(text.size(), static_cast<char>(maskChar)) : text;
    // Tested after masking, so the placeholder itself stays readable, and it starts at the left
    // margin whatever the scroll offset was.
    if (shown.empty()) shown = placeholder, tx = 3;
    TextOut(tx, textY, shown.c_str(), 0, 0, 12, static_cast<uint32_t>(placeholderColour), false, false);
    if (fixedStart && parent) parent->Invalidate();
    LayoutNaviLinks();
}

// ---- Reports its id ------------------------------------------------------------------------------

int UIEditCtrlVarId::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgEnter) return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
    // The parent gets a command carrying this control's id in place of the Enter message.
    if (parent) parent->SendMsg(this, kMsgCommand, windowId, 0, 0, 0);
    return 0;
}

int UIEditCtrlVarId::OnKillFocus() {
    UIEditCtrl::OnKillFocus();
    // Leaving the field reports to the parent just as Enter does, after the base has finished its
    // own focus handling.
    SendMsg(this, kMsgEnter);
    return 0;
}

void UIEditCtrlVarId::OnWheel(int delta) {
    if (parent) parent->OnWheel(delta);
}

void UIEditCtrlVarId::SetText(const char* s) {
    UIEditCtrl::SetText(s);
    Invalidate();
}

// ---- Over a bitmap ----------------------------------------------------------------------------------

void UIBitmapEditCtrl::SetBitmap(const std::string& name) {
    bitmapName = name;
    // A missing resource, or one of another type, gives null here; the name is kept and the size
    // stays as it was.
    if (auto* bitmap = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(ResolveUiPath(name).c_str())))
        Resize(bitmap->width, bitmap->height);
}

void UIBitmapEditCtrl::OnDraw() {
    ClearDC(0xFFFFFFFF);
    // The same resolved path the size came from: a bare name would miss in a localised tree.
    if (!bitmapName.empty())
        if (auto* bitmap = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(ResolveUiPath(bitmapName).c_str())))
            DrawBitmap(0, 0, bitmap, false);
    // Worked out again at each draw, since the height may have followed a new bitmap, and set
    // before DrawText reads it.
    textY = FitTextTop(3, height, 0, 12);
    DrawText();
}

// ---- Aligned ---------------------------------------------------------------------------------------

void UIEditCtrl_Custom::LimitLength() {
    if (!CutToLimit()) return;
    // The buffer never holds more than the limit either.
    if (HasFocus()) ReloadInput(text);
    PadToLimit();
}

// For a control 100 wide, text 40 wide and a left margin of 3, right alignment gives 57 and
// centring 30. Centring ignores the margin, and text wider than the control can give a negative
// start.
int UIEditCtrl_Custom::AlignedX(int left, const std::string& shown) {
    const int w = shown.empty() ? 0 : GetTextWidth(shown.c_str(), static_cast<int>(shown.size()), 0, 12, bold != 0, false);
    switch (alignment) {
    case kRight: return width - left - w;
    case kCentred: return static_cast<int>(width * 0.5 - w * 0.5);
    default: return left;
    }
}

void UIEditCtrl_Custom::DrawStyledText(int tx, int ty, const std::string& s) {
    if (s.empty()) return;
    TextOut(tx, ty, s.c_str(), 0, 0, 12, textColour, bold != 0, false);
    // The second colour is drawn one pixel to the left and on top of the first.
    if (secondColour != -1) TextOut(tx - 1, ty, s.c_str(), 0, 0, 12, static_cast<uint32_t>(secondColour), bold != 0, false);
}

void UIEditCtrl_Custom::DrawText() {
    const int left = 3 + insetX;
    const int ty = textY + insetY;
    if (!HasFocus()) {
        const std::string shown = maskChar ? std::string(text.size(), static_cast<char>(maskChar)) : text;
        DrawStyledText(AlignedX(left, shown), ty, shown);
    } else {
        // Bold measuring is switched on just for the sync and must be switched off again before
        // the plain measuring below.
        measureBold = bold != 0;
        SyncFromInput();
        measureBold = false;
        const Shown shown = FocusedShown();
        const int tx = AlignedX(left, shown.text);
        // Caret and selection are measured plain, as the base does.
        const int startX = Width(shown.text, static_cast<size_t>(shown.selStart));
        const int endX = Width(shown.text, static_cast<size_t>(shown.selEnd));
        // There are three cases: a plain caret, a composition in progress, whose box blinks and is
        // at least 2 pixels wide, and a selection, whose box is steady. The boxes are drawn before
        // the text so that they lie behind it.
        if (anchor == caret && shown.composition == 0) {
            DrawStyledText(tx, ty, shown.text);
            if (BlinkOn() && CaretAllowed()) TextOut(tx + startX - 2, ty, "|", 1, 0, 12, textColour, false, false);
        } else if (anchor == caret) {
            PlaceImeWindows(startX, endX);
            if (BlinkOn()) DrawSelectionBox(tx + startX, endX - startX < 3 ? 2 : endX - startX);
            DrawStyledText(tx, ty, shown.text);
        } else {
            DrawSelectionBox(tx + startX, endX - startX);
            DrawStyledText(tx, ty, shown.text);
        }
    }
    if (fixedStart && parent) parent->Invalidate();
}

// ---- Currency ----------------------------------------------------------------------------------------

namespace {

// Skips everything but digits, so "1,234" gives 1234, "-5" gives 5 and an empty string gives 0.
int64_t ParseDigits(const std::string& s) {
    int64_t value = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') continue;
        const int digit = ch - '0';
        // A pasted run of digits stops at the largest value instead of wrapping.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return std::numeric_limits<int64_t>::max();
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

int64_t UIEditCtrl_Currency::GetValue() { return ParseDigits(GetText()); }

void UIEditCtrl_Currency::OnProcess() {
    UIEditCtrl_Custom::OnProcess();
    const bool focused = HasFocus();
    const std::string current = focused ? ActiveLanguage().GetInputText() : text;
    // Compares lengths with what the last formatting left, so the reload below does not start
    // another round on the next call.
    if (static_cast<int>(current.size()) == lastFormattedLength) return;
    int a = anchor, c = caret;
    if (focused) ActiveLanguage().GetSelection(a, c);
    // Counted in the old text before it is replaced. Taking these commas off a position leaves the
    // number of digits in front of it.
    const int commasBefore =
        static_cast<int>(std::count(current.begin(), current.begin() + std::clamp<int>(a, 0, current.size()), ','));
    const bool anyDigit = std::any_of(current.begin(), current.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    char buffer[32];
    text = FormatThousands64(ParseDigits(current), buffer, sizeof buffer);
    LimitLength();
    if (focused) ReloadInput(text);
    const int n = static_cast<int>(text.size());
    // Removes the old commas and adds the new ones in front of the position. n / 4 is the number
    // of commas in the grouped text and (n - p) / 4 those behind p. For "12345" with the caret at
    // 2, the new text "12,345" has n 6, and 2 + 1 - 1 - 0 stays at 2.
    auto place = [&](int p) { return p + n / 4 - (n - p) / 4 - commasBefore; };
    a = anyDigit ? place(a) : 1;
    c = anyDigit ? place(c) : 1;
    anchor = std::clamp(a, 0, n);
    caret = std::clamp(c, 0, n);
    // Must follow ReloadInput, which replaces the buffer's content.
    if (focused) ActiveLanguage().SetSelection(anchor, caret);
    lastFormattedLength = n;
    Invalidate();
}

int UIEditCtrl_Currency::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 256 && HasFocus()) {
        CLanguage& input = ActiveLanguage();
        int an = 0, ca = 0;
        input.GetSelection(an, ca);
        const std::string& s = input.GetInputText();
        auto at = [&](int i) { return i >= 0 && i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : '\0'; };
        // Adjusts the selection before the base sees the key. In "12,345" with the caret at 3 it
        // steps before the comma, so the 2 goes; in "1,234" with the caret at 2 it selects "1,".
        if (an == ca && a == tal::platform::VK_BACK) {
            // A digit and its comma go together.
            if (ca > 2 && at(ca - 1) == ',') input.SetSelection(ca - 1, ca - 1);
            else if (ca <= 2 && at(1) == ',') input.SetSelection(0, 2);
        } else if (an == ca && a == tal::platform::VK_DELETE) {
            // Delete mirrors this: in "12,345" with the caret at 2 it steps past the comma, so the
            // 3 goes; at the start of "1,234" it selects "1,".
            if (ca > 0 && at(ca) == ',') input.SetSelection(ca + 1, ca + 1);
            else if (ca == 0 && at(1) == ',') input.SetSelection(0, 2);
        }
    }
    return UIEditCtrl_Custom::SendMsg(sender, msg, a, b, c, d);
}
