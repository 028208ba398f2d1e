/*
 * Checks each pick from the para shop's list and puts it in the cart, at florin prices. A drop
 * either goes through at once or asks for a count; AddDragged then cuts the amount to the stack
 * and stock limits, tests money and weight, and has both windows rebuild. OnButton sends its mode
 * messages while the lists are still filled and clears them afterwards.
 */
#include "ui/windows/items/npcshop/UIParaItemPurchaseWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"
#include "ui/windows/items/npcshop/ParaShopLists.h"

#include <algorithm>

using namespace tal::npcshop;

namespace {

constexpr int kParaCartCountMode = 21;
constexpr int kParaWeightParam = 24, kParaMaxWeightParam = 25;

// Wearable kinds go one piece at a time.
bool OnePiece(int type) { return type >= 4 && type <= 15 && type != 6 && type != 7 && type != 10; }

}  // namespace

void UIParaItemPurchaseWnd::DragAndDrop(int, int, void* dragRecord) {
    if (TradeOpen() || !dragRecord) {
        ModeMsg(kModeEndDrag);
        return;
    }
    const auto& drag = *static_cast<UIDragRecord*>(dragRecord);
    if (drag.sourceKind != kDragShopList) {
        ModeMsg(kModeEndDrag);
        return;
    }
    // Type 5 drops one piece without asking; types 6, 7 and 10 lie in the range 4 to 15 but are
    // asked for a count.
    if (OnePiece(drag.itemType)) {
        SendMsg(this, kMsgDrop);
        return;
    }
    tal::ui::AskItemCount(this, kParaCartCountMode);
}

void UIParaItemPurchaseWnd::AddDragged(const UIDragRecord& drag) {
    CGameState& state = GetGameState();
    ItemInfo item = ItemFromDrag(drag);
    const ItemInfo shop = FindParaShopEntry(item);
    item.indexMatch = shop.indexMatch;
    item.barterWord = shop.barterWord;
    // The shop entry decides how the cart is counted: by the item's own index, or by its itemId.
    const int32_t inCart = shop.indexMatch ? state.GetPurchaseCountByIndex(item.index)
                                           : state.GetPurchaseCountByName(item.itemId);
    if (OnePiece(item.type) && inCart != 0) {
        ModeMsg(kModeEndDrag);
        ChatLine(MsgStr(kOneEquipMsg));
        return;
    }
    // Widened to 64 bits before multiplying: 30000 pieces at 100000 make 3000000000, too much for
    // a signed 32-bit value.
    const bool enoughMoney =
        int64_t{state.m_identity.money} >= state.GetPurchaseTotal() + int64_t{item.count} * item.secondPrice;
    if (int64_t{inCart} + item.count > kMaxStack) {
        // With 29990 in the cart, a pick of 20 is cut to 10, given a limit of 30000.
        item.count = kMaxStack - inCart;
        ChatLine(tal::FormatMessageText(MsgStr(kTooManyMsg), {kMaxStack}));
    }
    // A stock of -1 is unlimited. An empty stock cuts the pick to 0, which skips the block below
    // but still ends the drag.
    if (shop.count != -1 && shop.count < item.count) {
        item.count = std::max(0, shop.count);
        ChatLine(MsgStr(kStockMsg));
    }
    if (item.count > 0) {
        const auto& params = state.m_identity.statusParams;
        const int64_t weight =
            int64_t{params[kParaWeightParam]} + ParaPurchaseWeight() + int64_t{item.count} * item.barterWord;
        if (!enoughMoney) {
            ChatLine(MsgStr(kNoMoneyMsg));
        } else if (weight > params[kParaMaxWeightParam]) {
            ChatLine(MsgStr(kTooHeavyMsg));
        } else {
            TakeParaPick(item);
            SendMsg(this, kMsgRebuild);
            SendTo(kParaShopWnd, kMsgRebuild);
        }
    }
    ModeMsg(kModeEndDrag);
}

void UIParaItemPurchaseWnd::Rebuild() {
    cashMode = 0;
    UIItemPurchaseWnd::Rebuild();
}

void UIParaItemPurchaseWnd::OnButton(int id) {
    CGameState& state = GetGameState();
    if (id == kButtonOk) {
        // The first pick's indexMatch chooses the message for the whole cart; an empty cart uses
        // the plain one.
        const bool byIndex = !state.m_itemLists.purchase.empty() && state.m_itemLists.purchase.front().indexMatch;
        ModeMsg(byIndex ? kModeParaBuyByIndex : kModeParaBuy);
        state.ClearShopLists();
    } else if (id == kButtonCancel) {
        ModeMsg(kModeParaClose);
        ModeMsg(kModeEndDeal);
        state.ClearShopLists();
    }
}

int UIParaItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgMode) {
        cashMode = 0;
        if (totalText) totalText->SetTextAndFit(TotalText(0, false));
        return 0;
    }
    return UIItemPurchaseWnd::SendMsg(sender, msg, a, b, c, d);
}
