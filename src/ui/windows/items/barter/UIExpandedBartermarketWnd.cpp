/*
 * Starts drags of offers and returns units from the cart, leaving drawing and layout to the shared
 * list. Both drop paths, with and without a count question, rely on the game mode's drag record
 * staying open until ReturnFromCart ends it.
 */
#include "ui/windows/items/barter/UIExpandedBartermarketWnd.h"

#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"

using namespace tal::barter_ui;

namespace expanded_market_wnd {

constexpr int kExpandedCountFromCart = 25;
constexpr int kSoldOutMsg = 3557;

}  // namespace expanded_market_wnd

using namespace expanded_market_wnd;

void UIExpandedBartermarketWnd::DragAndDrop(int, int, void* dragRecord) {
    auto* drag = static_cast<UIDragRecord*>(dragRecord);
    if (!drag || drag->sourceKind != kDragExpandedCartEntry) return ToGameMode(kEndDrag);
    if (drag->count == 1) {
        SendMsg(this, kMsgDrop);
        return;
    }
    tal::ui::AskItemCount(this, kExpandedCountFromCart);
}

void UIExpandedBartermarketWnd::OnLBtnDown(int px, int py) {
    SelectRow(px, py);
    const ItemListEntry* e = EntryAt(RowEntryAt(px, py));
    if (!e) return;
    // A sold out offer can still be selected, but it prints a line and starts no drag.
    if (e->count == 0) return Refuse(kSoldOutMsg, true);
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragBarterItem(kDragOffer, e->ToItemInfo(), 1, e->entryIndex);
}

void UIExpandedBartermarketWnd::ReturnFromCart() {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance();
    ItemListEntry entry;
    if (drag && market && market->FindSelectedItem(drag->entryKey, entry)) {
        // Only the dragged units go back: with 5 in the cart and 2 dragged, UnselectItem is handed
        // 2.
        entry.count = drag->count;
        market->UnselectItem(entry);
        if (UIWindow* cart = UIWindowMgr::GetInstance().GetWindow(kExpandedCart)) cart->SendMsg(this, kMsgRebuild);
        SendMsg(this, kMsgRebuild);
    }
    // Reached on success and failure alike; an entry no longer in the cart ends the drag without a
    // message.
    ToGameMode(kEndDrag);
}

int UIExpandedBartermarketWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgDrop) {
        ReturnFromCart();
        return 0;
    }
    return ExpandedBarterList::SendMsg(sender, msg, a, b, c, d);
}
