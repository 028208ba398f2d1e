/*
 * Shows the barter cart and takes it from drop to purchase. The entries live in
 * CBarterMarketItemMgr and are fetched from there at each use, so this window keeps no copy and
 * must cope with there being no manager. A dropped offer passes through DragAndDrop, which may ask
 * for a count, and then AddFromDrag, which checks it and hands it to the manager. Buy judges the
 * whole cart, tells the game mode and clears up through Cancel.
 */
#include "ui/windows/items/barter/UIBarterItemPurchaseWnd.h"

#include "contents/barter/CBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/barter/BarterWindowParts.h"
#include "ui/windows/items/barter/UIBarterListGeometry.h"
#include "ui/windows/items/barter/UIPurchaseButton.h"

#include <string>

using namespace tal::barter_ui;

namespace barter_cart_wnd {

constexpr int kCartTitleMsg = 3689;
constexpr int kCartGrip = 3;
constexpr int kCountToCart = 24;

// Points at the manager's own list and is null without a manager. Fetch it anew instead of keeping
// it, since SelectItem and ClearAll change what the manager holds.
const std::vector<ItemCombineEntry>* Cart() {
    const CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance();
    return market ? &market->GetSelectedItemList() : nullptr;
}

}  // namespace barter_cart_wnd

using namespace barter_cart_wnd;

const std::vector<ItemCombineEntry>* UIBarterItemPurchaseWnd::Entries() const { return Cart(); }

void UIBarterItemPurchaseWnd::OnCreate(int w, int h) {
    MakeList(kCartGrip, h, kBottomSpace);
    controls[0] =
        AddBitmapButton<UIPurchaseButton>(*this, kBuyControl, 0, 0, StemPictures(TAL_UI_FOLDER "btn_buy"),
                                          kPressableSize);
    controls[1] = AddBitmapButton(*this, kCancelControl, 0, 0, StemPictures(TAL_UI_FOLDER "btn_cancel"),
                                  kPressableSize);
    // The buttons were made at 0, 0 and are placed from the bottom-right corner, so each resize
    // has to repeat this call.
    PlaceButtons();
    SendMsg(this, kMsgRebuild);
    (void)w;
}

void UIBarterItemPurchaseWnd::PlaceButtons() {
    if (controls[0]) controls[0]->Move(width - 106, height - 24);
    if (controls[1]) controls[1]->Move(width - 61, height - 24);
}

void UIBarterItemPurchaseWnd::OnDraw() {
    DrawTitleBar(false, MsgStr(kCartTitleMsg).c_str());
    // The window is folded to its title bar, with no room for rows.
    if (height == kGridTop) return;
    DrawListFrame(*this, rowCount, kCell);
    const auto* cart = Cart();
    if (!cart) return;
    for (int r = 0; r < rowCount && firstRow + r < static_cast<int>(cart->size()); ++r) {
        const int position = firstRow + r;
        const ItemCombineEntry& e = (*cart)[static_cast<size_t>(position)];
        const int y0 = kGridTop + kCell * r;
        if (position == selectedPosition) FillBox(72, y0 + 2, 191, 28, GetColorChipGdi(6, 2));
        const ItemInfo item = e.ToItemInfo();
        DrawItemIconWithCount(44, y0 + 4, item, false, false);
        DrawItemName(76, y0 + 12, 100, item, 12);
        DrawItemIconOfName(width - 70, y0 + 4, std::to_string(e.exchangeItemId), true);
        // price is the amount of the exchange item for one unit, and the number drawn is for the
        // whole entry: 3 each for 4 units shows 12. A price of 0 leaves the icon without a number.
        if (e.price > 0) {
            const std::string total = std::to_string(static_cast<int64_t>(e.price) * e.count);
            DrawTextRight(width - 25, y0 + 12, total.c_str(), 0, 0, 12, 0, false);
        }
    }
}

// During a trade, or without a record, the base class handles the drop, and a drag that is not a
// market offer is just ended. For an offer the drag is kept alive, because AddFromDrag fetches the
// record from the game mode again and takes the count from it.
void UIBarterItemPurchaseWnd::DragAndDrop(int, int, void* dragRecord) {
    auto* drag = static_cast<UIDragRecord*>(dragRecord);
    if (InTrade() || !drag) return UIWindow::DragAndDrop(0, 0, dragRecord);
    if (drag->sourceKind != kDragOffer) return ToGameMode(kEndDrag);
    // Such an item moves as a single unit, so there is no count to ask for.
    if (OneAtATime(drag->itemType)) {
        SendMsg(this, kMsgDrop);
        return;
    }
    tal::ui::AskItemCount(this, kCountToCart);
}

void UIBarterItemPurchaseWnd::OnLBtnDown(int px, int py) {
    // A press above the grid goes to the frame and still carries on to the selection below.
    if (py <= kGridTop - 1) UIFrameWnd::OnLBtnDown(px, py);
    const int position = GetIndexAt(px, py);
    if (position != selectedPosition) {
        selectedPosition = position;
        Invalidate();
    }
    const int row = RowEntryAt(px, py);
    if (row < 0) return;
    // Cart() is used without a null test because a row was found, so RowEntryAt has to give -1
    // whenever Entries() is null.
    const ItemCombineEntry& e = (*Cart())[static_cast<size_t>(row)];
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragBarterItem(kDragCartEntry, e.ToItemInfo(), e.count, e.entryIndex);
}

void UIBarterItemPurchaseWnd::OnMouseHover(int px, int py) {
    const int row = RowEntryAt(px, py);
    if (row < 0) return;
    const ItemCombineEntry& e = (*Cart())[static_cast<size_t>(row)];
    const std::string text = NeedLine(ItemTableName(e.exchangeItemId), static_cast<int64_t>(e.price) * e.count);
    // Dividing and multiplying by kCell ties the balloon to the cell, so it does not follow the
    // pointer within one.
    ShowBalloon(*this, text, (px - kGridLeft) / kCell * kCell + kGridLeft, (py - kGridTop) / kCell * kCell + 1,
                CGameState::GetItemNameColor(e.ToItemInfo()));
}

void UIBarterItemPurchaseWnd::OnRBtnDown(int px, int py) {
    const int row = RowEntryAt(px, py);
    if (row < 0) return;
    const ItemCombineEntry& e = (*Cart())[static_cast<size_t>(row)];
    ItemInfo shown = e.ToItemInfo();
    // The first column stands for the offered item, anything to its right for the item given in
    // exchange. Only the copy is altered; the cart entry keeps its own id and type.
    if ((px - kGridLeft) / kCell != 0) {
        shown.SetItemId(e.exchangeItemId);
        shown.type = 20;
    }
    ShowItemInfo(shown);
}

// Checks the dragged offer and puts it into the cart. SelectItem is the first call that changes
// the cart and comes after all the checks, so a refusal leaves the entries as they were.
void UIBarterItemPurchaseWnd::AddFromDrag() {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance();
    if (!drag || !market) return ToGameMode(kEndDrag);
    ItemCombineEntry offer;
    if (!market->FindItem(drag->entryKey, offer)) {
        Refuse(3554, false);
        return ToGameMode(kEndDrag);
    }
    // Replaces the count that came with the offer, so that SelectItem receives the dragged amount.
    offer.count = drag->count;
    if (GetGameState().IsItemEquipped(offer.exchangeItemId)) {
        Refuse(3665, true);
        return ToGameMode(kEndDrag);
    }
    // Items of these kinds can be in the cart once. Other kinds may be added again and are held by
    // the total checked below.
    if (market->IsSelectedItemId(offer.itemId)) {
        if (CGameState::IsKind4To15(offer.type)) {
            Refuse(119, true);
            return ToGameMode(kEndDrag);
        }
        if (CGameState::IsKind18(offer.type)) {
            Refuse(3569, true);
            return ToGameMode(kEndDrag);
        }
    }
    // The limit applies to the sum in the cart: 29990 there and 20 dragged make 30010 and are
    // refused, while exactly 30000 passes.
    if (market->GetSelectedCountByItemId(offer.itemId) + drag->count > kMostOfOneItem) {
        RefuseWith(1704, kMostOfOneItem, true);
        return;
    }
    const int32_t unitWeight = market->GetItemWeight(drag->entryKey);
    // A negative weight is answered like an offer that was not found and must not reach
    // WeightFits.
    if (unitWeight < 0) {
        Refuse(3554, false);
        return ToGameMode(kEndDrag);
    }
    if (!WeightFits(unitWeight, market->GetSelectedWeight(), drag->count)) {
        Refuse(56, false);
        return ToGameMode(kEndDrag);
    }
    market->SelectItem(offer);
    SendMsg(this, kMsgRebuild);
    // The market list is told as well, if its window is open.
    if (UIWindow* list = UIWindowMgr::GetInstance().GetWindow(kBarterMarket)) list->SendMsg(this, kMsgRebuild);
    ToGameMode(kEndDrag);
}

// Judges the whole cart against the inventory as it is now, in the order slots, payment, most of
// one item; the first failure decides the message. A failure also cancels the deal, whereas a
// missing manager just returns false.
bool UIBarterItemPurchaseWnd::CheckPurchase() {
    const CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance();
    if (!market) return false;
    auto fail = [this](int message, bool withLimit) {
        if (withLimit)
            RefuseWith(message, kMostOfOneItem, true);
        else
            Refuse(message, true);
        // This runs Cancel, which has the manager clear itself while cart and the loop below still
        // refer to its data. Each use must therefore leave at once, as return fail does.
        SendMsg(this, kMsgControl, kCancelControl);
        return false;
    };
    const auto& cart = market->GetSelectedItemList();
    const auto holdsNone = [](const ItemCombineEntry& e) { return InventoryCountOf(IdOf(e.itemId)) == 0; };
    // With 98 slots taken, a limit of 100 and three entries the bag holds none of, 101 is too
    // many. A stackable entry already held adds nothing.
    if (SlotsAfterPurchase(cart, holdsNone) > SlotLimit()) return fail(3568, false);
    for (const auto& [itemId, needed] : market->GetNeedItemMap())
        if (InventoryCountOf(itemId) < needed) return fail(3556, false);
    if (PassesMostOfOneItem(cart)) return fail(3567, true);
    return true;
}

void UIBarterItemPurchaseWnd::Buy() {
    if (!CheckPurchase()) return;
    // The message is a bare number and carries no entries, so it has to go out while the cart is
    // still filled; Cancel empties it afterwards.
    ToGameMode(kBarterPurchase);
    Cancel();
}

// Ends the deal both after a purchase and without one. The manager is looked up after the message,
// in case handling it changed the instance.
void UIBarterItemPurchaseWnd::Cancel() {
    ToGameMode(kCloseDeal);
    if (CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance()) market->ClearAll();
}

int UIBarterItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgControl:
            if (a == kBuyControl) Buy();
            if (a == kCancelControl) Cancel();
            return 0;
        case kMsgResize:
            if (a == kCartGrip) {
                // The width stays as it is, so argument b is ignored. The buttons are not part of
                // the shared resize and are moved afterwards.
                ResizeBarterList(*this, width, SnapHeight(static_cast<int>(c)), kBottomSpace);
                PlaceButtons();
            }
            return 0;
        case kMsgRebuild:
            Rebuild();
            return 0;
        case kMsgLayout: {
            auto* record = reinterpret_cast<UIWndInfo*>(a);
            if (!record) return 0;
            // The pointer is kept, not a copy, so the record has to live as long as this window
            // uses it.
            layout = record;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            // A layout that fails the check for the present screen size is replaced by the
            // defaults before it is applied.
            if (!record->IsValid("ITEMPURCHASEWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight()))
                record->SetDefault("ITEMPURCHASEWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            // Goes through the grip's message so that a stored height is snapped like a dragged
            // one.
            SendMsg(this, kMsgResize, kCartGrip, record->width, record->height);
            Move(record->x, record->y);
            return 0;
        }
        case kMsgDrop:
            AddFromDrag();
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
