/*
 * Shows the game state's mirror list as the stock for a vending set-up, a buying store's set-up or
 * a sale to a buying store, depending on kind. OnCreate fills that list from the cart or the
 * inventory, and Rebuild copies it into the grid. Dragging out only starts a drag. A drop back
 * arrives in SendMsg, where TakeBack moves the entry from the set-up or sell cart into the mirror
 * list, Rebuild shows the result and only then does the drag end.
 */
#include "ui/windows/items/vending/UIMerchantMirrorItemWnd.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"

#include <algorithm>

namespace tv = tal::vending;

namespace {

constexpr int kStockLabelMsg[] = {232, 1733, 1738};
constexpr int kStockOptionsMsg = 2756;
constexpr int kStockCountPurposeStock = 10;
constexpr int kStockCountPurposeSellStock = 18;
constexpr uint16_t kStockTag = 21400;
constexpr uint16_t kStockListTag = 21401;
constexpr const char* kStockLayout = "MERCHANTMIRRORITEMWNDINFO";

}  // namespace

int UIMerchantMirrorItemWnd::DragKind() const {
    return kind == 0 ? tv::kDragVendingStock : kind == 1 ? tv::kDragBuyingStock : tv::kDragSellStock;
}

void UIMerchantMirrorItemWnd::OnCreate(int w, int h) {
    buttonBarVariant = 1;
    tv::MakeGripAndBar(*this, kResizeBoth);
    columnCount = (w - kGridLeft) / kCell;
    rowCount = (h - kChromeHeight) / kCell;
    CGameState& state = GetGameState();
    if (kind == 0) {
        // During a replay the vending stock is shown as the game state holds it, without a refill
        // from the cart.
        if (!tv::ReplayPlaying()) state.FillMirrorFromCart();
    } else {
        // A buying store's sell stock carries the prices the store pays.
        if (kind == 2)
            state.FillMirrorFromInventoryPriced();
        else
            state.FillMirrorFromInventory();
    }
    SendMsg(this, tv::kMsgRebuild);
}

void UIMerchantMirrorItemWnd::Rebuild() {
    items.clear();
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetMirrorCount(); i < n; ++i) {
        ItemInfo item;
        state.GetMirrorItemAt(item, i);
        items.push_back(item);
    }
    UpdateScrollBar();
    Invalidate();
}

void UIMerchantMirrorItemWnd::OnDraw() {
    UIItemBaseWnd::OnDraw();
    // kind indexes the three labels unchecked, so it must be 0, 1 or 2.
    TextOut(16, 2, MsgStr(kStockLabelMsg[kind]).c_str(), 0, 0, 12, 0x000000, false, 0);
}

void UIMerchantMirrorItemWnd::OnLBtnDown(int px, int py) {
    if (py <= kGridTop - 1) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    if (tv::ReplayPlaying()) return;
    const ItemInfo shown = GetItemAt(px, py);
    if (shown.index == 0) return;
    ItemInfo item;
    // The grid shows copies, so the drag takes the record the mirror list holds now, looked up by
    // the index of the shown one.
    GetGameState().GetMirrorItemByIndex(item, shown.index);
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(DragKind(), item, item.count, 0);
}

void UIMerchantMirrorItemWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    tv::ShowItemBalloon(*this, px, py, tv::CountBalloonText(item, kStockOptionsMsg), item);
}

void UIMerchantMirrorItemWnd::OnRBtnDown(int px, int py) {
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    if (!tal::platform::IsKeyHeld(tal::platform::VK_MENU)) {
        tv::ShowDescription(item);
        return;
    }
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!host) return;
    // Alt + right click plays a whole drag in code. The drag must begin before the message,
    // because the set-up's drop handler reads kind, index and count from the drag record. The full
    // stack goes without a count question, and an open vending set-up is served before a buying
    // one.
    if (UIWindow* setup = windows.GetWindow(tv::kVendingSetupWnd)) {
        host->BeginDragItem(tv::kDragVendingStock, item, item.count, 0);
        setup->SendMsg(this, tv::kMsgDropped);
    } else if (UIWindow* buying = windows.GetWindow(tv::kBuyingSetupWnd)) {
        host->BeginDragItem(tv::kDragBuyingStock, item, item.count, 0);
        buying->SendMsg(this, tv::kMsgDropped);
    }
}

void UIMerchantMirrorItemWnd::DragAndDrop(int px, int py, void* dragRecord) {
    if (tv::IsOpen(tv::kExchangeWnd) || !dragRecord) {
        UIItemBaseWnd::DragAndDrop(px, py, dragRecord);
        return;
    }
    const auto& drag = *static_cast<const UIDragRecord*>(dragRecord);
    switch (drag.sourceKind) {
    case tv::kDragVendingSetup:
    case tv::kDragSellCart:
        if (drag.count != 1) {
            tal::ui::AskItemCount(this, kind == 2 ? kStockCountPurposeSellStock : kStockCountPurposeStock);
            return;
        }
        SendMsg(this, tv::kMsgDropped);
        return;
    // A buying set-up row goes back whole, so no count is asked for.
    case tv::kDragBuyingSetup:
        SendMsg(this, tv::kMsgDropped);
        return;
    default:
        tv::EndDrag();
        return;
    }
}

void UIMerchantMirrorItemWnd::TakeBack() {
    const UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag) return;
    CGameState& state = GetGameState();
    ItemInfo item;
    switch (drag->sourceKind) {
    case tv::kDragVendingSetup:
    case tv::kDragBuyingSetup: {
        state.GetShopMakeItemByIndex(item, drag->itemIndex);
        if (item.index == 0) return;
        const bool whole = drag->sourceKind == tv::kDragBuyingSetup;
        // The dragged count is limited to what the row holds: 50 dragged from a row of 30 gives
        // 30, and 10 dragged gives 10. The same count is then used for the removal and for the
        // mirror list. A buying row keeps its own count.
        if (!whole) item.count = std::min(item.count, drag->count);
        state.RemoveShopMakeCount(item, whole);
        state.AddMirrorItem(item, kind, 1);
        return;
    }
    case tv::kDragSellCart: {
        state.GetVendingBuyItemByIndex(item, drag->itemIndex);
        if (item.index == 0) return;
        item.count = std::min(item.count, drag->count);
        // The removal needs the limited count, so it comes before item may be replaced by the
        // inventory's record of the same index.
        state.RemoveVendingBuyCount(item);
        ItemInfo held;
        state.GetInventoryItemByIndex(held, item.index);
        if (held.index != 0) item = held;
        state.AddMirrorItem(item, kind, 1);
        if (UIWindow* sell = UIWindowMgr::GetInstance().GetWindow(tv::kBuyingSellWnd)) sell->SendMsg(this, tv::kMsgRebuild);
        return;
    }
    default:
        return;
    }
}

void UIMerchantMirrorItemWnd::StoreInfo() { tv::StoreLayout(*this, savedInfo); }

std::vector<uint8_t> UIMerchantMirrorItemWnd::GetStateData() {
    tal::ByteWriter w;
    // Both records are a tag with length 0: the state carries no items, only the fact that the
    // list was there.
    for (uint16_t tag : {kStockTag, kStockListTag}) {
        w.U16(tag);
        w.U32(0);
    }
    return w.Bytes();
}

void UIMerchantMirrorItemWnd::Restore(const uint8_t* data, size_t length) {
    if (!data) return;
    tal::ByteReader r(data, length);
    if (r.U16() != kStockTag) return;
    r.Skip(r.U32());
    // A record needs six bytes, two of tag and four of length. With the twelve bytes GetStateData
    // writes, the first tag and its length take six, and the remaining six are the list tag that
    // triggers Rebuild from the game state.
    while (r.Ok() && r.Remaining() >= 6) {
        const uint16_t tag = r.U16();
        const uint32_t size = r.U32();
        // A length beyond the remaining bytes ends the loop before anything is skipped or rebuilt
        // for that record.
        if (!r.Ok() || size > r.Remaining()) return;
        r.Skip(size);
        if (tag == kStockListTag) Rebuild();
    }
}

int UIMerchantMirrorItemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case tv::kMsgControl:
        return 0;
    case tv::kMsgRebuild:
        Rebuild();
        return 0;
    case tv::kMsgDropped:
        // TakeBack reads the drag record, so the drag may end only after it.
        TakeBack();
        Rebuild();
        tv::EndDrag();
        return 0;
    case tv::kMsgResize:
        tv::SnapMerchantSize(*this, static_cast<int>(b), static_cast<int>(c));
        return 0;
    case tv::kMsgLayout:
        savedInfo = reinterpret_cast<UIWndInfo*>(a);
        tv::ApplyLayout(*this, savedInfo, kStockLayout);
        return 0;
    case tv::kMsgRestore:
        Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
