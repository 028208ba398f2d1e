/*
 * Draws the barter manager's offers as rows, starts drags of single units and takes cart entries
 * back. A drop arrives in DragAndDrop, which may first ask for a count; kMsgDrop then runs
 * ReturnFromCart, which works from the game mode's drag record. A return changes the manager's
 * selection, so both windows are told to rebuild afterwards. The mouse methods find their offer
 * with RowEntryAt and stop at -1.
 */
#include "ui/windows/items/barter/UIBartermarketWnd.h"

#include "contents/barter/CBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/barter/BarterWindowParts.h"
#include "ui/windows/items/barter/UIBarterListGeometry.h"

#include <string>

using namespace tal::barter_ui;

namespace barter_market_wnd {

constexpr int kMarketTitleMsg = 186;
// One number both creates the grip and is matched in kMsgResize, so a resize message carrying
// another grip's number changes nothing.
constexpr int kMarketGrip = 7;
constexpr int kCountFromCart = 23;

const std::vector<ItemCombineEntry>* MarketList() {
    const CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance();
    return market ? &market->GetItemList() : nullptr;
}

}  // namespace barter_market_wnd

using namespace barter_market_wnd;

const std::vector<ItemCombineEntry>* UIBartermarketWnd::Entries() const { return MarketList(); }

void UIBartermarketWnd::OnCreate(int w, int h) {
    MakeList(kMarketGrip, h, kBottomSpace);
    SendMsg(this, kMsgRebuild);
    (void)w;
}

void UIBartermarketWnd::OnDraw() {
    DrawTitleBar(false, MsgStr(kMarketTitleMsg).c_str());
    if (height == kGridTop) return;
    DrawListFrame(*this, rowCount, kCell);
    const auto* list = MarketList();
    if (!list) return;
    for (int r = 0; r < rowCount && firstRow + r < static_cast<int>(list->size()); ++r) {
        const int position = firstRow + r;
        const ItemCombineEntry& e = (*list)[static_cast<size_t>(position)];
        const int y0 = kGridTop + kCell * r;
        if (position == selectedPosition) FillBox(72, y0 + 2, width - 88, 28, GetColorChipGdi(6, 2));
        const ItemInfo item = e.ToItemInfo();
        // An unlimited offer has no stock to show, so its icon is drawn without a count.
        if (e.unlimited)
            DrawItemIconByName(44, y0 + 4, item, false);
        else
            DrawItemIconWithCount(44, y0 + 4, item, false, false);
        DrawItemName(76, y0 + 12, 100, item, 12);
        DrawItemIconOfName(width - 70, y0 + 4, std::to_string(e.exchangeItemId), true);
        if (e.price > 0) {
            const std::string price = std::to_string(e.price);
            DrawTextRight(width - 25, y0 + 12, price.c_str(), 0, 0, 12, 0, false);
        }
    }
}

void UIBartermarketWnd::DragAndDrop(int, int, void* dragRecord) {
    auto* drag = static_cast<UIDragRecord*>(dragRecord);
    if (InTrade() || !drag) return UIWindow::DragAndDrop(0, 0, dragRecord);
    if (drag->sourceKind != kDragCartEntry) return ToGameMode(kEndDrag);
    // A single unit needs no question. The drag is not ended on either path here, because
    // ReturnFromCart still reads the key and count from the drag record.
    if (drag->count == 1) {
        SendMsg(this, kMsgDrop);
        return;
    }
    tal::ui::AskItemCount(this, kCountFromCart);
}

void UIBartermarketWnd::OnLBtnDown(int px, int py) {
    // There is no return after the frame's handling: a click with y below 17 hits no row, so it
    // also clears the selection.
    if (py <= kGridTop - 1) UIFrameWnd::OnLBtnDown(px, py);
    const int position = RowEntryAt(px, py);
    if (position != selectedPosition) {
        selectedPosition = position;
        Invalidate();
    }
    if (position < 0) return;
    // A position of 0 or more proves that the list exists, because RowEntryAt gives -1 for a null
    // list. The dereference relies on the check above.
    const ItemCombineEntry& e = (*MarketList())[static_cast<size_t>(position)];
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragBarterItem(kDragOffer, e.ToItemInfo(), 1, e.entryIndex);
}

void UIBartermarketWnd::OnMouseHover(int px, int py) {
    const int position = RowEntryAt(px, py);
    if (position < 0) return;
    const ItemCombineEntry& e = (*MarketList())[static_cast<size_t>(position)];
    const std::string text = NeedLine(ItemTableName(e.exchangeItemId), e.price);
    // The integer divisions snap the point to its cell's corner, so the balloon stays put while
    // the mouse moves within one cell.
    ShowBalloon(*this, text, (px - kGridLeft) / kCell * kCell + kGridLeft, (py - kGridTop) / kCell * kCell + 1,
                CGameState::GetItemNameColor(e.ToItemInfo()));
}

void UIBartermarketWnd::OnRBtnDown(int px, int py) {
    const int position = RowEntryAt(px, py);
    if (position < 0) return;
    const ItemCombineEntry& e = (*MarketList())[static_cast<size_t>(position)];
    ItemInfo shown = e.ToItemInfo();
    // Right of the icon the row shows what the offer costs.
    if ((px - kGridLeft) / kCell != 0) {
        shown.SetItemId(e.exchangeItemId);
        shown.type = 20;
    }
    ShowItemInfo(shown);
}

void UIBartermarketWnd::ReturnFromCart() {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance();
    ItemCombineEntry entry;
    if (drag && market && market->FindSelectedItem(drag->entryKey, entry)) {
        // The entry found holds the whole amount in the cart; overwriting its count makes
        // UnselectItem take back only the units dragged.
        entry.count = drag->count;
        market->UnselectItem(entry);
        if (UIWindow* cart = UIWindowMgr::GetInstance().GetWindow(kBarterCart)) cart->SendMsg(this, kMsgRebuild);
        SendMsg(this, kMsgRebuild);
    } else {
        Refuse(3554, false);
    }
    ToGameMode(kEndDrag);
}

int UIBartermarketWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgResize:
            // Sizes snap to whole steps: a drag to 300 by 200 gives 280 by 184. Width division
            // truncates towards zero, so 249 to 311 all become 280.
            if (a == kMarketGrip) ResizeBarterList(*this, SnapWidth(static_cast<int>(b)), SnapHeight(static_cast<int>(c)),
                                                   kBottomSpace);
            return 0;
        case kMsgRebuild:
            Rebuild();
            return 0;
        case kMsgLayout: {
            auto* record = reinterpret_cast<UIWndInfo*>(a);
            if (!record) return 0;
            layout = record;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            if (!record->IsValid("ITEMSHOPWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight()))
                record->SetDefault("ITEMSHOPWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            // The stored size goes through the same snapping as a grip drag, so a record with an
            // odd size still gives whole rows.
            SendMsg(this, kMsgResize, kMarketGrip, record->width, record->height);
            Move(record->x, record->y);
            return 0;
        }
        case kMsgDrop:
            ReturnFromCart();
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
