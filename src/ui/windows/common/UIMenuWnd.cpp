/*
 * Keeps a list of text items and separator lines, measured in half rows of 7 pixels, and draws it
 * as a framed box. The list is filled by messages: clear, add, set the target, then fit, which
 * sizes the window from what was added. Drawing, hovering and clicking share the half-row index,
 * and it becomes an item number when a choice is reported. A release of the left button on an item
 * sends that number to the target and deletes the window.
 */
#include "ui/windows/common/UIMenuWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr const char* kMenuWndFolder = TAL_UI_FOLDER "basic_interface\\";

}  // namespace

UIWindow* UIMenuWnd::OpenAt(const std::vector<std::string>& texts, int owner, int key, int pointerX, int pointerY) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The old menu goes before the list is checked, so a call with no texts still closes an open
    // menu and then returns null.
    if (windows.GetWindow(kWindowId)) windows.DeleteWindow(kWindowId);
    if (texts.empty()) return nullptr;
    UIWindow* menu = windows.MakeWindow(kWindowId);
    if (!menu) return nullptr;
    menu->SendMsg(nullptr, kMsgClear);
    // The pointer has to last only for the call: the add message copies the text into strings of
    // its own.
    for (const std::string& text : texts) menu->SendMsg(nullptr, kMsgAddItem, reinterpret_cast<intptr_t>(text.c_str()));
    menu->SendMsg(nullptr, kMsgSetTarget, owner, key);
    menu->SendMsg(nullptr, kMsgFit);
    // Needs the size set by the fit message. With a screen 800 wide and a menu 100 wide, a pointer
    // at 750 gives 751, which is pulled back to 700. The inner max keeps the upper bound from
    // falling below 1, since std::clamp requires ordered bounds.
    menu->Move(std::clamp(pointerX + 1, 1, std::max(1, windows.GetScreenWidth() - menu->width)),
               std::clamp(pointerY + 1, 1, std::max(1, windows.GetScreenHeight() - menu->height)));
    return menu;
}

// Flips the menu to the other side of the point on each axis where it would cross the screen's
// edge. At 750 with width 100 on a screen of 800, 750 exceeds 700, so the menu goes to 648.
void UIMenuWnd::Move(int newX, int newY) {
    const UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (newX > mgr.GetScreenWidth() - width) newX = newX - width - 2;
    if (newY > mgr.GetScreenHeight() - height) newY = newY - height - 2;
    UIWindow::Move(newX, newY);
}

bool UIMenuWnd::IsSeparator(int halfRow) const {
    return halfRow >= 0 && halfRow < static_cast<int>(separators_.size()) && separators_[halfRow];
}

int UIMenuWnd::RowAt(int px, int py) const {
    if (rows_.empty() || px < 0 || py < 0 || px >= width || py >= height) return -1;
    // The min gives points below the last half row to that row, so the result can index rows_.
    return std::min(py / kHalfRow, static_cast<int>(rows_.size()) - 1);
}

// Separators take one half row and items two, so the separators above are taken off before
// halving. For item, separator, item, the half rows 3 and 4 give (3 - 1) / 2 = 1 and (4 - 1) / 2 =
// 1, the second item.
int UIMenuWnd::ItemNumberOf(int halfRow) const {
    if (halfRow < 0 || halfRow >= static_cast<int>(rows_.size()) || IsSeparator(halfRow)) return -1;
    int separatorsBefore = 0;
    for (int i = 0; i < halfRow; ++i) separatorsBefore += IsSeparator(i) ? 1 : 0;
    return (halfRow - separatorsBefore) / 2;
}

void UIMenuWnd::OnMouseHover(int px, int py) {
    const int row = RowAt(px, py);
    if (row == hovered_) return;
    hovered_ = row;
    Invalidate();
}

void UIMenuWnd::OnLBtnUp(int px, int py) {
    // The press began a frame drag: end it, or the menu would keep the mouse captured.
    UIFrameWnd::OnLBtnUp(px, py);
    // Worked out again from the release point, which may differ from the last hover. A release on
    // a separator or outside the menu gives no item and leaves the menu open.
    hovered_ = RowAt(px, py);
    const int item = ItemNumberOf(hovered_);
    if (item < 0) return;
    Choose(item);
}

void UIMenuWnd::Choose(int item) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // The target is looked up at the moment of choice and not kept as a pointer, so a window
    // closed in the meantime just misses the choice. With kIconTarget the key finds the window;
    // otherwise target_ is itself a window id.
    UIWindow* target = target_ == kIconTarget ? mgr.FindIconWindowByKey(key_) : mgr.GetWindow(target_);
    if (target) {
        target->SendMsg(this, kMsgChosen, item);
    } else if (target_ == kNoTarget) {
        if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kModeMsgChosen, item, 0, 0, 0);
    }
    // Deletes this window: nothing may touch a member after it.
    mgr.DeleteWindow(kWindowId);
}

int UIMenuWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        // Pushes two entries to each list. rows_ and separators_ must grow together, because the
        // fit loop indexes separators_ by the length of rows_ without a check. A null text becomes
        // an empty item.
        case kMsgAddItem: {
            const char* text = reinterpret_cast<const char*>(a);
            const std::string item = text ? text : "";
            rows_.push_back(item);
            rows_.push_back(item);
            separators_.push_back(false);
            separators_.push_back(false);
            Invalidate();
            return 0;
        }
        case kMsgAddSeparator:
            rows_.emplace_back(kSeparator);
            separators_.push_back(true);
            Invalidate();
            return 0;
        // The 6 extra pixels are the 3 on each side of the text, which is drawn at x 3, and 20 is
        // the least text width. Three items make 6 half rows, so the height is 6 * 14 / 2 = 42.
        case kMsgFit: {
            int widest = 20;
            for (size_t i = 0; i < rows_.size(); ++i)
                if (!separators_[i]) widest = std::max(widest, GetTextWidth(rows_[i].c_str(), 0, 0, 12, false, false));
            Resize(6 + widest, static_cast<int>(rows_.size()) * lineHeight_ / 2);
            Invalidate();
            return 0;
        }
        case kMsgClear:
            rows_.clear();
            separators_.clear();
            hovered_ = -1;
            return 0;
        case kMsgSetTarget:
            target_ = static_cast<int>(a);
            key_ = static_cast<int>(b);
            return 0;
        default: return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIMenuWnd::OnDraw() {
    ClearDC(GetColorChipGdi(6, 6));
    // Painted one pixel inside the cleared area, which leaves the first colour as a border.
    FillBox(1, 1, width - 2, height - 2, GetColorChipGdi(2, 2));
    const auto corner = [&](const char* name, bool right, bool bottom) {
        CBitmapRes* bitmap = tal::ui::GetUiBitmap(std::string(kMenuWndFolder) + name);
        if (!bitmap) return;
        DrawBitmap(right ? width - bitmap->width : 0, bottom ? height - bitmap->height : 0, bitmap, true);
    };
    corner("sysboxs_lu.bmp", false, false);
    corner("sysboxs_ld.bmp", false, true);
    corner("sysboxs_ru.bmp", true, false);
    corner("sysboxs_rd.bmp", true, true);
    const int count = static_cast<int>(rows_.size());
    for (int i = 0; i < count; ++i) {
        if (IsSeparator(i)) {
            FillBox(0, kHalfRow * i + 2, width, 1, GetColorChipGdi(14, 6));
            continue;
        }
        // An item's second half row repeats its first: draw it once.
        if (i > 0 && !IsSeparator(i - 1) && ItemNumberOf(i - 1) == ItemNumberOf(i)) continue;
        // Here i is an item's first half row and i + 1 its second, so hovering over either lights
        // the whole item. A hovered_ of -1 matches neither.
        if (hovered_ == i || hovered_ == i + 1) FillBox(3, kHalfRow * i + 1, width - 6, 12, GetColorChipGdi(6, 2));
        TextOut(3, kHalfRow * i + 1, rows_[i].c_str(), 0, 0, 12, 0x000000, false, false);
    }
}
