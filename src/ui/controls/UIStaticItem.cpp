/*
 * Keeps one item record and shows its picture. Setting the item copies the record and sizes the
 * control to the picture, which is looked up again at each draw. The illustration variant replaces
 * the lookup and silences the hover, so sizing, drawing and the right click stay shared. The
 * description line is separate: it opens a tool tip window on hover and hides it when the pointer
 * leaves.
 */
#include "ui/controls/UIStaticItem.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// "사과.bmp": the apple icon every missing picture falls back to.
constexpr char kFallbackName[] = "\xBB\xE7\xB0\xFA.bmp";

}  // namespace

CBitmapRes* UIStaticItem::Picture() const {
    std::string path;
    CGameState::GetItemBmpPath(item.itemId, path, item.identified != 0);
    if (CBitmapRes* icon = LoadControlBitmap(path, false)) return icon;
    return LoadControlBitmap(std::string(kUiFolder) + "item\\" + kFallbackName, true);
}

CBitmapRes* UIStaticItem_Illust::Picture() const {
    const std::string folder = std::string(kUiFolder) + "collection\\";
    const char* resource = item.GetResourceName();
    if (resource && *resource)
        if (CBitmapRes* picture = LoadControlBitmap(folder + resource + ".bmp", false)) return picture;
    return LoadControlBitmap(folder + kFallbackName, false);
}

void UIStaticItem::SetItem(const ItemInfo& record) {
    item = record;
    CBitmapRes* picture = Picture();
    // Picture() is virtual, so the size follows the icon or the illustration, whichever the class
    // draws. With no picture the control shrinks to 0 by 0.
    Create(picture ? picture->width : 0, picture ? picture->height : 0);
}

void UIStaticItem::SetItemById(int32_t itemId, uint8_t identified) {
    item.SetItemId(itemId);
    item.identified = identified;
    // The argument is the control's own record, so the copy inside SetItem is a self-assignment;
    // the call is made for the resizing.
    SetItem(item);
}

void UIStaticItem::OnDraw() {
    if (CBitmapRes* picture = Picture()) DrawBitmap(0, 0, picture, true);
}

void UIStaticItem::OnMouseHover(int, int) {
    char name[260] = {};
    item.GetItemName(name, sizeof name);
    if (!*name) return;
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    ShowModeBalloon(name, sx, sy);
}

void UIStaticItem::OnRBtnDown(int, int) { ShowItemWindow(item); }


void UIItemMoveInfo::OnMouseHover(int, int) {
    if (UIWindow* tip = UIWindowMgr::GetInstance().MakeWindow(kTooltipWindowId))
        tip->SendMsg(this, kMsgShowItem, tipValue);
}

void UIItemMoveInfo::OnMouseLeave() {
    UIWindowMgr::GetInstance().ShowWindowById(kTooltipWindowId, 0);
    Invalidate();
}
