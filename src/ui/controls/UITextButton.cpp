/*
 * Draws buttons whose face is a caption and reports clicks on them to the parent. SetCaption sets
 * text, colours and a rough size, which FitToCaption or FitCaption can replace by a measured one.
 * Mouse moves pick the colour and state that OnDraw and later releases build on. A navigation link
 * instead acts on the press, passing its target to one handler shared by all such links.
 */
#include "ui/controls/UITextButton.h"

#include "ui/controls/UITextFit.h"
#include "ui/controls/text/Base62.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

// A function-local static is built on first use, so the handler can be set even during static
// initialisation elsewhere; it is empty until then.
UINaviLinkButton::MapTargetHandler& MapTarget() {
    static UINaviLinkButton::MapTargetHandler handler;
    return handler;
}

}  // namespace

void UITextButton::SetCaption(const std::string& text, uint32_t colour, int face, int size, bool isOutlined,
                              bool isUnderlined) {
    caption = shownCaption = text;
    normalColour = hoverColour = currentColour = colour;
    fontFace = face;
    fontSize = size;
    outlined = isOutlined;
    underlined = isUnderlined;
    // A rough width of half the font size per byte: 10 bytes at size 12 with an outline give 60 +
    // 4 + 12 = 76.
    const int w = size * static_cast<int>(text.size()) / 2 + 4 * (outlined ? 1 : 0) + 12;
    const int h = size + 2;
    Resize(w, h);
    OnCreate(w, h);
    OnCreated(w, h);
}

void UITextButton::FitToCaption() {
    if (caption.empty()) return;
    shownCaption = caption;
    Resize(GetTextWidth(caption.c_str(), 0, fontFace, fontSize, outlined, false) + 2, fontSize + 2);
}

// Measures first, since width must hold the full caption's width for the comparison. A caption
// that fits keeps its own size and boxHeight is not used.
void UITextButton::FitCaption(int boxWidth, int boxHeight) {
    if (caption.empty()) return;
    FitToCaption();
    if (boxWidth >= width) return;
    shownCaption = ::EllipsizeToWidth(*this, caption, boxWidth, fontFace, fontSize, outlined);
    Resize(boxWidth, boxHeight);
}

// Takes the current x and y as the box's corner, so a second call shifts the button again. At x
// 10, a width of 60 in a box of 100 moves to 30.
void UITextButton::CenterIn(int boxWidth, int boxHeight) {
    Move(x + (boxWidth - width) / 2, y + (boxHeight - height) / 2);
}

void UITextButton::OnDraw() {
    ClearDC(kColourKey);
    if (parent) parent->Invalidate();
    if (outlined)
        DrawTextOutlined(1, 1, shownCaption.c_str(), 0, currentColour, outlineColour, fontFace, fontSize, true, false);
    else
        TextOut(1, 1, shownCaption.c_str(), 0, fontFace, fontSize, currentColour, false, false);
    if (underlined) FillBox(0, height - 1, width, 1, currentColour);
}

void UITextButton::OnMouseMove(int px, int py) {
    if (disabled) return;
    const bool inside = Inside(px, py);
    const bool held = UIWindowMgr::GetInstance().GetCapture() == this;
    currentColour = inside ? hoverColour : normalColour;
    // State 0 is outside, 1 hovered and 2 hovered while this button holds the capture; a repaint
    // is asked for just when it changes.
    const int next = inside ? (held ? 2 : 1) : 0;
    if (next != state) {
        state = next;
        Invalidate();
    }
}

void UITextButton::OnMouseHover(int px, int py) {
    // The parent expects its own coordinates, so the button's position is added.
    if (parent) parent->OnMouseHover(px + x, py + y);
    UIButton::OnMouseHover(px, py);
}

void UITextButton::Release(int px, int py, int msg) {
    bool inside = false;
    if (!ReleaseCapture(px, py, inside)) return;
    if (inside && parent) parent->SendMsg(this, msg, windowId, value);
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}

void UITextButton::OnLBtnUp(int px, int py) { Release(px, py, kMsgLinkClick); }

void UITextButton::OnRBtnDown(int, int) {
    if (disabled) return;
    if (parent) parent->SendMsg(this, kMsgRightClick, windowId, value);
    Invalidate();
}

void UITextButton::OnRBtnUp(int px, int py) { Release(px, py, kMsgRightClick); }

void UITextButton::OnWheel(int delta) {
    // Handing the wheel on lets a scrolling parent move while the pointer is over a button.
    if (parent) parent->OnWheel(delta);
}

void UINaviLinkButton::SetMapTargetHandler(MapTargetHandler handler) { MapTarget() = std::move(handler); }

// Reads the link from its end: the four characters before the closing marker are two base-62
// digits each for x and y, and the rest is the map name. For town0A0B the map is "town", x comes
// from "0A" and y from "0B". A missing closing marker, an empty map name or an unset handler makes
// the press do nothing.
void UINaviLinkButton::OnLBtnDown(int, int) {
    constexpr std::string_view open = "<NAVIL>", close = "</NAVIL>";
    const size_t end = linkText.find(close);
    if (end == std::string::npos || end < 4) return;
    const std::string_view link(linkText);
    const int cellX = DecodeBase62(link.substr(end - 4, 2));
    const int cellY = DecodeBase62(link.substr(end - 2, 2));
    std::string_view map = link.substr(0, end - 4);
    if (map.find(open) != std::string_view::npos) map.remove_prefix(std::min(open.size(), map.size()));
    if (map.empty() || !MapTarget()) return;
    MapTarget()(std::string(map), cellX, cellY);
}
