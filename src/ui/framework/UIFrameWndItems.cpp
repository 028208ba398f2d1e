// Item icons with their counts and tints, and the new-item mark.
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIFrameWnd.h"

#include <string>

namespace {

constexpr const char* kNewItemMark = TAL_UI_FOLDER "basic_interface\\new_item.bmp";
constexpr int kCountSize = 11;

CBitmapRes* Icon(const std::string& idText, bool identified) {
    std::string path;
    CGameState::GetItemBmpPath(idText, path, identified);
    // The cast gives null when the resource is absent or is no bitmap. The tinted draws below test
    // for that before they draw.
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().GetByName(path));
}

}  // namespace

uint32_t UIFrameWnd::CardColourGdi(uint32_t rgb) {
    // The brightest card green reads badly on the light item panels.
    if (rgb == 0xADFF2F) rgb = 0x669900;
    // Swaps red and blue for GDI's 0x00BBGGRR order and leaves green in place: 0x669900 becomes
    // 0x009966.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

void UIFrameWnd::DrawItemIconOfName(int ix, int iy, const std::string& idText, bool identified) {
    DrawBitmap(ix, iy, Icon(idText, identified), true);
}

void UIFrameWnd::DrawItemIconByName(int ix, int iy, const ItemInfo& item, bool forceIdentified) {
    // The flag can only switch the identified picture on; an item already identified keeps it
    // either way.
    DrawItemIconOfName(ix, iy, item.itemId, item.identified || forceIdentified);
}

// Takes a plain UIWindow, so windows that are not frame windows can draw the same count.
void DrawItemCountOn(UIWindow& window, int ix, int iy, int count, bool below) {
    const std::string text = std::to_string(count);
    if (below) {
        window.TextOut(ix + 16, iy + 20, text.c_str(), 0, 0, kCountSize, 0x000000, false, false);
        return;
    }
    // Up to three digits start 14 pixels in. From 1000 on the number starts at the icon's left
    // edge, to have room for its width.
    const int cx = count < 1000 ? ix + 14 : ix, cy = iy + 15;
    // Four white copies, one pixel off in each direction, make the outline. They must come before
    // the black text, which would otherwise be painted over.
    for (auto [px, py] : {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, iy + 16}, {cx, iy + 14}})
        window.TextOut(px, py, text.c_str(), 0, 0, kCountSize, 0xFFFFFF, false, false);
    window.TextOut(cx, cy, text.c_str(), 0, 0, kCountSize, 0x000000, false, false);
}

void UIFrameWnd::DrawItemCount(int ix, int iy, int count, bool below) { DrawItemCountOn(*this, ix, iy, count, below); }

void UIFrameWnd::DrawItemIconWithCount(int ix, int iy, const ItemInfo& item, bool forceIdentified, bool below) {
    DrawItemIconByName(ix, iy, item, forceIdentified);
    // Counts of 0 and -1 show the icon without a number.
    if (item.count != 0 && item.count != -1) DrawItemCount(ix, iy, item.count, below);
}

// The tint goes straight to DrawBitmapFrame, where the grey variant passes 0. A missing icon still
// leaves the count drawn.
void UIFrameWnd::DrawItemIconScaled(int tint, int ix, int iy, const ItemInfo& item, bool identified, bool below) {
    if (CBitmapRes* icon = Icon(item.itemId, identified)) DrawBitmapFrame(tint, ix, iy, icon, true, false);
    if (item.count != 0) DrawItemCount(ix, iy, item.count, below);
}

void UIFrameWnd::DrawGreyItemIconOfName(int ix, int iy, const std::string& idText, bool identified) {
    if (CBitmapRes* icon = Icon(idText, identified)) DrawBitmapFrame(0, ix, iy, icon, true, false);
}

void UIFrameWnd::DrawItemIconWithCornerCount(int ix, int iy, const ItemInfo& item, bool identified) {
    DrawItemIconByName(ix, iy, item, identified);
    if (item.count == 0) return;
    const std::string text = std::to_string(item.count);
    // The number is aligned to the right at ix + 27, so longer counts grow to the left, over the
    // icon.
    DrawTextOutlinedRight(ix + 27, iy + 17, text.c_str(), 0, 0x000000, 0xFFFFFF, 0, kCountSize, false);
}

void UIFrameWnd::DrawNewItemMark(int ix, int iy) { DrawBitmap(ix, iy, tal::ui::GetUiBitmap(kNewItemMark), false); }
