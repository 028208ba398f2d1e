/*
 * Labels, pictures and picture slots that hand mouse input to their parent window. A label keeps
 * the whole text beside the text it draws, and a flag set when the two differ by cutting decides
 * whether hovering opens a balloon. The picture control stores a name and looks the bitmap up
 * again when drawn. A slot replaces the click forwarding with messages that carry its slot number.
 */
#include "ui/controls/UIStaticText.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/TextStep.h"

#include <cstdio>

namespace {

void ShowBalloon(const std::string& text, int sx, int sy) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, sx, sy, -1, 0);
}

// The cast gives null when the resource is not a bitmap, so callers have to test the result.
CBitmapRes* UiBitmap(const std::string& name) {
    const std::string path = GetClientInfo().serviceType != 0 ? ResolveUiPath(name) : name;
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path.c_str()));
}

}  // namespace

void UIPassiveWindow::OnLBtnDown(int px, int py) {
    // Adding the control's own position turns its coordinates into the parent's: with the control
    // at x 40, a press at 5 reaches the parent as 45. The other handlers below do the same.
    if (parent) parent->OnLBtnDown(px + x, py + y);
}
void UIPassiveWindow::OnLBtnDblClk(int px, int py) {
    if (parent) parent->OnLBtnDblClk(px + x, py + y);
}
void UIPassiveWindow::OnMouseMove(int px, int py) {
    if (parent) parent->OnMouseMove(px + x, py + y);
}
void UIPassiveWindow::OnMouseShape(int px, int py) {
    if (parent) parent->OnMouseShape(px + x, py + y);
}
void UIPassiveWindow::OnLBtnUp(int px, int py) {
    if (parent) parent->OnLBtnUp(px + x, py + y);
}
void UIPassiveWindow::OnRBtnDown(int px, int py) {
    if (parent) parent->OnRBtnDown(px + x, py + y);
}
void UIPassiveWindow::OnRBtnUp(int px, int py) {
    if (parent) parent->OnRBtnUp(px + x, py + y);
}
void UIPassiveWindow::OnWheel(int delta) {
    if (parent) parent->OnWheel(delta);
}

void UIStaticText::OnDraw() {
    ClearDC(background);
    const char* text = shownText.c_str();
    // Shadow and outline are drawn first, so the text itself lands on top of them.
    if (shadow) TextOut(1, 1, text, 0, fontFace, fontHeight, 0xFFFFFF, false, false);
    if (outlined) {
        TextOut(-1, 0, text, 0, fontFace, fontHeight, outlineColour, false, false);
        TextOut(1, 0, text, 0, fontFace, fontHeight, outlineColour, false, false);
        TextOut(0, 1, text, 0, fontFace, fontHeight, outlineColour, false, false);
    }
    // Red goes into the low byte and blue into the third: red 10, green 20, blue 255 pack to
    // 0xFF140A. The masks keep a value above 255 from spilling into its neighbour.
    const uint32_t colour = static_cast<uint32_t>(blue & 0xFF) << 16 | static_cast<uint32_t>(green & 0xFF) << 8 |
                            static_cast<uint32_t>(red & 0xFF);
    TextOut(0, 0, text, 0, fontFace, fontHeight, colour, bold != 0, italic != 0);
}

void UIStaticText::OnMouseMove(int px, int py) {
    OnMouseHover(px, py);
    UIPassiveWindow::OnMouseMove(px, py);
}

void UIStaticText::OnMouseHover(int, int) {
    // A label that shows its whole text needs no balloon.
    if (!clipped) return;
    int sx = -6, sy = -4;
    ToScreen(sx, sy);
    ShowBalloon(fullText, sx, sy);
}

void UIStaticText::SetText(const std::string& text, int outline) {
    shownText = fullText = text;
    outlined = outline;
    clipped = 0;
    Invalidate();
}

// Leaves the redraw to its callers and keeps the uncut text in fullText for the balloon. The flag
// measureBold affects the measuring alone, not how the text is drawn.
void UIStaticText::Clip(const std::string& text, bool measureBold) {
    fullText = text;
    clipped = 0;
    shownText = text;
    // Without a canvas the text stays uncut and the label does not count as clipped.
    if (!canvas) return;
    auto measure = [&](const std::string& t) {
        return GetTextWidth(t.c_str(), 0, fontFace, fontHeight, measureBold, false);
    };
    if (measure(text) <= width) return;
    clipped = 1;
    std::string copy = text;
    for (;;) {
        // Ends the loop even when nothing fits. "abcd" is tried as "abc...", "ab..." and "a...";
        // if that is still too wide, one byte is left and "a..." is kept anyway.
        if (copy.size() < 2) {
            shownText = copy + "...";
            return;
        }
        // The start of the last character, stepping from the front so a
        // trail byte is never taken for a lead byte.
        size_t last = 0;
        const int n = static_cast<int>(copy.size());
        for (size_t at = 0; at < copy.size();) {
            last = at;
            at += static_cast<size_t>(tal::CharLength(copy.data() + at, n - static_cast<int>(at)));
        }
        // Drops the last whole character, so a two-byte character goes in one step and is not
        // split.
        copy.resize(last);
        shownText = copy + "...";
        if (measure(shownText) <= width) return;
    }
}

void UIStaticText::SetTextClipped(const std::string& text) {
    Clip(text, bold != 0);
    Invalidate();
}

void UIStaticText::SetTextClippedWide(const std::string& text) {
    Clip(text, false);
    Invalidate();
}

void UIStaticText::SetTextAndFit(const std::string& text) {
    clipped = 0;
    shownText = fullText = text;
    Invalidate();
    // The width becomes the text's width plus 2 pixels, while the height stays as it was.
    Resize(GetTextWidth(text.c_str(), 0, fontFace, fontHeight, bold != 0, false) + 2, height);
}

void UIStaticText::SetTextFitOrClip(const std::string& text, int outline) {
    shownText = fullText = text;
    outlined = outline;
    clipped = 0;
    const int w = GetTextWidth(text.c_str(), 0, 0, fontHeight, bold != 0, false);
    // The present width is the upper limit: a wider text is cut to it, a narrower one shrinks the
    // control to the text. A text of 60 in a control of 100 leaves it 60 wide, and that is the
    // limit for the next call.
    if (w > width) SetTextClipped(text);
    else Resize(w, height);
    Invalidate();
}

void UIStaticText::SetNumber(int n) {
    // Sixteen bytes hold the longest 32-bit value, "-2147483648", with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    shownText = fullText = buffer;
    clipped = 0;
    Invalidate();
}

void UIStaticText::SetTextColor(int r, int g, int b) {
    red = r, green = g, blue = b;
    Invalidate();
}

void UIStaticBitmap::SetBitmap(const std::string& name) {
    bitmapName = name;
    // The name is stored even if the bitmap does not load; the control then keeps its old size.
    if (CBitmapRes* bitmap = UiBitmap(name)) Resize(bitmap->width, bitmap->height);
}

void UIStaticBitmap::OnDraw() {
    if (bitmapName.empty()) return;
    // State 0 draws the picture and state 1 clears to the colour key; other values draw nothing.
    if (state == 0) {
        const std::string path = ResolveUiPath(bitmapName);
        DrawBitmap(0, 0, dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path.c_str())), true);
    } else if (state == 1) {
        ClearDC(kColourKey);
    }
}

void UIStaticBitmap::OnMouseHover(int px, int py) {
    if (passHover && parent) parent->OnMouseHover(px, py);
    if (toolTip.empty()) return;
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    ShowBalloon(toolTip, sx, sy);
}

void UISlotBitmap::OnCreate(int w, int h) {
    if (slotKind != 1) return;
    const std::string base = std::string(kUiFolder) + "select_character\\btn_add_";
    addButton = AddBitmapButton(*this, kAddButtonId, 0, 0, {base + "out.bmp", base + "over.bmp", base + "press.bmp"});
    // Centres the button: in a slot 100 wide, a button 40 wide goes to x 30.
    addButton->Move((w - addButton->width) / 2, (h - addButton->height) / 2);
}

void UISlotBitmap::OnLBtnDown(int, int) {
    if (!parent) return;
    // The slot number goes first, so the parent has it before the command that follows. The right
    // click sends the same pair with 211 added to the command.
    parent->SendMsg(this, 13, slot);
    parent->SendMsg(this, 6, windowId, 0);
}

void UISlotBitmap::OnRBtnDown(int, int) {
    if (!parent) return;
    parent->SendMsg(this, 13, slot);
    parent->SendMsg(this, 6, windowId, 211);
}

void UISlotBitmap::OnLBtnDblClk(int, int) {
    if (parent) parent->SendMsg(this, 6, 169, 0);
}

int UISlotBitmap::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Message 13 sets the state that OnDraw reads, whereas the 13 this slot sends to its parent
    // carries the slot number.
    if (msg == 13) {
        state = static_cast<int32_t>(a);
        Invalidate();
        return 0;
    }
    // The button's press is passed on with the slot number added, so the parent can tell which
    // slot it came from.
    if (msg == 6 && a == kAddButtonId) {
        if (parent) parent->SendMsg(this, 6, kAddButtonId, slot);
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
