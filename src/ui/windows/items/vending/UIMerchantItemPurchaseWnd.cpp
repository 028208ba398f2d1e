/*
 * Collects a deal with another player's shop and checks it against stock, piece cap and money
 * before anything is sent. Drops reach DragAndDrop, which may ask for a count; kMsgDropped then
 * runs TakeDropped on the game mode's drag record. The cart itself lives in CGameState, and items
 * is a copy that Rebuild must refresh after each change. Kind picks the path: buying passes the
 * ids on to a confirmation window, selling sends its request at once.
 */
#include "ui/windows/items/vending/UIMerchantItemPurchaseWnd.h"

#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"
#include "ui/windows/items/vending/UIMerchantItemPurchaseMSGWnd.h"
#include "ui/windows/items/vending/UIMerchantItemShopWnd.h"

#include <algorithm>

namespace tv = tal::vending;

namespace {

constexpr int kBuySellCaptionMsg = 168;
constexpr int kBuyCaptionMsg = 228;
constexpr int kBuySingleTwiceMsg = 119;
// This pair and the next are indexed by kind: the first entry for buying, the second for selling.
constexpr int kBuyShortStockMsg[] = {1706, 1739};
constexpr int kBuyTooManyMsg[] = {1704, 1705};
constexpr int kBuyNotEnoughFlorinMsg = 55;
constexpr int kBuyTooMuchFlorinMsg = 694;
constexpr int kBuyOverLimitMsg = 1740;
constexpr int kBuyUnitWordMsg = 588;
constexpr int kBuyCountPurposeBuy = 12;
constexpr int kBuyCountPurposeSell = 17;
constexpr int kBuyResizeHeight = 3;
constexpr uint16_t kBuyTags[2][2] = {{21150, 21151}, {21100, 21101}};
constexpr const char* kPurchaseLayout = "MERCHANTITEMPURCHASEWNDINFO";

// The other shop's entry the dragged item stands for: by its place in the
// shop, or for a buying store by the item id it wants.
ItemInfo BuyViewedEntry(int kind, const UIDragRecord& drag) {
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetViewedVendingCount(); i < n; ++i) {
        ItemInfo item;
        state.GetViewedVendingItemAt(item, i);
        if (kind == 0 ? item.index == drag.itemIndex : item.itemId == drag.itemName) return item;
    }
    // An empty entry means no match; TakeDropped sees its index 0 and counts nothing as available.
    return ItemInfo();
}

int BuyShopWindowOf(int kind) { return kind == 1 ? tv::kBuyingShopWnd : tv::kVendingShopWnd; }
int BuyCartWindowOf(int kind) { return kind == 1 ? tv::kBuyingSellWnd : tv::kVendingPurchaseWnd; }

void BuyCloseDealWindows(int kind) {
    tv::CloseWindow(BuyShopWindowOf(kind));
    tv::CloseWindow(BuyCartWindowOf(kind));
    // Selling has a third window, the player's stock, which must go along with the shop and the
    // cart.
    if (kind == 1) tv::CloseWindow(tv::kBuyingSellStockWnd);
}

}  // namespace

UIMerchantItemPurchaseWnd::UIMerchantItemPurchaseWnd(int kind) : kind(kind) {
    // A new cart starts empty; the shop's list stays.
    CGameState& state = GetGameState();
    // Takes the first entry with its full count each round, so the list shrinks from the front. If
    // a removal leaves the count unchanged, the break ends the loop instead of trying the same
    // entry again.
    for (int n = state.GetVendingBuyCount(); n > 0; --n) {
        ItemInfo item;
        state.GetVendingBuyItemAt(item, 0);
        state.RemoveVendingBuyCount(item);
        if (state.GetVendingBuyCount() >= n) break;
    }
}

void UIMerchantItemPurchaseWnd::OnCreate(int w, int h) {
    buttonBarVariant = 1;
    tv::MakeGripAndBar(*this, kBuyResizeHeight);
    columnCount = 1;
    rowCount = (h - kChromeHeight) / kCell;
    // The part of the height that is not whole rows; Rebuild adds it to the rows to get the new
    // window height.
    extraHeight = h - rowCount * kCell;
    totalText = new UIStaticText;
    totalText->Create(160, 14);
    totalText->SetText(tal::FormatMessageText("Total : %d Florin", {0}), 0);
    totalText->Move(12, h - 21);
    AddChild(totalText);
    controls[0] = AddBitmapButton(*this, tv::kOkControl, w - 106, h - 24,
                                  StemPictures(kind == 1 ? TAL_UI_FOLDER "btn_sell" : TAL_UI_FOLDER "btn_buy"),
                                  kPressableSize);
    controls[1] = AddBitmapButton(*this, tv::kCancelControl, w - 61, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"),
                                  kPressableSize);
    // Runs last because Rebuild places the total text and the buttons made above.
    SendMsg(this, tv::kMsgRebuild);
}

void UIMerchantItemPurchaseWnd::Rebuild() {
    items.clear();
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetVendingBuyCount(); i < n; ++i) {
        ItemInfo item;
        state.GetVendingBuyItemAt(item, i);
        items.push_back(item);
    }
    // The list length sets the row count and with it the height, so Resize has to come before the
    // grip, buttons and total are placed from the bottom edge.
    rowCount = tv::ListRows(static_cast<int>(items.size()));
    Resize(width, rowCount * kCell + extraHeight);
    tv::PlaceGripAndBar(*this);
    if (controls[0]) controls[0]->Move(controls[0]->x, height - 24);
    if (controls[1]) controls[1]->Move(controls[1]->x, height - 24);
    if (totalText) {
        totalText->SetText(tal::FormatMessageText("Total : %s Florin", {tv::Thousands(state.GetVendingBuyTotal())}), 0);
        totalText->Move(12, height - 21);
    }
    // The selection is a position, not an item: it survives a rebuild as long as the list still
    // reaches that far, and is dropped otherwise.
    if (selected >= static_cast<int>(items.size())) selected = -1;
    UpdateScrollBar();
    Invalidate();
}

void UIMerchantItemPurchaseWnd::OnDraw() {
    tv::DrawListFrame(*this);
    TextOut(16, 2, MsgStr(kind == 1 ? kBuySellCaptionMsg : kBuyCaptionMsg).c_str(), 0, 0, 12, 0x000000, false, 0);
    int row = 0;
    for (int position = firstRow; position < static_cast<int>(items.size()) && row < rowCount; ++position, ++row) {
        const ItemInfo item = GetItemByIndex(position);
        const int top = kGridTop + kCell * row;
        DrawItemIconWithCount(kGridLeft + 4, top + 4, item, false, false);
        // Both prices are shown when they differ: price 1000 with secondPrice 900 gives "1000 ->
        // 900 Florin". The total and the money check work with secondPrice.
        const std::string price = item.secondPrice != item.price
                                      ? tal::FormatMessageText(" %d -> %s Florin", {item.price, tv::Thousands(item.secondPrice)})
                                      : tal::FormatMessageText(" %s Florin", {tv::Thousands(item.secondPrice)});
        const int priceX = width - 20 - GetTextWidth(price.c_str(), 0, 0, 12, false, false);
        DrawMoney(item.secondPrice, price.c_str(), priceX, top + 10);
        // The name gets the room left of the price, but at least 8: a price starting at 200 leaves
        // 120, one starting at 60 would leave less than nothing and gets 8.
        const std::string name = EllipsizeText(item.GetDisplayName().c_str(), std::max(8, priceX - 80), 0, 12, 0);
        TextOut(kGridLeft + 38, top + 10, name.c_str(), 0, 0, 12, 0x000000, false, 0);
    }
}

void UIMerchantItemPurchaseWnd::Notice(const std::string& text) {
    UIWindowMgr::GetInstance().MessageBox(text, 0, 0, 0, 0, kMessageBoxCaption);
}

void UIMerchantItemPurchaseWnd::DragAndDrop(int px, int py, void* dragRecord) {
    // While the exchange window is open, or without a drag record, the base class handles the
    // drop.
    if (tv::IsOpen(tv::kExchangeWnd) || !dragRecord) {
        UIItemBaseWnd::DragAndDrop(px, py, dragRecord);
        return;
    }
    const auto& drag = *static_cast<const UIDragRecord*>(dragRecord);
    if (kind == 0 && drag.sourceKind == tv::kDragViewedShop) {
        if (CGameState::IsKind4To15(drag.itemType)) {
            // One piece per place: a second of the same place is refused.
            if (GetGameState().GetVendingBuyCountByIndex(drag.itemIndex) > 0) {
                tv::EndDrag();
                tv::ChatLine(MsgStr(kBuySingleTwiceMsg));
                return;
            }
            SendMsg(this, tv::kMsgDropped);
            return;
        }
        // The drag is not ended on this path, because TakeDropped still needs the record when
        // kMsgDropped arrives.
        tal::ui::AskItemCount(this, kBuyCountPurposeBuy);
        return;
    }
    if (kind == 1 && drag.sourceKind == tv::kDragSellStock) {
        if (drag.count == 1)
            SendMsg(this, tv::kMsgDropped);
        else
            tal::ui::AskItemCount(this, kBuyCountPurposeSell);
        return;
    }
    // A drag from another source, or one that belongs to the other kind of deal, ends here without
    // touching the cart.
    tv::EndDrag();
}

// Cuts the dragged count down to what stock and the piece cap allow, then refuses the whole rest
// if the money does not fit. The order matters: the money check must see the count that would
// really be added. Answers 0 whenever the cart stays as it was.
int32_t UIMerchantItemPurchaseWnd::TakeDropped(const UIDragRecord& drag) {
    CGameState& state = GetGameState();
    const ItemInfo wanted = BuyViewedEntry(kind, drag);
    // Buying counts by place in the shop, since two places may hold the same item at different
    // prices; selling counts by item id, since the store wants a number of that item whichever
    // stack it comes from.
    const int32_t already = kind == 0 ? state.GetVendingBuyCountByIndex(drag.itemIndex)
                                      : state.GetVendingBuyCountByIdText(drag.itemName);
    const int32_t available = wanted.index != 0 ? wanted.count : 0;
    int64_t count = drag.count;
    // What is already in the cart uses up the stock. With 10 available, 7 in the cart and 5
    // dragged, 10 is less than 12, so 3 are kept and the chat line names 10.
    if (available < already + count) {
        count = available - already;
        tv::ChatLine(tal::FormatMessageText(MsgStr(kBuyShortStockMsg[kind]), {available}));
    }
    // The cap covers the cart and the drop together: with a cap of 30,000 and 29,990 in the cart,
    // a drop of 50 is cut to 10.
    if (already + count > tv::kMostOfOne) {
        count = tv::kMostOfOne - already;
        tv::ChatLine(tal::FormatMessageText(MsgStr(kBuyTooManyMsg[kind]), {tv::kMostOfOne}));
    }
    // Both cuts can leave zero or less, for example when the cart already holds the full stock;
    // nothing is added then.
    if (count <= 0) return 0;
    // Selling takes its price from the drag record rather than the viewed entry. The 64-bit unit
    // keeps unit times count from overflowing for large prices.
    const int64_t unit = kind == 0 ? wanted.secondPrice : drag.dealPrice;
    if (kind == 0) {
        // Counts the cart's total as money already spent. With 1,000 in hand and 700 in the cart,
        // 3 pieces at 100 still pass and 4 are refused.
        if (state.GetVendingBuyTotal() + unit * count > state.m_identity.money) {
            tv::ChatLine(MsgStr(kBuyNotEnoughFlorinMsg));
            return 0;
        }
        ItemInfo item = wanted;
        item.count = static_cast<int32_t>(count);
        state.AddVendingBuyItem(item);
        Rebuild();
        return item.count;
    }
    // A sale brings money in, so the limit is on what the player would hold afterwards: present
    // money, the cart's total and this drop. The cast makes the sum 64-bit from the start.
    if (int64_t{state.m_identity.money} + state.GetVendingBuyTotal() + unit * count > tv::kMostFlorin) {
        tv::ChatLine(MsgStr(kBuyTooMuchFlorinMsg));
        return 0;
    }
    ItemInfo item;
    // The cart entry is built from the mirror item at the dragged index; the store's own entry
    // served only to limit the count. Index 0 means there is no such item, and nothing changes.
    state.GetMirrorItemByIndex(item, drag.itemIndex);
    if (item.index == 0) return 0;
    item.count = static_cast<int32_t>(count);
    // Both prices are set to the deal price, so the total counts it and OnDraw shows one price
    // without an arrow.
    item.price = item.secondPrice = static_cast<int32_t>(unit);
    state.AddVendingBuyItem(item);
    state.RemoveVendingItem(item, 2, 0);
    Rebuild();
    // The stock window keeps its own view and may be closed, so it is told to rebuild only if it
    // is found.
    if (UIWindow* stock = UIWindowMgr::GetInstance().GetWindow(tv::kBuyingSellStockWnd)) stock->SendMsg(this, tv::kMsgRebuild);
    return item.count;
}

// Selling sends the request here, while buying only opens the confirmation.
void UIMerchantItemPurchaseWnd::PressDeal() {
    RecordWindowEvent(tv::kOkControl, 0, 0, 0);
    CGameState& state = GetGameState();
    if (kind == 1) {
        auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(UIWindowMgr::GetInstance().GetWindow(tv::kBuyingShopWnd));
        // A total equal to the limit passes. On refusal the windows and the cart stay open, so the
        // player can take something out and press again.
        if (shop && state.GetVendingBuyTotal() > shop->florinLimit) {
            Notice(MsgStr(kBuyOverLimitMsg));
            return;
        }
        tv::ModeMsg(tv::kModeSellToBuyingStore, static_cast<intptr_t>(ownerId), static_cast<intptr_t>(shopId));
        tv::ModeMsg(tv::kModeEndDeal);
        BuyCloseDealWindows(kind);
        return;
    }
    // The confirmation window gets the ids now because this window is about to close. The buy
    // lists are left filled: SetPurchase reads the total from them, and the confirmation clears
    // them when it is answered.
    if (auto* confirm = dynamic_cast<UIMerchantItemPurchaseMSGWnd*>(
            UIWindowMgr::GetInstance().MakeWindow(UIMerchantItemPurchaseMSGWnd::kWindowId)))
        confirm->SetPurchase(ownerId, shopId);
    tv::ModeMsg(tv::kModeEndDeal);
    BuyCloseDealWindows(kind);
}

void UIMerchantItemPurchaseWnd::PressCancel() {
    RecordWindowEvent(tv::kCancelControl, 0, 0, 0);
    BuyCloseDealWindows(kind);
    tv::ModeMsg(tv::kModeEndDeal);
    // No confirmation follows a cancel, so the lists have to be cleared here.
    GetGameState().ClearVendingBuyLists();
}

void UIMerchantItemPurchaseWnd::OnLBtnDown(int px, int py) {
    // Presses above the grid belong to the frame, not to the list.
    if (py <= kGridTop - 1) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const int position = GetIndexAt(px, py);
    if (position != selected) selected = position, Invalidate();
    const ItemInfo item = GetItemByIndex(position);
    // Index 0 marks a position without an item. The selection has changed by then, so a click on
    // an empty place clears the highlight but starts no drag.
    if (item.index == 0 || tv::ReplayPlaying()) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragItem(kind == 1 ? tv::kDragSellCart : tv::kDragPurchaseCart, item, item.count, 0);
}

void UIMerchantItemPurchaseWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = GetItemByIndex(GetIndexAt(px, py));
    if (item.index == 0) return;
    tv::ShowItemBalloon(*this, px, py,
                    tal::FormatMessageText("%s %d %s %s Florin", {item.GetDisplayName(), item.count, MsgStr(kBuyUnitWordMsg),
                                                                  tv::Thousands(item.secondPrice)}),
                    item);
}

void UIMerchantItemPurchaseWnd::OnRBtnDown(int px, int py) {
    const ItemInfo item = GetItemByIndex(GetIndexAt(px, py));
    if (item.index == 0) return;
    if (!tal::platform::IsKeyHeld(tal::platform::VK_MENU)) {
        tv::ShowDescription(item);
        return;
    }
    // Alt with the right button sends the whole entry back to the shop without a count question.
    // The drag must begin first, because the shop's kMsgDropped handler reads the index and count
    // from the drag record.
    UIWindow* shop = UIWindowMgr::GetInstance().GetWindow(tv::kVendingShopWnd);
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    if (kind != 0 || !shop || !host || tv::ReplayPlaying()) return;
    host->BeginDragItem(tv::kDragPurchaseCart, item, item.count, 0);
    shop->SendMsg(this, tv::kMsgDropped);
}

void UIMerchantItemPurchaseWnd::StoreInfo() { tv::StoreLayout(*this, savedInfo); }

std::vector<uint8_t> UIMerchantItemPurchaseWnd::GetStateData() {
    tal::ByteWriter w;
    // Writes two records for this kind, each a 16-bit tag followed by a 32-bit length of 0.
    for (uint16_t tag : kBuyTags[kind]) w.U16(tag), w.U32(0);
    return w.Bytes();
}

int UIMerchantItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case tv::kMsgControl:
        if (a == tv::kOkControl) PressDeal();
        else if (a == tv::kCancelControl) PressCancel();
        return 0;
    case tv::kMsgRebuild:
        Rebuild();
        return 0;
    case tv::kMsgOwner:
        ownerId = static_cast<uint32_t>(a);
        shopId = static_cast<uint32_t>(b);
        return 0;
    case tv::kMsgDropped:
        // The drag ends after TakeDropped has finished, since that works on the record by
        // reference. It ends even when nothing was added.
        if (const UIDragRecord* drag = tal::ui::GameModeDragRecord()) TakeDropped(*drag);
        tv::EndDrag();
        return 0;
    case tv::kMsgResize: {
        // The first argument names the grip; others are ignored. The width stays fixed, and c is
        // the wished height.
        if (a != kBuyResizeHeight) return 0;
        const int h = tv::SnapHeight(static_cast<int>(c), 336);
        if (h != height) {
            Resize(width, h);
            rowCount = (h - kChromeHeight) / kCell;
            tv::PlaceGripAndBar(*this);
            UpdateScrollBar();
        }
        UIWindowMgr::GetInstance().UpdateSnapRect(this);
        return 0;
    }
    case tv::kMsgLayout:
        // The pointer is kept and handed to StoreLayout later by StoreInfo, so the record must
        // outlive this window. It is validated against the present screen size before its position
        // is used.
        savedInfo = reinterpret_cast<UIWndInfo*>(a);
        if (savedInfo) {
            UIWindowMgr& mgr = UIWindowMgr::GetInstance();
            savedInfo->Validate(kPurchaseLayout, mgr.GetScreenWidth(), mgr.GetScreenHeight());
            Move(savedInfo->x, savedInfo->y);
        }
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
