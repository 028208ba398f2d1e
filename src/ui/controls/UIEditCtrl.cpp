/*
 * Edits one line of text that has two homes: the control's own string, and the shared input buffer
 * while the control has the focus. OnSetFocus loads the buffer, and SyncFromInput brings text and
 * selection back and works out the scroll offset, so focused code syncs before it trusts the
 * members. Drawing runs from OnDraw through DrawText to LayoutNaviLinks, which places a child
 * button over each link caption in the text. Buttons and captions are tied only by searching the
 * text for the caption, so both must be built by the same functions.
 */
#include "ui/controls/UIEditCtrl.h"

#include "app/CLanguage.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/Clock.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr uint32_t kNaviCaptionColour = 0x9E68F0;
constexpr int kBlinkMs = 500;
constexpr int kCandidateWnd = 51;
constexpr int kKeyStrokeWnd = 85;

}  // namespace

UIEditCtrl::UIEditCtrl() { text.reserve(255); }

bool UIEditCtrl::HasFocus() const { return UIWindowMgr::GetInstance().GetFocus() == this; }

std::string UIEditCtrl::GetText() {
    if (HasFocus()) SyncFromInput();
    return text;
}

// While focused, the length comes straight from the buffer, without copying the text back.
int UIEditCtrl::GetTextLength() {
    return HasFocus() ? ActiveLanguage().GetInputLength() : static_cast<int>(text.size());
}

void UIEditCtrl::SetText(const char* newText) {
    LoadText(newText);
    if (parent) parent->Invalidate();
}

void UIEditCtrl::LoadText(const char* newText) {
    text = newText ? newText : "";
    // Must come before the buffer is filled, so that the buffer receives the limited text.
    LimitLength();
    if (HasFocus()) {
        ActiveLanguage().ClearInput();
        ActiveLanguage().AppendText(text);
        ActiveLanguage().SetSelection(0, ActiveLanguage().GetInputLength());
    } else {
        anchor = 0;
        caret = static_cast<int32_t>(text.size());
    }
}

void UIEditCtrl::LimitLength() {
    // Only text that was too long is padded. With a limit of 5, four one-byte characters and a
    // two-byte one are cut to 4 bytes and then filled with one space; a text of 3 bytes stays at
    // 3.
    if (CutToLimit()) PadToLimit();
}

void UIEditCtrl::PadToLimit() {
    if (static_cast<int>(text.size()) < maxLength) text.append(static_cast<size_t>(maxLength) - text.size(), ' ');
}

bool UIEditCtrl::CutToLimit() {
    if (static_cast<int>(text.size()) <= maxLength) return false;
    const int n = static_cast<int>(text.size());
    int at = 0;
    // Whole characters only: one that would straddle the limit goes.
    while (at < n) {
        // With a limit of 5 and two-byte characters, the position goes 2, 4, and stops because 6
        // is too far, which leaves 4 bytes.
        const int next = at + tal::CharLength(text.data() + at, n - at);
        if (next > maxLength) break;
        at = next;
    }
    text.resize(static_cast<size_t>(at));
    return true;
}

void UIEditCtrl::SetCaretPos(int position) {
    // Positions are byte offsets, and one past the end lands on the end.
    anchor = caret = std::min(position, static_cast<int>(text.size()));
    if (HasFocus()) ActiveLanguage().SetSelection(anchor, caret);
}

void UIEditCtrl::MoveCaretToEnd() {
    if (HasFocus()) {
        // The anchor and caret members are left alone here; the next SyncFromInput copies them
        // from the buffer.
        ActiveLanguage().SetSelection(ActiveLanguage().GetInputLength(), ActiveLanguage().GetInputLength());
    } else {
        anchor = caret = static_cast<int32_t>(text.size());
    }
}

void UIEditCtrl::SelectAll() {
    if (HasFocus()) {
        ActiveLanguage().SetSelection(0, ActiveLanguage().GetInputLength());
    } else {
        anchor = 0;
        caret = static_cast<int32_t>(text.size());
    }
}

void UIEditCtrl::SetBackColor(int r, int g, int b) {
    backRed = r, backGreen = g, backBlue = b;
    Invalidate();
}

void UIEditCtrl::SetFrameColor(int r, int g, int b) { frameRed = r, frameGreen = g, frameBlue = b; }

void UIEditCtrl::SetTextColor(int r, int g, int b, int32_t second) {
    textColour = GdiColour(r, g, b);
    secondColour = second;
    Invalidate();
}

int UIEditCtrl::OnSetFocus() {
    CLanguage& input = ActiveLanguage();
    // The buffer is shared, so what it held before has to go before this control's text is added.
    input.ClearInput();
    input.SetInputLimit(maxLength);
    input.AppendText(text);
    input.SetInputFlag(maskChar != 0 ? 1 : 0);
    anchor = 0;
    caret = static_cast<int32_t>(text.size());
    // The buffer's selection is touched only if the window manager already names this control as
    // the focused one.
    if (HasFocus()) input.SetSelection(0, input.GetInputLength());
    scrollOffset = 0;
    Invalidate();
    return 0;
}

int UIEditCtrl::OnKillFocus() {
    // Last chance to take the text over, so it comes before the password clean-up. It does not ask
    // HasFocus first.
    SyncFromInput();
    // A password's bytes do not stay in the shared buffer.
    if (maskChar != 0) ActiveLanguage().OnInputFocusLost();
    Invalidate();
    return 0;
}

void UIEditCtrl::SyncFromInput() {
    CLanguage& input = ActiveLanguage();
    // Kept to tell which way the caret has moved since the last sync; the scroll rules below
    // depend on it.
    const int oldCaret = caret;
    input.GetTextWithComposition(text);
    int bufferAnchor = 0, bufferCaret = 0;
    input.GetSelection(bufferAnchor, bufferCaret);
    anchor = bufferAnchor;
    caret = bufferCaret;
    // This can shorten the text below the buffer's selection, so both ends are pulled in
    // afterwards and written back to the buffer.
    LimitLength();
    const int length = static_cast<int>(text.size());
    bool clamped = false;
    if (caret > length || anchor > length) {
        anchor = std::min(anchor, length);
        caret = std::min(caret, length);
        input.SetSelection(anchor, caret);
        clamped = true;
    }
    const int usable = width - 12;
    if (caret == 0) {
        scrollOffset = 0;
        return;
    }
    // A selection that covers the whole text shows it from its start.
    if (std::abs(bufferCaret - bufferAnchor) >= length) scrollOffset = 0;
    if (oldCaret < caret || clamped) {
        // Measures from the first visible byte to the caret; the view scrolls only if that stretch
        // is too wide. The offset is held to the caret so that substr and the byte count stay in
        // range.
        const std::string visible = text.substr(static_cast<size_t>(std::min(scrollOffset, caret)));
        if (Width(visible, static_cast<size_t>(caret - std::min(scrollOffset, caret))) + 3 > usable) {
            // The longest tail of the text that fits.
            int at = tal::CharLength(text.data(), length);
            while (at < length && Width(text.substr(static_cast<size_t>(at)), static_cast<size_t>(length - at)) + 3 > usable)
                at += tal::CharLength(text.data() + at, length - at);
            // The smaller offset wins: as far as the caret travelled, or far enough to leave a
            // fitting tail's worth of bytes before it. If 19 equal one-byte characters fit and a
            // 20th is typed, the tail starts at 1 and the offset becomes min(0 + 1, 20 - 19) = 1.
            // A paste that takes the caret from 19 to 40 gives min(21, 40 - 19) = 21.
            scrollOffset = std::min(scrollOffset + caret - oldCaret, caret - (length - at));
        }
    } else if (caret < oldCaret) {
        // Moving left scrolls only when the caret has passed the first visible byte and the text
        // before it would fit unscrolled. The view shifts by the caret's own step: from 12 to 2
        // with an offset of 5 gives -5, which the last line raises to 0.
        if (Width(text, static_cast<size_t>(caret)) + 3 < usable && caret < scrollOffset)
            scrollOffset += caret - oldCaret;
    }
    if (scrollOffset < 0) scrollOffset = 0;
}

void UIEditCtrl::OnDraw() {
    // Darkens a disabled control by 30 per component. Values of 30 or less stay as they are, so
    // none goes negative: 255 becomes 225, 31 becomes 1, 30 stays 30.
    auto dim = [&](int c) { return disabled && c > 30 ? c - 30 : c; };
    const uint32_t back = GdiColour(dim(backRed), dim(backGreen), dim(backBlue));
    if (borderless) {
        ClearDC(back);
    } else {
        FillRect(GdiColour(frameRed, frameGreen, frameBlue));
        const int inner[4] = {1, 1, width - 1, height - 1};
        FillRect(back, inner);
    }
    // Raised when a 15-pixel cell would not fit below the margin.
    textY = FitTextTop(verticalOffset + 2, height, 0, 12);
    // Needs textY, by which the text, the caret and the link buttons are all placed.
    DrawText();
}

void UIEditCtrl::DrawShown(int tx, const std::string& shown) {
    // A second colour of -1 means plain text; any other value is drawn through DrawTextBold with
    // both colours.
    if (secondColour == -1)
        TextOut(tx, textY, shown.c_str(), 0, 0, 12, textColour, false, false);
    else
        DrawTextBold(tx, textY, shown.c_str(), textColour, static_cast<uint32_t>(secondColour), 0, 0, 12);
    if (fixedStart && parent) parent->Invalidate();
}

void UIEditCtrl::DrawSelectionBox(int bx, int boxWidth) {
    // Clips the box to the 3-pixel left margin, taking the cut from its width: x -7 and width 20
    // become x 3 and width 10. A box scrolled wholly out of view ends with no width and is
    // skipped.
    if (bx < 3) {
        boxWidth -= 3 - bx;
        bx = 3;
    }
    if (bx >= width || boxWidth <= 0) return;
    boxWidth = std::min(boxWidth, width - bx);
    FillBox(bx, 0, boxWidth, height, GetColorChipGdi(6, 2, kHighlightWithoutChip));
}

void UIEditCtrl::DrawText() {
    int tx = 3;
    // Scrolled text starts left of the control: if the hidden bytes are 40 pixels wide, drawing
    // begins at 3 - 40 = -37.
    if (!fixedStart && scrollOffset != 0) tx = 3 - Width(text, static_cast<size_t>(std::min<int>(scrollOffset, text.size())));
    if (!HasFocus()) {
        // The mask has one character per byte, so a two-byte character shows as two.
        DrawShown(tx, maskChar ? std::string(text.size(), static_cast<char>(maskChar)) : text);
        LayoutNaviLinks();
        return;
    }
    SyncFromInput();
    const Shown shown = FocusedShown();
    const int startX = Width(shown.text, static_cast<size_t>(shown.selStart));
    const int endX = Width(shown.text, static_cast<size_t>(shown.selEnd));
    // Three cases: a bare caret, a composition in progress, and a selection. In the last two the
    // box is painted before the text, which would otherwise be covered.
    if (anchor == caret && shown.composition == 0) {
        DrawShown(tx, shown.text);
        if (BlinkOn() && CaretAllowed()) TextOut(tx + startX - 2, textY, "|", 1, 0, 12, textColour, false, false);
    } else if (anchor == caret) {
        PlaceImeWindows(startX, endX);
        // A composition narrower than 3 pixels still gets a box 2 pixels wide, so something is
        // left to blink.
        if (BlinkOn()) DrawSelectionBox(tx + startX, endX - startX < 3 ? 2 : endX - startX);
        DrawShown(tx, shown.text);
    } else {
        DrawSelectionBox(tx + startX, endX - startX);
        DrawShown(tx, shown.text);
    }
    LayoutNaviLinks();
}

// Turns the selection into offsets within the string that is drawn, and expects SyncFromInput to
// have run. The tag in front shifts both ends, and the composition stretches the right one: caret
// 3, a tag of 4 bytes and a composition of 2 give 7 to 9.
UIEditCtrl::Shown UIEditCtrl::FocusedShown() {
    CLanguage& input = ActiveLanguage();
    Shown out;
    out.composition = static_cast<int>(input.GetCompositionString().size());
    out.selStart = std::min(anchor, caret);
    out.selEnd = std::max(anchor, caret);
    if (maskChar) {
        out.text.assign(text.size(), static_cast<char>(maskChar));
    } else {
        const std::string tag = input.GetCharsetTag(false);
        out.text = tag + text;
        out.selStart += static_cast<int>(tag.size());
        out.selEnd += static_cast<int>(tag.size()) + out.composition;
    }
    // Both ends are later used as byte counts for measuring, so they must stay inside the shown
    // string.
    out.selStart = std::clamp(out.selStart, 0, static_cast<int>(out.text.size()));
    out.selEnd = std::clamp(out.selEnd, 0, static_cast<int>(out.text.size()));
    return out;
}

// The phase comes from the clock alone: at 1200 ms the quotient is 2, so the caret is on; at 1700
// ms it is 3, so it is off.
bool UIEditCtrl::BlinkOn() { return (tal::platform::TimeGetTime() / kBlinkMs) % 2 == 0; }

bool UIEditCtrl::CaretAllowed() {
    const UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    return !(mgr.IsChatInputFocused() && mgr.m_chatMode == 0);
}

void UIEditCtrl::PlaceImeWindows(int candidateX, int keystrokeX) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    const std::pair<int, int> windows[] = {{kCandidateWnd, candidateX}, {kKeyStrokeWnd, keystrokeX}};
    for (const auto& [id, at] : windows) {
        UIWindow* window = mgr.GetWindow(id);
        if (!window) continue;
        // Starts 6 pixels below the control. Moving above keeps the same gap: with the control's
        // top at 580 and a height of 20, y is 606; a window 50 high then goes to 606 - 20 - 50 -
        // 12 = 524 and ends at 574.
        int sx = at, sy = height + 6;
        ToScreen(sx, sy);
        if (sx + window->width > mgr.m_screenWidth) sx = mgr.m_screenWidth - window->width;
        // No room below: above the control.
        if (sy + window->height > mgr.m_screenHeight) sy = sy - height - window->height - 12;
        window->Move(sx, sy);
    }
}

void UIEditCtrl::OnLBtnDown(int, int) {
    if (!disabled) UIWindowMgr::GetInstance().SetFocus(this);
}

void UIEditCtrl::OnMouseHover(int px, int py) {
    if (disabled) return;
    OnMouseMove(px, py);
    if (toolTip.empty()) return;
    int sx = 10, sy = -20;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(toolTip, sx, sy, -1, 0);
}

int UIEditCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // The base class gets the message first, while the typed text is still in the buffer;
        // clearing earlier would leave its handlers nothing to read.
        UIWindow::SendMsg(sender, msg, a, b, c, d);
        if (!keepText && HasFocus()) ActiveLanguage().ClearInput();
        return 0;
    case kMsgItemLink:
        // Here c carries a pointer to the item, which must stay valid during the call.
        ShowItemInfoPopup(reinterpret_cast<const ItemInfo*>(c), d);
        break;
    case kMsgNaviText:
        if (a) SetNaviText(reinterpret_cast<const char*>(a));
        break;
    default: break;
    }
    UIWindow::SendMsg(sender, msg, a, b, c, d);
    return 0;
}

std::string UIEditCtrl::NaviCaptionText(const std::string& link) {
    const CTagMgr* tags = CTagMgr::GetInstance();
    const std::string visible = tags ? tags->FormatNaviLink(link, false) : std::string();
    // The cut depends on the control's width, so the caption is rebuilt from the link whenever it
    // is needed. It matches the text only while it comes out the same as when it was inserted.
    return EllipsizeTextWide(visible.c_str(), width / 2);
}

std::string UIEditCtrl::NaviCaption(const std::string& link) { return "<" + NaviCaptionText(link) + ">"; }

void UIEditCtrl::DropLinkButton(UINaviLinkButton* button) {
    // Leaves the list before the child is removed, so linkButtons keeps no pointer to it.
    linkButtons.erase(std::remove(linkButtons.begin(), linkButtons.end(), button), linkButtons.end());
    RemoveChild(button, 1);
}

void UIEditCtrl::SetNaviText(const std::string& newText) {
    size_t oldAt = std::string::npos, oldLength = 0;
    bool hadLink = false;
    // Walks a copy, because DropLinkButton erases from linkButtons. The text itself is not changed
    // here, so the remembered place of the old caption still holds when the new one is put in.
    for (UINaviLinkButton* button : std::vector<UINaviLinkButton*>(linkButtons)) {
        if (button->windowId != kNaviButtonId) continue;
        hadLink = true;
        const std::string caption = NaviCaption(button->linkText);
        const size_t at = text.find(caption);
        if (at != std::string::npos) oldAt = at, oldLength = caption.size();
        DropLinkButton(button);
    }
    // Text without either tag is plain and replaces the whole content.
    if (newText.find("<NAVIL>") == std::string::npos && newText.find("</NAVIL>") == std::string::npos) {
        SetText(newText.c_str());
        return;
    }
    const CTagMgr* tags = CTagMgr::GetInstance();
    if (!tags) return;
    const std::string shown = tags->ConvertNaviLink(newText);
    if (static_cast<int>(text.size() + shown.size()) > maxLength) return;
    const std::string link = tags->ExtractNaviLink(newText);
    const std::string caption = NaviCaption(link);
    // A first link is appended. A later one takes the old caption's place: in "go <A> now" the old
    // caption is at 3 with length 3, so a new "<B>" gives "go <B> now".
    std::string result = text;
    if (!hadLink) result += shown;
    else if (oldAt != std::string::npos) result = text.substr(0, oldAt) + caption + text.substr(oldAt + oldLength);
    SetText(result.c_str());
    // LoadText leaves the whole text selected; this drops the selection and puts the caret behind
    // the text.
    anchor = caret = static_cast<int32_t>(text.size());
    if (HasFocus()) ActiveLanguage().SetSelection(anchor, caret);
    auto* button = new UINaviLinkButton;
    button->SetCaption(caption, kNaviCaptionColour, 0, 12, false, false);
    button->windowId = kNaviButtonId;
    button->linkText = link;
    AddChild(button);
    linkButtons.push_back(button);
}

// Returns false when the caption stands whole in the text. True tells LayoutNaviLinks to stop and
// take the text afresh, as it may have changed and the button may be gone.
bool UIEditCtrl::CheckNaviLink(UINaviLinkButton* button) {
    const std::string cut = NaviCaptionText(button->linkText);
    const size_t n = cut.size();
    size_t at = text.find(cut);
    // The empty case needs its own test, since searching for an empty string succeeds at 0.
    if (at == std::string::npos || n == 0) {
        DropLinkButton(button);
        return true;
    }
    const bool canRepair = HasFocus();
    int bufferAnchor = 0, bufferCaret = 0;
    if (canRepair) ActiveLanguage().GetSelection(bufferAnchor, bufferCaret);
    for (; at != std::string::npos; at = text.find(cut, at + 1)) {
        // The same words may also stand in the text as plain typing, so each occurrence is tried.
        // A lost bracket counts as a deletion only if the caret is where it was: in "<abc" the
        // words start at 1, and caret 4 matches 1 + 3, so bytes 0 to 4 go.
        const bool open = at > 0 && text[at - 1] == '<';
        const bool close = at + n < text.size() && text[at + n] == '>';
        if (open && close) return false;
        const bool repair = canRepair && ((open && bufferCaret == static_cast<int>(at + n)) ||
                                          (close && bufferCaret == static_cast<int>(at)));
        if (!repair) continue;
        // One key press removes the whole caption: what is left of its brackets goes too.
        const size_t from = open ? at - 1 : at;
        const size_t to = close ? at + n + 1 : at + n;
        text = text.substr(0, from) + text.substr(to);
        ActiveLanguage().ClearInput();
        ActiveLanguage().AppendText(text);
        DropLinkButton(button);
        return true;
    }
    // The words are there, but no occurrence is whole or has the caret at a missing bracket. The
    // button stays in the list.
    return true;
}

// Places the buttons and builds composedText, in which each caption is replaced by its full link.
// The variable prefix holds the shown text before the current button, and work what is still to be
// searched. For "go <A> now" with link L, the button goes behind "go " and composedText becomes
// "go L now".
void UIEditCtrl::LayoutNaviLinks() {
    const bool any = std::any_of(linkButtons.begin(), linkButtons.end(),
                                 [](UINaviLinkButton* b) { return b->windowId == kNaviButtonId; });
    if (!any) return;
    composedText.clear();
    std::string prefix;
    std::string work = text;
    for (UINaviLinkButton* button : std::vector<UINaviLinkButton*>(linkButtons)) {
        if (CheckNaviLink(button)) {
            work = text;
            break;
        }
        const std::string caption = NaviCaption(button->linkText);
        // Searches only behind the previous caption, so two equal captions get a button each. The
        // buttons must be listed in the order of the text.
        const size_t p = work.find(caption);
        if (p == std::string::npos) continue;
        composedText += work.substr(0, p);
        prefix += work.substr(0, p);
        const int s = static_cast<int>(prefix.size());
        // A caption that starts at or before the first visible byte gets no place in the line; its
        // button is parked at x 1000.
        if (scrollOffset != 0 && scrollOffset >= s) {
            button->Move(1000, textY - 1);
        } else {
            const size_t from = static_cast<size_t>(std::min<int>(scrollOffset, s));
            button->Move(Width(prefix.substr(from), prefix.size() - from) + 2, textY - 1);
        }
        if (HasFocus()) {
            int a = 0, c = 0;
            ActiveLanguage().GetSelection(a, c);
            const int n = static_cast<int>(caption.size()) - 2;
            // The caret may not rest inside a caption and jumps to the far end, so arrow keys
            // cross a link in one step. With s 3 and a caption of 8 bytes, n is 6 and the middle
            // is 7: caret 4 goes to 11, caret 10 goes to 3.
            if (s < c && c < s + n + 2) {
                const int moved = c < s + n / 2 + 1 ? s + n + 2 : s;
                ActiveLanguage().SetSelection(moved, moved);
            }
        }
        composedText += button->linkText;
        prefix += caption;
        work = work.substr(p + caption.size());
    }
    // Adds the text behind the last caption.
    composedText += work;
}
