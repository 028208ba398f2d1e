/*
 * Keeps the goods chosen for buying and shows six of them at a time in reused cells. Additions,
 * the cells' plus and minus, and removals arrive as messages and change the entries, after which
 * the new total goes to the parent window. Drawing copies the entries from scrollPos onwards into
 * the cells, so the cells hold no state that the cart relies on. Goods dropped here are not added
 * directly: the count is asked for first.
 */
#include "ui/windows/items/cashshop/UICashShopWnd_Cart.h"

#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/cashshop/CashShopParts.h"
#include "ui/windows/items/cashshop/CashShopRules.h"
#include "ui/windows/items/cashshop/UICashShopWnd_CartItem.h"

#include <algorithm>

namespace {

constexpr int kCartBarThickness = 7;
constexpr int kCartCellX = 3, kCartCellY = 5, kCartCellStep = 57;
constexpr int kMsgCartStockLeft = 2524;
constexpr int kMsgCartCountCap = 1704;
constexpr int kMsgCartZero = 3664;
constexpr int kMsgCartFull = 3312;
constexpr int kCountPurposeToCart = 19;

}  // namespace

void UICashShopWnd_Cart::OnCreate(int, int) {
    using tal::cashshop::ShopPicture;
    scrollBar = new UIScrollBar_Custom;
    scrollBar->CreateEx(width - kCartBarThickness, 0, height, 1, kCartBarThickness, kCartBarThickness);
    scrollBar->SetArrowBitmaps(ShopPicture("shop_scroll_up.bmp"), ShopPicture("shop_scroll_down.bmp"));
    scrollBar->SetThumbBitmaps(ShopPicture("shop_bar_up.bmp"), ShopPicture("shop_bar_mid.bmp"),
                               ShopPicture("shop_bar_down.bmp"));
    AddChild(scrollBar);
    for (int i = 0; i < visibleCount; ++i) {
        auto* cell = new UICashShopWnd_CartItem;
        cell->Create(UICashShopWnd_CartItem::kWidth, UICashShopWnd_CartItem::kHeight);
        // The six cells start at 5, 62 and so on to 290; the last ends at 344, inside the cart's
        // height of 350.
        cell->Move(kCartCellX, kCartCellY + kCartCellStep * i);
        cell->SetShow(0);
        AddChild(cell);
        cells.push_back(cell);
    }
}

void UICashShopWnd_Cart::OnDraw() {
    ClearDC(kColourKey);
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(tal::cashshop::ShopPicture("img_shop_cart_bg.bmp")), false);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells are filled anew at each draw, so a change to the entries or the position needs
        // only Invalidate. With scrollPos 2, the first cell shows the third entry; cells past the
        // end are hidden.
        const size_t at = static_cast<size_t>(scrollPos) + i;
        if (at < entries.size())
            cells[i]->SendMsg(nullptr, UICashShopWnd_CartItem::kMsgFill, reinterpret_cast<intptr_t>(&entries[at]));
        else
            cells[i]->SetShow(0);
    }
}

// Turning the wheel down gives a negative delta and moves one entry further down the list,
// whatever the size of the delta.
void UICashShopWnd_Cart::OnWheel(int delta) { SendMsg(scrollBar, kMsgScroll, delta < 0 ? 1 : -1); }

int UICashShopWnd_Cart::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgScroll: case kMsgPageUp: case kMsgPageDown:
        Scroll(static_cast<int>(a));
        break;
    case kMsgAdd:
        // The amount is signed: a cell's minus button comes through here as -1. A refusal returns
        // -1 at once and skips the base class.
        if (Add(reinterpret_cast<const ItemInfo*>(a), static_cast<int>(b)) < 0) return -1;
        break;
    case kMsgRemove:
        if (sender) Remove(static_cast<int32_t>(a));
        break;
    default: break;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

const ItemInfo* UICashShopWnd_Cart::Find(int32_t itemId) const {
    for (const ItemInfo& entry : entries)
        if (entry.GetItemId() == itemId) return &entry;
    return nullptr;
}

// Adds to the entry with the same item id or makes a new one, so an id appears only once in the
// cart. An amount above the stock or the cap is cut down with a message rather than refused,
// unless nothing is left to add.
int UICashShopWnd_Cart::Add(const ItemInfo* item, int amount) {
    using tal::cashshop::OkBox;
    if (!item) return -1;
    if (amount == 0) {
        OkBox(MsgStr(kMsgCartZero));
        return -1;
    }
    const ItemInfo copy = *item;  // the item may be one of the entries
    // Zero means that no stock limit is applied here.
    const int32_t stock = copy.words[2];
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const ItemInfo& e) { return e.GetItemId() == copy.GetItemId(); });
    if (found != entries.end()) {
        // With a stock of 5, 4 in the cart and 3 more asked for, 7 is too many, so the amount
        // becomes 1. With 5 already in the cart it becomes 0 and the call is refused.
        if (stock != 0 && found->count + amount > stock) {
            OkBox(tal::FormatMessageText(MsgStr(kMsgCartStockLeft), {stock}));
            amount = stock - found->count;
            if (amount == 0) return -1;
        }
        int count = found->count + amount;
        // 98 in the cart and 5 more make 103, which is cut to 100.
        if (count > kMaxCount) {
            count = kMaxCount;
            OkBox(tal::FormatMessageText(MsgStr(kMsgCartCountCap), {kMaxCount}));
        }
        // A minus on a single piece gives 0 and is raised back to 1, so minus never removes an
        // entry; that takes Remove.
        found->count = std::max(count, 1);
        Scroll(0);
    } else {
        if (static_cast<int>(entries.size()) >= kMaxEntries) {
            OkBox(tal::FormatMessageText(MsgStr(kMsgCartFull), {kMaxEntries}));
            return -1;
        }
        if (stock != 0 && amount > stock) {
            OkBox(tal::FormatMessageText(MsgStr(kMsgCartStockLeft), {stock}));
            amount = stock;
        }
        // A negative amount (a minus on a new good) never makes an entry.
        if (amount < 1) return -1;
        ItemInfo entry = copy;
        // In the copy, count now means the pieces to buy, replacing whatever count the goods came
        // with.
        entry.count = std::min(amount, kMaxCount);
        entries.push_back(entry);
        // Moves one step towards the new entry. Up to six entries the position stays 0; the
        // seventh allows a position of 1 and brings itself into view.
        Scroll(1);
    }
    ReportTotal();
    Invalidate();
    return 0;
}

void UICashShopWnd_Cart::Remove(int32_t itemId) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const ItemInfo& e) { return e.GetItemId() == itemId; });
    if (found == entries.end()) return;
    entries.erase(found);
    ReportTotal();
    // A step of zero fits the position to the shorter list: with eight entries scrolled to 2,
    // removing one leaves 1 as the last valid position.
    Scroll(0);
    Invalidate();
}

// Sends no total to the parent, unlike Add and Remove, so the caller has to see to the total
// itself.
void UICashShopWnd_Cart::Clear() {
    entries.clear();
    Scroll(0);
    Invalidate();
}

void UICashShopWnd_Cart::Scroll(int step) {
    const int n = static_cast<int>(entries.size());
    // The last valid position is the one that puts the final entry in the bottom cell: 2 for eight
    // entries, 0 when all of them fit.
    const int most = std::max(n - kVisible, 0);
    if (most == 0) {
        if (scrollPos > 0) scrollPos = 0;
        if (scrollBar) {
            scrollBar->SetRange(0, kVisible, n);
            scrollBar->SetPos(0);
        }
    } else {
        const int p = scrollPos + step;
        if (p >= 0) scrollPos = std::min(p, most);
        if (scrollBar) {
            scrollBar->SetRange(most, kVisible, n);
            scrollBar->SetPos(scrollPos);
        }
    }
    Invalidate();
}

void UICashShopWnd_Cart::ReportTotal() {
    if (parent) {
        const int64_t total = tal::cashshop::CartTotal(entries);
        parent->SendMsg(this, kMsgTotal, static_cast<intptr_t>(total));
    }
}

void UICashShopWnd_Cart::DragAndDrop(int px, int py, void* dragRecord) {
    // While the exchange window is open, the drop is left to the base class and nothing is put in
    // the cart.
    if (UIWindowMgr::GetInstance().GetWindow(tal::cashshop::kExchangeWindowId)) {
        UIWindow::DragAndDrop(px, py, dragRecord);
        return;
    }
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag) return;
    if (drag->sourceKind == tal::cashshop::kGoodsDrag) {
        // The count window answers the shop window, which adds to this cart.
        tal::ui::AskItemCount(parent, kCountPurposeToCart);
        return;
    }
    // A drag of any other kind is ended with the cart unchanged.
    tal::ui::GameModeMsg(tal::cashshop::kMsgEndDrag);
}
