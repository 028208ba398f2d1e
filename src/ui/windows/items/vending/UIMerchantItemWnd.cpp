/*
 * Shows the cart's items in a grid, with their count and weight against the maxima below it, and
 * turns clicks and drops into move requests. The grid holds copies: Rebuild refills them from the
 * game state, while a rebuild message only marks them stale, so drawing and the mouse button and
 * hover handlers call BuildIfPending first. No item is moved here. A drop or an Alt + right click
 * sends a mode message with index and count, and the grid changes at a later rebuild.
 */
#include "ui/windows/items/vending/UIMerchantItemWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"

#include <string>

namespace tv = tal::vending;

namespace {

constexpr int kCartLabelMsg = 222;
constexpr int kCartOptionsMsg = 2551;
constexpr int kCartCountPurposeCart = 8;
constexpr uint32_t kCartCounterGrey = 0x232323;
constexpr int kCartCounterFont = 11;
constexpr const char* kCartLayout = "MERCHANTITEMWNDINFO";

}  // namespace

void UIMerchantItemWnd::OnCreate(int w, int h) {
    buttonBarVariant = 1;
    tv::MakeGripAndBar(*this, kResizeBoth);
    // Whole cells only: the division drops a remainder, so a width three and a half cells past
    // kGridLeft gives three columns.
    columnCount = (w - kGridLeft) / kCell;
    rowCount = (h - kChromeHeight) / kCell;
    closeButton = MakeCloseButton("Alt+W");
    statusText = new UIStaticText;
    statusText->Create(200, 14);
    statusText->Move(16, h - 19);
    statusText->SetShow(0);
    AddChild(statusText);
    Rebuild();
}

uint32_t UIMerchantItemWnd::CounterColour(int32_t value, int32_t maximum) {
    // The test is strict: 99 of 100 is grey, 100 of 100 is red, and a maximum of 0 gives red even
    // with an empty cart.
    return value < maximum ? kCartCounterGrey : tv::kRed;
}

void UIMerchantItemWnd::OnDraw() {
    BuildIfPending();
    UIItemBaseWnd::OnDraw();
    TextOut(16, 2, MsgStr(kCartLabelMsg).c_str(), 0, 0, 12, 0x000000, false, 0);
    const CartLimits& cart = GetGameState().m_cartLimits;
    DrawBitmap(10, height - 22, tal::ui::GetUiBitmap(TAL_UI_FOLDER "inventory\\icon_num.bmp"), true);
    std::string count = std::to_string(cart.count);
    TextOut(23, height - 19, count.c_str(), 0, 0, kCartCounterFont, CounterColour(cart.count, cart.maxCount), false, 0);
    std::string most = "/" + std::to_string(cart.maxCount);
    // The maximum starts where the count ends, measured in the same font, so the two read as one
    // text although only the count changes colour.
    TextOut(23 + GetTextWidth(count.c_str(), 0, 0, kCartCounterFont, false, false), height - 19, most.c_str(), 0, 0,
            kCartCounterFont, kCartCounterGrey, false, 0);
    DrawBitmap(75, height - 20, tal::ui::GetUiBitmap(TAL_UI_FOLDER "inventory\\icon_weight.bmp"), true);
    std::string weight = std::to_string(cart.weight);
    TextOut(90, height - 19, weight.c_str(), 0, 0, kCartCounterFont, CounterColour(cart.weight, cart.maxWeight), false, 0);
    std::string heaviest = "/" + std::to_string(cart.maxWeight);
    TextOut(90 + GetTextWidth(weight.c_str(), 0, 0, kCartCounterFont, false, false), height - 19, heaviest.c_str(), 0, 0,
            kCartCounterFont, kCartCounterGrey, false, 0);
}

void UIMerchantItemWnd::OnLBtnDown(int px, int py) {
    BuildIfPending();
    if (py <= kGridTop - 1) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    // The stock beside a vending set-up is filled from the cart when it opens, so a move out of
    // the cart meanwhile would leave that copy out of date.
    if (tv::ReplayPlaying() || tv::IsOpen(tv::kVendingSetupWnd)) return;
    const ItemInfo item = GetItemAt(px, py);
    // The record's mark after the card slots forbids the drag.
    if (item.index == 0 || item.markByte != 0) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(tv::kDragCart, item, item.count, 0);
}

void UIMerchantItemWnd::OnMouseHover(int px, int py) {
    BuildIfPending();
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    tv::ShowItemBalloon(*this, px, py, tv::CountBalloonText(item, kCartOptionsMsg), item);
}

void UIMerchantItemWnd::OnRBtnDown(int px, int py) {
    BuildIfPending();
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    if (!tal::platform::IsKeyHeld(tal::platform::VK_MENU)) {
        tv::ShowDescription(item);
        return;
    }
    if (tv::IsOpen(tv::kExchangeWnd) || tv::IsOpen(tv::kVendingSetupWnd)) return;
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag || !drag->requestReady) return;
    int request = 0;
    // Storage is preferred when both windows are open. With neither open the method returns before
    // requestReady is cleared; clearing it without sending a request would leave no answer to set
    // it again.
    if (tv::IsOpen(tv::kStorageWnd))
        request = tv::kModeCartToStorage;
    else if (tv::IsOpen(tv::kInventoryWnd))
        request = tv::kModeCartToInventory;
    if (request == 0) return;
    // One move at a time: the next waits for the answer to this one.
    drag->requestReady = 0;
    tv::ModeMsg(request, item.index, item.count);
}

void UIMerchantItemWnd::DragAndDrop(int px, int py, void* dragRecord) {
    if (tv::IsOpen(tv::kExchangeWnd) || tv::IsOpen(tv::kNpcDialogWnd) || tv::IsOpen(tv::kNpcChoiceWnd) || !dragRecord) {
        UIItemBaseWnd::DragAndDrop(px, py, dragRecord);
        return;
    }
    const auto& drag = *static_cast<const UIDragRecord*>(dragRecord);
    if (drag.sourceKind != tv::kDragInventory && drag.sourceKind != tv::kDragStorage) {
        tv::EndDrag();
        return;
    }
    if (tal::ui::CheckDraggedSpecialItem()) return;
    // A single piece goes straight to the kMsgDropped case below; a larger stack asks for the
    // count first.
    if (drag.count == 1)
        SendMsg(this, tv::kMsgDropped);
    else
        tal::ui::AskItemCount(this, kCartCountPurposeCart);
}

void UIMerchantItemWnd::StoreInfo() { tv::StoreLayout(*this, savedInfo); }

void UIMerchantItemWnd::Rebuild() {
    BeginRebuild();
    items.clear();
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetCartCount(); i < n; ++i) {
        ItemInfo item;
        state.GetCartItemAt(item, i);
        // Entries with index 0 are skipped, so a position in items need not equal the cart
        // position. The handlers therefore name an item by its index.
        if (item.index != 0) items.push_back(item);
    }
    UpdateScrollBar();
    Invalidate();
}

int UIMerchantItemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case tv::kMsgControl:
        if (a == tv::kCloseControl) tv::CloseWindow(kWindowId);
        return 0;
    case tv::kMsgRebuild:
        // A cart list arrives an entry at a time: the frame fills the window once.
        MarkRebuild();
        return 0;
    case tv::kMsgCounters:
        if (statusText) {
            const CartLimits& cart = GetGameState().m_cartLimits;
            statusText->SetText(tal::FormatMessageText("Num: %d/%d Weight: %d/%d",
                                                       {cart.count, cart.maxCount, cart.weight, cart.maxWeight}),
                                0);
        }
        Invalidate();
        return 0;
    case tv::kMsgDropped: {
        // The source, index and count come from the current drag record, not from the message
        // arguments, so EndDrag has to follow the request. It also runs when there is no record or
        // the source is another one.
        if (const UIDragRecord* drag = tal::ui::GameModeDragRecord()) {
            if (drag->sourceKind == tv::kDragInventory)
                tv::ModeMsg(tv::kModeInventoryToCart, drag->itemIndex, drag->count);
            else if (drag->sourceKind == tv::kDragStorage)
                tv::ModeMsg(tv::kModeStorageToCart, drag->itemIndex, drag->count);
        }
        tv::EndDrag();
        return 0;
    }
    case tv::kMsgResize:
        tv::SnapMerchantSize(*this, static_cast<int>(b), static_cast<int>(c));
        return 0;
    case tv::kMsgLayout:
        // The pointer itself is kept and handed to StoreLayout later, so the record must outlive
        // its use by this window.
        savedInfo = reinterpret_cast<UIWndInfo*>(a);
        tv::ApplyLayout(*this, savedInfo, kCartLayout);
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
