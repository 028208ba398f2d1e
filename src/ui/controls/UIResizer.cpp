/*
 * Holds two pointer-driven controls. The grip records the pointer and the parent's size at the
 * press, and turns each later move into a requested size that it sends to the parent. The image
 * menu is configured by messages, follows the pointer with HitItem and reports the chosen item to
 * the window named by targetId. HitItem also stores the item size that OnDraw needs to place the
 * highlight.
 */
#include "ui/controls/UIResizer.h"

#include "resource/CBitmapRes.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>

namespace {

constexpr int kCursorNormal = 0;
// Serves twice: as the margin at the right and bottom edges that belongs to no item, and as the
// offset of a highlight flagged as shifted.
constexpr int kShift = 3;
constexpr uint32_t kMenuFace = 0x99A8AC;

}  // namespace

// The control takes the bitmap's size; when none loads, the old size stays but the name is kept.
void UIResizer::SetBitmap(const std::string& name) {
    bitmapName = name;
    if (CBitmapRes* bitmap = LoadServiceBitmap(name)) {
        width = bitmap->width;
        height = bitmap->height;
    }
}

void UIResizer::SetColors(uint32_t bar, uint32_t background) {
    Invalidate();
    barColour = bar;
    backgroundColour = background;
}

void UIResizer::SizeFor(int kind, int w0, int h0, int dx, int dy, int& w, int& h) {
    // Indexed by Kind, so the rows must keep the order of that enum. A left grip has sign -1:
    // dragging it 10 pixels left (dx = -10) from width 200 asks for 210. Kinds outside the table
    // leave the size as it was.
    static const struct {
        int sx, sy;
    } kSigns[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    w = w0;
    h = h0;
    if (kind < 0 || kind > kBottomRight) return;
    w += kSigns[kind].sx * dx;
    h += kSigns[kind].sy * dy;
}

void UIResizer::OnLBtnDown(int px, int py) {
    UIWindowMgr::GetInstance().SetCapture(this);
    // Screen coordinates are needed because the grip can move along with the window it resizes,
    // which would shift local ones during the drag.
    ToScreen(px, py);
    pressX = px;
    pressY = py;
    if (parent) {
        // Moves are measured against this starting size and the press point, so rounding or a
        // refused size does not add up over the drag.
        startWidth = parent->width;
        startHeight = parent->height;
    }
}

void UIResizer::OnMouseMove(int px, int py) {
    if (UIWindowMgr::GetInstance().GetCapture() != this) return;
    ToScreen(px, py);
    if (!parent) return;
    int w = 0, h = 0;
    SizeFor(kind, startWidth, startHeight, px - pressX, py - pressY, w, h);
    parent->SendMsg(this, kMsgResize, kind, w, h);
}

void UIResizer::OnLBtnUp(int, int) {
    if (UIWindowMgr::GetInstance().GetCapture() != this) return;
    if (parent) parent->AdjustPosition();
    UIWindowMgr::GetInstance().ReleaseCapture();
}

void UIResizer::OnMouseShape(int px, int py) {
    const bool over = px >= 0 && px < width && py >= 0 && py <= height;
    // While captured, the active cursor stays even when the pointer runs ahead of the grip.
    SetModeCursor(UIWindowMgr::GetInstance().GetCapture() == this || over ? kCursorActive : kCursorNormal);
}

void UIResizer::OnDraw() {
    if (!bitmapName.empty()) {
        if (CBitmapRes* bitmap = LoadServiceBitmap(bitmapName)) DrawBitmap(0, 0, bitmap, false);
        return;
    }
    // Without a bitmap name the grip is a plain area with a bar two pixels high along its top.
    ClearDC(backgroundColour);
    FillBox(0, 0, width, 2, barColour);
}

bool UIImgMenu::Disabled(int item) const {
    return item >= 0 && item < static_cast<int>(disabled.size()) && disabled[static_cast<size_t>(item)] != 0;
}

// Divides the menu evenly. With width 105 and 4 items, itemWidth is (105 - 3) / 4 = 25, so px 60
// is item 2. The division leaves 2 pixels over: px 101 gives 4, which the last line turns into
// item 3.
int UIImgMenu::HitItem(int px, int py) {
    if (itemCount <= 0 || px < 1 || px >= width - kShift || py < 1 || py >= height - kShift) return -1;
    int item = 0;
    if (horizontal) {
        itemWidth = (width - kShift) / itemCount;
        if (itemWidth <= 0) return -1;
        item = px / itemWidth;
    } else {
        itemHeight = (height - kShift) / itemCount;
        if (itemHeight <= 0) return -1;
        item = py / itemHeight;
    }
    return item < itemCount ? item : itemCount - 1;
}

void UIImgMenu::OnMouseHover(int px, int py) {
    const int hit = HitItem(px, py);
    if (hit == hotItem) return;
    hotItem = hit;
    Invalidate();
}

void UIImgMenu::OnMouseShape(int, int) { SetModeCursor(kCursorActive); }

void UIImgMenu::OnLBtnUp(int px, int py) {
    hotItem = HitItem(px, py);
    if (hotItem == -1 || Disabled(hotItem)) return;
    // Sent before the window below is deleted, so the target handles the choice first. If the
    // target is not open the choice is dropped, but the deletion still happens.
    if (UIWindow* target = UIWindowMgr::GetInstance().GetWindow(targetId)) target->SendMsg(nullptr, kMsgChosen, hotItem, windowId);
    UIWindowMgr::GetInstance().DeleteWindow(kClosedOnChoice);
}

int UIImgMenu::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const auto flagAt = [&](std::string& flags) {
        // Items are numbered from 1 here.
        if (a >= 1 && a <= static_cast<intptr_t>(flags.size())) flags[static_cast<size_t>(a - 1)] = b != 0;
    };
    switch (msg) {
        case kMsgSetup: {
            const char* name = reinterpret_cast<const char*>(c);
            horizontal = static_cast<int32_t>(a);
            // Counts outside 1 to 4096 become 0, which makes HitItem answer -1 everywhere. The
            // count also sizes both flag strings, so kMsgShifted and kMsgDisabled have an effect
            // only after the setup and are cleared by a new one.
            itemCount = b > 0 && b <= 4096 ? static_cast<int32_t>(b) : 0;
            highlightPrefix = name ? name : "";
            baseName = highlightPrefix + ".bmp";
            shifted.assign(static_cast<size_t>(itemCount), '\0');
            disabled.assign(static_cast<size_t>(itemCount), '\0');
            hotItem = -1;
            Invalidate();
            return 0;
        }
        case kMsgTarget: targetId = static_cast<int32_t>(a); return 0;
        case kMsgControlId: windowId = static_cast<int32_t>(a); return 0;
        case kMsgShifted: flagAt(shifted); return 0;
        case kMsgDisabled: flagAt(disabled); return 0;
        default: return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIImgMenu::OnDraw() {
    FillBox(0, 0, width, height, kMenuFace);
    if (CBitmapRes* base = LoadControlBitmap(baseName, true)) DrawBitmap(1, 1, base, false);
    if (hotItem < 0 || hotItem >= itemCount || Disabled(hotItem)) return;
    char suffix[24];
    // The number counts from 0, unlike the item numbers in the flag messages: the third item uses
    // "_2.bmp" but is flagged with a = 3.
    std::snprintf(suffix, sizeof suffix, "_%d.bmp", hotItem);
    CBitmapRes* highlight = LoadControlBitmap(highlightPrefix + suffix, true);
    if (!highlight) return;
    // With itemWidth 25, item 2 is drawn at x = 51, or at 54 when shifted.
    const int s = shifted[static_cast<size_t>(hotItem)] ? kShift : 0;
    if (horizontal)
        DrawBitmap(1 + s + hotItem * itemWidth, 1, highlight, false);
    else
        DrawBitmap(1, 1 + s + hotItem * itemHeight, highlight, false);
}
