/*
 * Shows one cart entry and turns input on it into messages for the cart. The cart sends a fill
 * message with an entry, which is copied here; the buttons then send that copy's id or the copy
 * itself back to the parent, which does the changing. Wheel turns and drops go to the parent as
 * well, since the cells lie over the cart.
 */
#include "ui/windows/items/cashshop/UICashShopWnd_CartItem.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "resource/CBitmapRes.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/cashshop/CashShopParts.h"

#include <string>

namespace {

constexpr int kCartCellAdd = 31;
constexpr int kCartCellRemove = 104;
constexpr int kCartCellPressed = 6;
constexpr uint32_t kCartCellName = 0x902418;

}  // namespace

void UICashShopWnd_CartItem::OnCreate(int, int) {
    using tal::cashshop::MakeButton;
    MakeButton(*this, kRemoveId, 161, 2, "btn_close.bmp", "btn_close.bmp", "btn_close.bmp");
    MakeButton(*this, kPlusId, 82, 29, "btn_plus_normal.bmp", "btn_plus_over.bmp", "btn_plus_press.bmp");
    MakeButton(*this, kMinusId, 82, 38, "btn_minus_normal.bmp", "btn_minus_over.bmp", "btn_minus_press.bmp");
}

int UICashShopWnd_CartItem::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The entry is copied, so the sender's pointer is needed only during the call.
    if (msg == kMsgFill && a) {
        entry = *reinterpret_cast<const ItemInfo*>(a);
        SetShow(1);
        Invalidate();
    } else if (msg == kCartCellPressed) {
        // The cart may drop this cell's entry: work on a copy.
        const ItemInfo held = entry;
        if (a == kRemoveId) {
            if (parent) {
                // The cart ignores a removal that has no sender, so the cell must pass itself.
                parent->SendMsg(this, kCartCellRemove, held.GetItemId());
                Invalidate();
            }
        } else if (a == kPlusId || a == kMinusId) {
            // The cart finds its entry by the id in the copy and changes the count by the 1 or -1
            // given here.
            if (parent) parent->SendMsg(this, kCartCellAdd, reinterpret_cast<intptr_t>(&held), a == kPlusId ? 1 : -1);
            Invalidate();
        }
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// A double click anywhere on the cell takes the same path as the remove button.
void UICashShopWnd_CartItem::OnLBtnDblClk(int, int) { SendMsg(nullptr, kCartCellPressed, kRemoveId); }

void UICashShopWnd_CartItem::OnLBtnDown(int, int) {
    // An index of 0 marks a cell without goods; nothing can be dragged from it.
    if (entry.index == 0) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragItem(tal::cashshop::kCartDrag, entry, entry.count, -1);
}

void UICashShopWnd_CartItem::OnMouseHover(int px, int py) {
    // Only the strip where the name stands reacts, 48 to 160 across. The name is shortened to a
    // width of 112 there, and the balloon gives it in full.
    if (px < 48 || px > 160 || py < 12 || py > 23 || entry.index == 0) return;
    int sx = 0, sy = -10;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(entry.extraText, sx, sy, 0xFFFFFF, 0);
}

void UICashShopWnd_CartItem::OnRBtnUp(int px, int) {
    // Only the columns of the picture at the left open the goods' details.
    if (px >= 4 && px <= 41 && entry.index != 0) tal::cashshop::ShowGoodsInfo(entry);
}

void UICashShopWnd_CartItem::DragAndDrop(int px, int py, void* dragRecord) {
    if (parent) parent->DragAndDrop(px, py, dragRecord);
}

void UICashShopWnd_CartItem::OnWheel(int delta) {
    if (parent) parent->OnWheel(delta);
}

void UICashShopWnd_CartItem::OnDraw() {
    ClearDC(kColourKey);
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(tal::cashshop::ShopPicture("img_shop_itemBg2.bmp")), false);
    if (entry.index == 0) return;
    const std::string name = MakeDisplayText(entry.extraText.c_str(), 112, 0, 11, 0);
    TextOut(48, 12, name.c_str(), 0, 0, 11, kCartCellName, false, false);
    // The picture's size is read below, so one that could not be found has to be skipped.
    if (CBitmapRes* picture = tal::ui::GetUiBitmap(tal::cashshop::GoodsPicture(entry)))
        DrawBitmapPart(4, 0, picture->width / 2, picture->height / 2, picture, true);
    // This is the price of a single piece, not multiplied by the count.
    const std::string price = std::to_string(entry.price) + " C";
    DrawTextRight(160, 34, price.c_str(), 0, 0, 12, 0, false);
    const std::string count = UIWindowMgr::IntToStr(entry.count, 0);
    DrawTextCentered(50, 33, count.c_str(), 32, 0, 11, 0, false);
}
