/*
 * Shows one piece of goods in the shop's grid, in an ordinary look or in the limited tab's look
 * with stock and sale times. A fill message brings the goods and the tab; Fill copies the goods,
 * picks the look and sets the add button to match, and drawing follows that choice. From there the
 * goods reach the cart in two ways: the add button sends them to the parent window, or the player
 * drags them out. OnCreate must have run before the first fill, as Fill uses the button and the
 * sold-out picture without a check.
 */
#include "ui/windows/items/cashshop/UICashShopWnd_Item.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "platform/LocalTime.h"
#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/cashshop/CashShopParts.h"
#include "ui/windows/items/cashshop/CashShopRules.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kGoodsAddX = 83, kGoodsAddY = 85, kGoodsAddTallY = 120;
constexpr int kMsgGoodsAdd = 1779;
constexpr int kMsgGoodsSoldOut = 3661;
constexpr int kMsgGoodsStock = 3659;
constexpr int kMsgGoodsStockLabel = 3658;
constexpr int kMsgGoodsSaleStart = 3657;
constexpr int kMsgGoodsSaleEnd = 3663;
constexpr uint32_t kGoodsNameColour = 0xA44F3B;
constexpr uint32_t kGoodsWhite = 0xFFFFFF;
constexpr uint32_t kGoodsSoldOutColour = 0x313131;
constexpr uint32_t kGoodsLabelColour = 0x6E4B41;
constexpr uint32_t kGoodsStockOutline = 0xD29374;

// Gives month, day, hour and minute in local time, set into the message in that order. A time that
// cannot be converted gives an empty text. The cast to unsigned keeps times past 2,147,483,647
// from counting as negative.
std::string SaleTime(int message, int32_t seconds) {
    tal::platform::LocalFields t;
    if (!tal::platform::ToLocalFields(static_cast<uint32_t>(seconds), t)) return {};
    return tal::FormatMessageText(MsgStr(message), {t.month, t.day, t.hour, t.minute});
}

}  // namespace

void UICashShopWnd_Item::OnCreate(int, int) {
    const std::string pressed = tal::cashshop::ShopPicture("btn_add_press.bmp");
    // The two middle pictures are the same file; the last one is for the disabled state.
    addButton = AddBitmapButton<UIBmpTextButton>(*this, kAddId, kGoodsAddX, kGoodsAddY,
                                                 {tal::cashshop::ShopPicture("btn_add_normal.bmp"), pressed, pressed,
                                                  tal::cashshop::ShopPicture("btn_add_disable.bmp")},
                                                 kPressableSize);
    addButton->SetCaption(MsgStr(kMsgGoodsAdd));
    soldOut = new UIStaticBitmap;
    soldOut->Create(1, 1);
    soldOut->SetBitmap(tal::cashshop::ShopPicture("img_shop_soldout.bmp"));
    soldOut->Move(9, 9);
    // Hidden until Fill meets limited goods with no stock.
    soldOut->SetShow(0);
    AddChild(soldOut);
}

// Cells are reused for other goods, so the button, the sold-out picture and the caption style are
// all set afresh here. Without that, a cell that last showed sold-out goods would keep its
// disabled button.
void UICashShopWnd_Item::Fill(const ItemInfo& goods, int tab) {
    item = goods;
    SetShow(1);
    addButton->disabled = false;
    addButton->Invalidate();
    soldOut->SetShow(0);
    // The tab decides the look, not the goods themselves.
    limitedLook = tab == tal::cashshop::kLimitedTab ? 1 : 0;
    uint32_t captionColour = 0;
    int captionBold = 0;
    if (limitedLook) {
        addButton->Move(kGoodsAddX, kGoodsAddTallY);
        // On the limited tab, words[2] is the number still for sale, and zero or less counts as
        // sold out. Ordinary goods are not checked for stock here.
        if (item.words[2] > 0) {
            addButton->SetCaption(MsgStr(kMsgGoodsAdd));
        } else {
            addButton->disabled = true;
            addButton->SetCaption(MsgStr(kMsgGoodsSoldOut));
            soldOut->SetShow(1);
            captionColour = kGoodsSoldOutColour;
            captionBold = 1;
        }
    } else {
        addButton->Move(kGoodsAddX, kGoodsAddY);
        addButton->SetCaption(MsgStr(kMsgGoodsAdd));
    }
    // The former styles are dropped before the three new ones are set, so the grey caption of
    // sold-out goods does not carry over.
    addButton->styles.clear();
    for (int look = 0; look < 3; ++look)
        addButton->SetCaptionStyle(look, 12, captionColour, captionBold, false, UIBmpTextButton::kCentred,
                                   UIBmpTextButton::kCentred);
    Invalidate();
}

int UICashShopWnd_Item::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kAddId) {
        // A disabled button reports nothing; sold-out goods never reach the cart.
        if (!addButton->disabled && item.index != 0 && parent)
            parent->SendMsg(this, kMsgToCart, reinterpret_cast<intptr_t>(&item));
    } else if (msg == kMsgFill && a) {
        // The second argument is the tab the goods are shown on, which Fill needs to choose the
        // look.
        Fill(*reinterpret_cast<const ItemInfo*>(a), static_cast<int>(b));
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

void UICashShopWnd_Item::OnLBtnDown(int, int) {
    if (item.index == 0) return;
    // The drag starts with a count of 1. Its kind is the one the cart looks for when something is
    // dropped on it, and the cart then asks how many pieces to take.
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(tal::cashshop::kGoodsDrag, item, 1, -1);
}

void UICashShopWnd_Item::OnMouseHover(int, int py) {
    // Only the top strip with the name reacts, and the balloon shows the name in full, 20 pixels
    // above the cell's top edge.
    if (py > 23 || item.index == 0) return;
    int sx = 0, sy = -20;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(item.extraText, sx, sy, kGoodsWhite, 0);
}

void UICashShopWnd_Item::OnRBtnUp(int px, int py) {
    // One area serves both looks, though the picture starts at 23 in the ordinary one and at 52 in
    // the limited one.
    if (px >= 5 && px <= 80 && py >= 23 && py <= 123 && item.index != 0) tal::cashshop::ShowGoodsInfo(item);
}

// A drop on a cell is handled by the parent, as if the cell were not there.
void UICashShopWnd_Item::DragAndDrop(int px, int py, void* dragRecord) {
    if (parent) parent->DragAndDrop(px, py, dragRecord);
}

void UICashShopWnd_Item::OnDraw() {
    ClearDC(kColourKey);
    if (limitedLook)
        DrawLimited();
    else
        DrawOrdinary();
}

void UICashShopWnd_Item::DrawOrdinary() {
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(tal::cashshop::ShopPicture("img_shop_itemBg.bmp")), false);
    // A cell without goods shows its backdrop only.
    if (item.index == 0) return;
    const std::string name = MakeDisplayText(item.extraText.c_str(), 168, 0, 12, 1);
    DrawTextCentered(0, 6, name.c_str(), width, 0, 12, kGoodsNameColour, true);
    DrawBitmap(5, 23, tal::ui::GetUiBitmap(tal::cashshop::GoodsPicture(item)), true);
    const std::string price = UIWindowMgr::IntToStr(item.price, 0);
    DrawTextRight(160, 50, price.c_str(), 0, 0, 12, kGoodsWhite, true);
}

void UICashShopWnd_Item::DrawLimited() {
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(tal::cashshop::ShopPicture("img_shop_item_bg2.bmp")), false);
    // In this look, count is the whole number offered, while words[2] is what is left of it.
    const std::string stock = tal::FormatMessageText(MsgStr(kMsgGoodsStock), {item.count});
    DrawTextOutlinedCentered(6, 34, stock.c_str(), 73, 0, kGoodsWhite, 0, 0, 11, true);
    if (item.index != 0) {
        const std::string name = MakeDisplayText(item.extraText.c_str(), 168, 0, 12, 1);
        DrawTextCentered(0, 6, name.c_str(), width, 0, 12, kGoodsNameColour, true);
        DrawBitmap(5, 52, tal::ui::GetUiBitmap(tal::cashshop::GoodsPicture(item)), true);
        const std::string price = UIWindowMgr::IntToStr(item.price, 0);
        DrawTextRight(160, 50, price.c_str(), 0, 0, 12, kGoodsWhite, true);
    }
    const std::string label = MsgStr(kMsgGoodsStockLabel);
    TextOut(83, 76, label.c_str(), 0, 0, 11, kGoodsLabelColour, false, false);
    // With 3 left of 50 this reads "3/50". A negative remainder is shown as 0, in line with Fill,
    // which treats it as sold out.
    const std::string left = std::to_string(std::max(item.words[2], 0)) + "/" + std::to_string(item.count);
    DrawTextOutlinedCentered(83, 91, left.c_str(), 81, 0, kGoodsWhite, kGoodsStockOutline, 0, 16, true);
    // words[0] and words[1] hold the start and end of the sale in seconds.
    const std::string start = SaleTime(kMsgGoodsSaleStart, item.words[0]);
    DrawTextCentered(0, 160, start.c_str(), width, 0, 11, 0, false);
    const std::string end = SaleTime(kMsgGoodsSaleEnd, item.words[1]);
    DrawTextRight(158, 173, end.c_str(), 0, 0, 11, 0, false);
}
