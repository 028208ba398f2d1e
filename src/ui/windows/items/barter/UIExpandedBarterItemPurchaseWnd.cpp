/*
 * Takes dragged offers into the cart and sends the purchase out. AddFromDrag tests an offer
 * against worn materials, repeated kinds, the count limit, weight and florin before SelectItem
 * changes the manager, so a refused offer leaves the cart as it was. CheckPurchase tests slots,
 * materials and the count limit again for the cart as a whole when the buy button is pressed.
 * Buying and cancelling both finish in Cancel, which closes the deal and clears the manager.
 */
#include "ui/windows/items/barter/UIExpandedBarterItemPurchaseWnd.h"

#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"
#include "ui/windows/items/barter/UIExpandedBarterPurchaseButton.h"

#include <cmath>

using namespace tal::barter_ui;

namespace expanded_cart_wnd {

constexpr int kExpandedCountToCart = 26;

// A material the player wears may only be paid with another copy from the
// inventory. Material ids are item ids, never inventory indexes: only this
// test guards equipped materials.
bool MaterialOnlyWorn(const BarterCurrency& material) {
    const CGameState& state = GetGameState();
    const int32_t id = static_cast<int32_t>(material.itemId);
    if (!state.IsItemEquippedRefined(id, material.minRefine)) return false;
    for (int i = 0, n = state.GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        // The first inventory entry with the id and enough refinement decides. With minRefine 5, a
        // +4 copy is passed over, while a +7 copy with count 1 gives false: the material can be
        // paid.
        if (item.GetItemId() == id && item.refine >= material.minRefine) return item.count <= 0;
    }
    return true;
}

}  // namespace expanded_cart_wnd

using namespace expanded_cart_wnd;

void UIExpandedBarterItemPurchaseWnd::OnCreate(int w, int h) {
    buyButton = AddBitmapButton<UIExpandedBarterPurchaseButton>(*this, kBuyControl, 0, 0,
                                                                StemPictures(TAL_UI_FOLDER "btn_buy"), kPressableSize);
    cancelButton =
        AddBitmapButton(*this, kCancelControl, 0, 0, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    Place();
    ExpandedBarterList::OnCreate(w, h);
}

void UIExpandedBarterItemPurchaseWnd::Place() {
    // The buttons hang from the bottom right corner, so they must be placed again when the size
    // changes; at width 280 they sit at x 175 and 220. The null checks allow a call before
    // OnCreate has made them.
    if (buyButton) buyButton->Move(width - 105, height - 24);
    if (cancelButton) cancelButton->Move(width - 60, height - 24);
}

void UIExpandedBarterItemPurchaseWnd::DragAndDrop(int, int, void* dragRecord) {
    auto* drag = static_cast<UIDragRecord*>(dragRecord);
    if (!drag || drag->sourceKind != kDragOffer) return ToGameMode(kEndDrag);
    // Kinds taken one at a time skip the count question and go in with the count the drag already
    // carries.
    if (OneAtATime(drag->itemType)) {
        SendMsg(this, kMsgDrop);
        return;
    }
    tal::ui::AskItemCount(this, kExpandedCountToCart);
}

void UIExpandedBarterItemPurchaseWnd::OnLBtnDown(int px, int py) {
    SelectRow(px, py);
    const ItemListEntry* e = EntryAt(RowEntryAt(px, py));
    if (!e) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragBarterItem(kDragExpandedCartEntry, e->ToItemInfo(), e->count, e->entryIndex);
}

void UIExpandedBarterItemPurchaseWnd::AddFromDrag() {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance();
    if (!drag || !market) return ToGameMode(kEndDrag);
    ItemListEntry offer;
    if (!market->FindItem(drag->entryKey, offer)) {
        Refuse(3554, false);
        return ToGameMode(kEndDrag);
    }
    // The entry found carries the offer's stock; from here on its count is the amount to add to
    // the cart.
    offer.count = drag->count;
    for (const BarterCurrency& material : offer.exchangeItems) {
        if (MaterialOnlyWorn(material)) {
            Refuse(3665, true);
            return ToGameMode(kEndDrag);
        }
    }
    // Kinds 4 to 15 and kind 18 may be in the cart only once; other kinds can be added again up to
    // the limit below.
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
    // Widened before the addition so that the sum cannot overflow 32 bits. Reaching the limit
    // exactly is still allowed.
    if (static_cast<int64_t>(market->GetSelectedCount(drag->entryKey)) + drag->count > kMostOfOneItem) {
        RefuseWith(3692, kMostOfOneItem, true);
        return;
    }
    const int unitWeight = static_cast<int>(std::trunc(market->GetItemWeight(drag->entryKey)));
    // A negative weight is refused with the same message as an offer that was not found.
    if (unitWeight < 0) {
        Refuse(3554, false);
        return ToGameMode(kEndDrag);
    }
    if (!WeightFits(unitWeight, market->GetSelectedWeight(), drag->count)) {
        Refuse(56, false);
        return ToGameMode(kEndDrag);
    }
    // 64-bit throughout: a price times a count easily passes 32 bits.
    const int64_t cost = static_cast<int64_t>(drag->count) * offer.price;
    // What the cart already costs counts too: with 1000 florin held and 900 in the cart, two units
    // at 50 pass and three are refused.
    if (market->GetPriceTotal() + cost > static_cast<int64_t>(HeldFlorin())) {
        Refuse(55, false);
        return ToGameMode(kEndDrag);
    }
    market->SelectItem(offer);
    SendMsg(this, kMsgRebuild);
    if (UIWindow* list = UIWindowMgr::GetInstance().GetWindow(kExpandedMarket)) list->SendMsg(this, kMsgRebuild);
    ToGameMode(kEndDrag);
}

bool UIExpandedBarterItemPurchaseWnd::CheckPurchase() {
    CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance();
    if (!market) return false;
    // Prints the line, then cancels through the same message as the cancel button. That clears the
    // manager's cart, so the caller must return at once and not read the cart again.
    auto fail = [this](int message, bool withLimit) {
        if (withLimit)
            RefuseWith(message, kMostOfOneItem, true);
        else
            Refuse(message, true);
        SendMsg(this, kMsgControl, kCancelControl);
        return false;
    };
    const auto& cart = market->GetSelectedItems();
    const auto holdsNone = [](const ItemListEntry& e) {
        return GetGameState().GetInventoryIndexByItemId(IdOf(e.itemId)) == 0xFFFF;
    };
    if (SlotsAfterPurchase(cart, holdsNone) > SlotLimit()) return fail(3568, false);
    if (!market->HasMaterials()) return fail(3556, false);
    if (PassesMostOfOneItem(cart)) return fail(3691, true);
    return true;
}

void UIExpandedBarterItemPurchaseWnd::Buy() {
    if (!CheckPurchase()) return;
    // The purchase has to go out before Cancel, whose ClearAll empties the cart. A failed check
    // needs no cancelling here, as its failing step has done it.
    ToGameMode(kExpandedPurchase);
    Cancel();
}

void UIExpandedBarterItemPurchaseWnd::Cancel() {
    ToGameMode(kCloseDeal);
    if (CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance()) market->ClearAll();
}

int UIExpandedBarterItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                              intptr_t d) {
    switch (msg) {
        case kMsgControl:
            if (a == kBuyControl) Buy();
            if (a == kCancelControl) Cancel();
            return 0;
        case kMsgDrop:
            AddFromDrag();
            return 0;
        default:
            return ExpandedBarterList::SendMsg(sender, msg, a, b, c, d);
    }
}
