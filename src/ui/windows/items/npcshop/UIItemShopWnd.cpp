/*
 * Shows the shop list of the game state as rows and moves stacks between it and the carts. SetMode
 * chooses between buying and selling, which decides the title, the counts, the check box and which
 * cart's drops are accepted. A click selects a row and begins a drag; a drop coming back goes
 * through DragAndDrop and HandleDrop to the drop message, where TakeBack edits the game state and
 * then has both windows rebuild. The window keeps just a copy in items, so a change must reach the
 * game state before the rebuild message.
 */
#include "ui/windows/items/npcshop/UIItemShopWnd.h"

#include "app/ClientInfo.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"

using namespace tal::npcshop;

namespace {

constexpr const char* kShopLeftEdge = TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp";
constexpr const char* kShopRightEdge = TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp";
constexpr int kOptionsSellSame = 2759, kOptionsSellDiffer = 2758;
constexpr int kOptionsBuySame = 2761, kOptionsBuyDiffer = 2760;
constexpr int kPortalBalanceMsg = 1290, kCashBalanceMsg = 1210, kFreeBalanceMsg = 1305;

}  // namespace

UIItemShopWnd::UIItemShopWnd() {
    showCount = 0;
    buttonBarVariant = 1;
}

// Height 206 with no balance space gives (206 - 0 - 29 - 17) / 32 = 5 rows; the 20 pixels of cash
// mode cut that to 4. A window too low for its own borders gives 0, not a negative count.
int UIItemShopWnd::ListRows() const { return std::max(0, (height - balanceSpace - bottomSpace - kGridTop) / kCell); }

int UIItemShopWnd::SellCartId() const { return kSellWnd; }

void UIItemShopWnd::OnCreate(int w, int h) {
    titleText = new UIStaticText;
    titleText->Create(70, 15);
    titleText->Move(16, 2);
    titleText->SetText(MsgStr(kTitleMsg), 1);
    AddChild(titleText);

    resizer = new UIResizer;
    resizer->Create(16, 16);
    resizer->SetKind(kResizeBoth);
    resizer->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    resizer->SetColors(0xFFFF00FF, 0xFFFF00FF);
    resizer->Move(w - 15, h - 15);
    AddChild(resizer);

    dragAllBox = new UICheckBox;
    dragAllBox->Create(200, 12);
    dragAllBox->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp",
                                   MsgStr(kDragAllLabelMsg).c_str());
    dragAllBox->Move(12, h - 20);
    dragAllBox->state = DragAll() ? 1 : 0;
    AddChild(dragAllBox);

    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 14, 1, h - balanceSpace - bottomSpace - kGridTop);
    AddChild(scrollBar);

    columnCount = 1;
    // rowCount and the scroll bar must be set up before the rebuild, which ends in
    // UpdateScrollBar.
    rowCount = ListRows();
    SendMsg(this, kMsgRebuild);
}

void UIItemShopWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

void UIItemShopWnd::ApplySize(int wantedWidth, int wantedHeight) {
    const int w = SnapWidth(wantedWidth), h = SnapHeight(wantedHeight);
    if (w != width || h != height) {
        Resize(w, h);
        columnCount = 1;
        rowCount = ListRows();
        if (resizer) resizer->Move(w - 15, h - 15);
        if (scrollBar) {
            scrollBar->Move(w - 15, 14);
            scrollBar->Resize(scrollBar->width, h - bottomSpace - balanceSpace - kGridTop);
        }
        if (dragAllBox) dragAllBox->Move(12, h - 20);
        UpdateScrollBar();
    }
    // The snap rectangle is refreshed even when snapping leaves the size unchanged.
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UIItemShopWnd::Rebuild() {
    items.clear();
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetShopItemCount(); i < n; ++i) {
        ItemInfo item;
        state.GetShopItemAt(item, i);
        // Entries with index 0 are dropped, so a position in items can be lower than the one in
        // the game state's list: if entry 1 is empty, entry 2 becomes position 1.
        if (item.index != 0) items.push_back(item);
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemShopWnd::SetTitle(int message) {
    if (titleText) titleText->SetTextAndFit(MsgStr(message));
}

void UIItemShopWnd::SetMode(intptr_t a, intptr_t b) {
    cashMode = b != 0;
    sellMode = a != 0;
    showCount = sellMode;
    SetTitle(sellMode ? kSellTitleMsg : kBuyTitleMsg);
    if (dragAllBox) dragAllBox->disabled = !sellMode;
    // Must be set before ListRows and the scroll bar's height, which both subtract it.
    balanceSpace = cashMode ? 20 : 0;
    rowCount = ListRows();
    if (scrollBar) scrollBar->Resize(scrollBar->width, height - bottomSpace - balanceSpace - kGridTop);
    Invalidate();
}

// Returns the dragged stack from a cart. Selling puts it back on the shop list as well as taking
// it off the sell list; buying just lowers the purchase list. Without a current drag nothing
// changes.
void UIItemShopWnd::TakeBack(int fromSellCart) {
    UIDragRecord* drag = CurrentDrag();
    if (!drag) return;
    const ItemInfo item = ItemFromDrag(*drag);
    CGameState& state = GetGameState();
    if (fromSellCart) {
        state.AddShopItem(item);
        state.RemoveSellCount(item);
        SendTo(SellCartId(), kMsgRebuild);
    } else {
        state.RemovePurchaseCount(item);
        SendTo(kPurchaseWnd, kMsgRebuild);
    }
    SendMsg(this, kMsgRebuild);
    ModeMsg(kModeEndDrag);
}

int UIItemShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgControl:
            if (RecordsEvents()) RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
            if (a == kDragAllBoxId) {
                // In a replay no real click has switched the box, so its state is set from the
                // recorded value.
                if (RecordsEvents() && ReplayPlaying() && dragAllBox) {
                    dragAllBox->state = static_cast<int32_t>(b);
                    dragAllBox->Invalidate();
                }
                SetDragAll(static_cast<int>(b));
            }
            return 0;
        case kMsgResize:
            if (a == kResizeBoth) ApplySize(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case kMsgRebuild:
            Rebuild();
            return 0;
        case kMsgLayout: {
            layout = reinterpret_cast<UIWndInfo*>(a);
            if (!layout) return 0;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            // The stored values are validated against the screen before use, and the size is
            // applied before the position.
            layout->Validate("ITEMSHOPWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            SendMsg(this, kMsgResize, kResizeBoth, layout->width, layout->height);
            Move(layout->x, layout->y);
            return 0;
        }
        case kMsgMode:
            SetMode(a, b);
            return 0;
        case kMsgDrop:
            TakeBack(a != 0);
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// Takes drops from the cart that matches the mode. A single piece goes back at once; a larger
// stack opens the count window, unless it comes from the sell cart and drag-all is on: 5 pieces
// from the sell cart then return together, while 5 from the purchase cart still ask.
void UIItemShopWnd::HandleDrop(const UIDragRecord& drag) {
    if (drag.sourceKind == kDragPurchase) {
        if (sellMode) return;
        if (drag.count == 1) {
            SendMsg(this, kMsgDrop, 0);
            return;
        }
        tal::ui::AskItemCount(this, 3);
        return;
    }
    if (drag.sourceKind == kDragSell) {
        if (!sellMode) return;
        if (drag.count == 1 || DragAll()) {
            SendMsg(this, kMsgDrop, 1);
            return;
        }
        tal::ui::AskItemCount(this, SellCountMode());
        return;
    }
    ModeMsg(kModeEndDrag);
}

void UIItemShopWnd::DragAndDrop(int x, int y, void* dragRecord) {
    if (TradeOpen() || !dragRecord) {
        UIWindow::DragAndDrop(x, y, dragRecord);
        return;
    }
    HandleDrop(*static_cast<UIDragRecord*>(dragRecord));
}

bool UIItemShopWnd::SelectAt(int x, int y) {
    const int position = GetIndexAt(x, y);
    if (position == selected) return false;
    selected = position;
    Invalidate();
    return true;
}

ItemInfo UIItemShopWnd::PickForDrag(int, int) { return GetItemByIndex(selected); }

void UIItemShopWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
    SelectAt(x, y);
    if (ReplayPlaying()) return;
    const ItemInfo item = PickForDrag(x, y);
    if (item.index == 0) return;
    // The whole listed stack is carried only if the player holds an item with that index: a held
    // stack listed as 50 carries 50, while shop goods not in the inventory carry 1.
    ItemInfo held;
    GetGameState().GetInventoryItemByIndex(held, item.index);
    // An unlimited count (-1) is no amount to carry.
    const bool whole = held.index != 0 && held.index == item.index && item.count > 0;
    BeginDrag(kDragShopList, item, whole ? item.count : 1);
}

void UIItemShopWnd::OnLBtnDblClk(int x, int y) {
    if (!sellMode || !DragAll()) return;
    UIWindow* cart = UIWindowMgr::GetInstance().GetWindow(SellCartId());
    // Checked before the click below, so that no drag starts without a cart to take it.
    if (!cart) return;
    // The single-click path selects the row and fills the current drag, which is then dropped
    // straight on the cart. On an empty row or in a replay it starts none, and the check below
    // leaves.
    OnLBtnDown(x, y);
    UIDragRecord* drag = CurrentDrag();
    if (!drag || !drag->IsActive()) return;
    RecordItemEvent(x, y, *drag, SellCartId());
    cart->DragAndDrop(x, y, drag);
}

void UIItemShopWnd::OnRBtnDown(int x, int y) {
    SelectAt(x, y);
    const ItemInfo item = GetItemByIndex(selected);
    if (item.index != 0) ShowItemInfo(item, 0);
}

// Builds the tip from the name, the count in sell mode and the price. With price 100 and
// secondPrice 124 it shows 100 -> 124, with equal prices just one figure. Identified items with
// options use message templates, whose arguments must keep this order.
std::string UIItemShopWnd::BalloonText(const ItemInfo& item) const {
    const std::string name = item.GetDisplayName(), unit = MsgStr(kUnitWordMsg);
    const std::string deal = Thousands(item.secondPrice), word = CurrencyWord(cashMode != 0);
    const bool same = item.price == item.secondPrice;
    if (item.identified && item.optionCount > 0) {
        if (sellMode)
            return same ? tal::FormatMessageText(MsgStr(kOptionsSellSame), {name, item.optionCount, item.count, unit, deal, word})
                        : tal::FormatMessageText(MsgStr(kOptionsSellDiffer),
                                                 {name, item.optionCount, item.count, unit, item.price, deal, word});
        return same ? tal::FormatMessageText(MsgStr(kOptionsBuySame), {name, item.optionCount, deal, word})
                    : tal::FormatMessageText(MsgStr(kOptionsBuyDiffer), {name, item.optionCount, item.price, deal, word});
    }
    const std::string count = sellMode ? " " + std::to_string(item.count) + " " + unit : std::string();
    if (same) return name + count + " " + deal + " " + word;
    return name + count + " " + std::to_string(item.price) + " -> " + deal + " " + word;
}

void UIItemShopWnd::OnMouseHover(int x, int y) {
    const ItemInfo item = GetItemAt(x, y);
    if (item.index == 0) return;
    ShowItemBalloon(*this, x, y, item, BalloonText(item));
}

void UIItemShopWnd::DrawListFrame() {
    DrawTitleBar(false, "");
    if (height == kGridTop) return;
    CBitmapRes* left = tal::ui::GetUiBitmap(kShopLeftEdge);
    CBitmapRes* right = tal::ui::GetUiBitmap(kShopRightEdge);
    const int body = height - bottomSpace - kGridTop;
    const uint32_t margin = GetColorChipGdi(2, 2);
    // The check-box row below the list takes the margin colour too.
    FillBox(0, kGridTop, width, height - kGridTop, margin);
    // Tile starts step 8 pixels while they are inside the body: a body of 20 gets them at 0, 8 and
    // 16. The right edge is tested because its width is read here.
    for (int k = 0; k * 8 < body; ++k) {
        DrawBitmap(0, kGridTop + 8 * k, left, false);
        if (right) DrawBitmap(width - right->width, kGridTop + 8 * k, right, false);
    }
    DrawButtonBar(buttonBarVariant ? 2 : 0, width, 1);
    for (int r = 0; r < rowCount; ++r) DrawItemWinMid(kGridLeft, CellY(r));
}

void UIItemShopWnd::DrawRow(const ItemInfo& item, int row) {
    const int top = CellY(row);
    if (showCount)
        DrawItemIconWithCount(44, top + 4, item, false, false);
    else
        DrawItemIconByName(44, top + 4, item, false);
    DrawItemName(76, top + 12, 100, item, 12);
    const std::string price = PriceText(item, PriceLetter(cashMode != 0));
    // Right-aligned 18 pixels from the edge, which clears the scroll bar that starts at width -
    // 15.
    DrawTextRight(width - 18, top + 12, price.c_str(), 0, 0, 12, 0, false);
}

void UIItemShopWnd::OnDraw() {
    DrawListFrame();
    if (height == kGridTop) return;
    int row = 0, position = 0;
    for (const ItemInfo& item : items) {
        if (row >= rowCount) break;
        const int at = position++;
        // The position counts entries of items and row counts drawn lines: with firstRow 3 the
        // entry at 3 lands on row 0. An unlisted entry takes a position but no row.
        if (at < firstRow || IsUnlisted(item)) continue;
        if (at == selected) FillBox(72, CellY(row) + 2, 191, 28, GetColorChipGdi(6, 2));
        DrawRow(item, row);
        ++row;
    }
    if (!cashMode) return;
    const CGameState& state = GetGameState();
    const std::string name = EllipsizeText(state.GetCharName(), 100, 0, 12, 0);
    // The portal wording needs both service type 0 and a partner flag of 1; otherwise the general
    // cash message is used.
    const bool portal = GetClientInfo().serviceType == 0 && state.m_identity.partnerPortalFlag == 1;
    const std::string cash = tal::FormatMessageText(MsgStr(portal ? kPortalBalanceMsg : kCashBalanceMsg),
                                                    {name, state.m_identity.cashPoints});
    const std::string free = tal::FormatMessageText(MsgStr(kFreeBalanceMsg), {name, state.m_identity.freeCashPoints});
    // With height 300 and bottomSpace 29 the cash line lies at 279, level with the check box row,
    // and the free points at 250, about where balanceSpace keeps the rows away.
    TextOut(12, height - 21, cash.c_str(), 0, 0, 12, 0, false, 0);
    TextOut(12, height - bottomSpace - 21, free.c_str(), 0, 0, 12, 0, false, 0);
}
