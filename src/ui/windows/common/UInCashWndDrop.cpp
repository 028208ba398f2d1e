// The older cash shop's pointer: the hit test, item drags out of the goods
// and the cart, drops on either pane, and the cart's scrolling.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UInCashWnd.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr int kCashEndDrag = 18;
constexpr int kCashExchangeWnd = 31;
constexpr int kCashCountToBuy = 19;
constexpr int kCashCountToReturn = 20;
constexpr int kCashItemWnd = 12;
constexpr int kCashShowItem = 24;
constexpr int kCashSoldOutMsg = 2523;
constexpr int kCashFewLeftMsg = 2524;

// Adds in 64 bits and stops at the int32 limits instead of wrapping: 2,000,000,000 plus
// 500,000,000 gives 2,147,483,647.
int32_t CashAddClamped(int32_t total, int64_t change) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{total} + change, INT_MIN, INT_MAX));
}

}  // namespace

// Besides finding the item it sets dragSource, which the mouse handlers read right after. On null
// dragSource keeps its old value, so test the pointer first. The pointer leads into goods or
// selection and is void once that list is rebuilt.
const ItemInfo* UInCashWnd::HitTestItem(int px, int py) {
    if (px < 64 || px > 620 || py < 50 || py > tabTop + 440) return nullptr;
    // Must come before the division, which rounds toward zero and would count points just above
    // the list as row 0.
    if (py < rowTop) return nullptr;
    const int row = (py - rowTop) / rowHeight;
    if (row > 3) return nullptr;
    if (px <= 443) {
        // The left column holds positions 0 to 3, the right one 4 to 7. Row 1 of the right column
        // on page 2 is n = 5 and index 8 + 5 = 13.
        const int n = (px <= 251 ? 0 : 4) + row;
        const int64_t index = int64_t{page - 1} * kPageSize + n;
        const int64_t limit = selectedTab == kLimitedTab ? static_cast<int64_t>(goods.size())
                                                         : GetGameState().GetCashTabCount(selectedTab);
        if (index < 0 || index >= limit || index >= static_cast<int64_t>(goods.size())) return nullptr;
        dragSource = n;
        return &goods[static_cast<size_t>(index)];
    }
    const int64_t entry = int64_t{firstSelection} + row;
    if (entry < 0 || entry >= static_cast<int64_t>(selection.size())) return nullptr;
    // The complement is negative even for entry 0, which becomes -1, so the sign tells cart from
    // goods; entry 2 becomes -3.
    dragSource = ~static_cast<int32_t>(entry);
    return &selection[static_cast<size_t>(entry)];
}

// A press in the title strip goes to the frame and then finds no item, because the hit test starts
// at y 50.
void UInCashWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
    const ItemInfo* item = HitTestItem(px, py);
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    if (!item || !host) return;
    if (dragSource < 0) {
        // Turned back into the plain entry number before the drag host gets it. A cart row is
        // dragged with its full count, a shop item with 1.
        dragSource = ~dragSource;
        host->BeginDragItem(kCartRowKind, *item, item->count, dragSource);
    } else {
        // Kept for AddDraggedItem, which writes it into the new cart entry.
        dragCategory = item->bindWord;
        host->BeginDragItem(kShopItemKind, *item, 1, dragSource);
    }
}

void UInCashWnd::OnLBtnDblClk(int px, int py) {
    const ItemInfo* item = HitTestItem(px, py);
    if (!item || dragSource >= 0) return;
    // Copied because RemoveFromCart rebuilds selection, the vector item points into. The entry's
    // full count is removed, so the whole row goes.
    const ItemInfo entry = *item;
    RemoveFromCart(entry);
}

void UInCashWnd::OnRBtnDown(int px, int py) {
    const ItemInfo* item = HitTestItem(px, py);
    if (!item || dragSource < 0) return;
    const ItemInfo shown = *item;
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(kCashItemWnd))
        description->SendMsg(this, kCashShowItem, reinterpret_cast<intptr_t>(&shown));
}

void UInCashWnd::OnWheel(int delta) {
    // Three rows or fewer are all visible, so there is nothing to scroll.
    if (selection.size() <= 3) return;
    SendMsg(this, delta < 0 ? UIScrollBar::kMsgPageDown : UIScrollBar::kMsgPageUp);
}

void UInCashWnd::DragAndDrop(int px, int py, void* dragRecord) {
    if (!dragRecord) {
        tal::ui::GameModeMsg(kCashEndDrag);
        return;
    }
    Drop(px, py, *static_cast<const UIDragRecord*>(dragRecord));
}

// Chooses by source and pane: cart to goods returns items, goods to cart buys, and anything else
// just ends the drag. While window 31 exists no drop is accepted.
int UInCashWnd::Drop(int px, int, const UIDragRecord& drag) {
    if (UIWindowMgr::GetInstance().GetWindow(kCashExchangeWnd)) {
        UIWindow::DragAndDrop(px, 0, nullptr);
        return 0;
    }
    // A cart row dropped back on the goods leaves the cart.
    if (drag.sourceKind == kCartRowKind && px <= kLeftPaneRight) {
        const int32_t most = GetGameState().GetPurchaseCountByName(drag.itemName);
        // A single piece needs no count question, so the message that carries out the move is sent
        // directly.
        if (most <= 1) return SendMsg(this, kAddDraggedItem);
        return tal::ui::AskItemCount(this, kCashCountToReturn, most);
    }
    if (drag.sourceKind == kShopItemKind && px > kLeftPaneRight)
        return tal::ui::AskItemCount(this, kCashCountToBuy);
    return tal::ui::GameModeMsg(kCashEndDrag);
}

// Takes the row as given; callers keep it in range.
void UInCashWnd::ScrollCart(int firstRow) {
    firstSelection = firstRow;
    if (scrollBar) {
        scrollBar->SetPos(firstRow);
        scrollBar->Invalidate();
    }
    Invalidate();
}

// entry.count is how many to take out, limited to what the cart holds. Asked for 5 at price 200
// with 3 in the cart, it removes 3 and lowers total by 600.
void UInCashWnd::RemoveFromCart(const ItemInfo& entry) {
    CGameState& state = GetGameState();
    const int32_t inCart = state.GetPurchaseCountByName(entry.itemId);
    const int32_t removed = std::clamp(entry.count, 0, inCart);
    ItemInfo lowered = entry;
    lowered.count = removed;
    state.RemovePurchaseCount(lowered);
    total = CashAddClamped(total, -int64_t{removed} * entry.secondPrice);
    // Has to run before the entry count is taken, since that count comes from selection.
    RebuildCart();
    const int entries = static_cast<int>(selection.size());
    if (!scrollBar) return;
    if (entries == 3) {
        firstSelection = 0;
        scrollBar->SetPos(0);
        scrollBar->SetRange(4, 4, 4);
        scrollBar->SetShow(0);
    } else if (entries >= 4 && entries <= 6) {
        scrollBar->SetRange(4, 4, entries + 1);
        // Pulls the view back so the three rows stay filled: with five entries left, a first row
        // of 3 becomes 2.
        firstSelection = std::min(firstSelection, entries - 3);
        scrollBar->SetPos(firstSelection);
    }
    scrollBar->Invalidate();
}

// Carries out a drop in either direction according to the drag's source kind. Each path, refusals
// included, ends the drag with kCashEndDrag.
void UInCashWnd::AddDraggedItem(UIDragRecord& drag) {
    CGameState& state = GetGameState();
    auto sameId = [&drag](const ItemInfo& item) { return item.itemId == drag.itemName; };
    if (drag.sourceKind == kCartRowKind) {
        const auto it = std::find_if(selection.begin(), selection.end(), sameId);
        if (it != selection.end()) {
            ItemInfo entry = *it;
            // The dragged count replaces the row's own, so a partial return leaves the rest in the
            // cart.
            entry.count = drag.count;
            RemoveFromCart(entry);
        }
    } else if (drag.sourceKind == kShopItemKind) {
        const auto it = std::find_if(goods.begin(), goods.end(), sameId);
        // A cart with eight entries refuses the drop even if the item is already among them.
        if (static_cast<int>(selection.size()) >= kMaxCart || it == goods.end() || drag.count <= 0) {
            tal::ui::GameModeMsg(kCashEndDrag);
            return;
        }
        int32_t count = drag.count;
        if (selectedTab == kLimitedTab) {
            const int32_t stock = it->count;
            const int32_t inCart = state.GetPurchaseCountByName(drag.itemName);
            if (stock <= 0) {
                UIWindowMgr::GetInstance().MessageBox(MsgStr(kCashSoldOutMsg));
                tal::ui::GameModeMsg(kCashEndDrag);
                return;
            }
            // Pieces already in the cart use up stock too. With stock 5, 3 in the cart and 4 asked
            // for, 5 < 7 shows the message and count drops to 2. The sum is 64-bit so that a large
            // count can't wrap.
            if (int64_t{stock} < int64_t{count} + inCart) {
                UIWindowMgr::GetInstance().MessageBox(tal::FormatMessageText(MsgStr(kCashFewLeftMsg), {stock}));
                count = stock - inCart;
                if (count <= 0) {
                    tal::ui::GameModeMsg(kCashEndDrag);
                    return;
                }
            }
        }
        ItemInfo entry = *it;
        entry.count = count;
        entry.bindWord = static_cast<uint16_t>(dragCategory);
        state.AddPurchaseItem(entry);
        total = CashAddClamped(total, int64_t{count} * entry.secondPrice);
        // Asks the game state because selection is still the old copy until RebuildCart runs
        // below.
        const int entries = state.GetPurchaseListCount();
        if (scrollBar && entries >= 4 && entries <= 7) {
            // Scrolls to the end so the last three rows show: five entries give first row 2,
            // showing rows 2 to 4.
            firstSelection = entries - 3;
            scrollBar->SetRange(4, 4, entries + 1);
            if (entries == 4) scrollBar->SetShow(1);
            scrollBar->SetPos(firstSelection);
            scrollBar->Invalidate();
        }
    }
    RebuildCart();
    tal::ui::GameModeMsg(kCashEndDrag);
}
