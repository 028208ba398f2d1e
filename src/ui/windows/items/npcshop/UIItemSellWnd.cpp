/*
 * Runs the sell cart: goods dropped from the shop list move into the game state's sell list, and
 * the confirm button passes the deal to the mode. AddDragged changes both state lists and then has
 * both windows rebuild, since items is only a copy refilled by Rebuild. The total, title, confirm
 * picture, partner list and drag rules are asked for through calls such as ShowsTotal, ListId and
 * DragAll, so code here should not assume fixed values for them. Either button ends the deal and
 * closes both windows.
 */
#include "ui/windows/items/npcshop/UIItemSellWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/WindowStateRecords.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"
#include "ui/windows/items/npcshop/NpcShopFrame.h"

using namespace tal::npcshop;

namespace {
constexpr int kSellOptionsSame = 2759, kSellOptionsDiffer = 2758;
}  // namespace

UIItemSellWnd::UIItemSellWnd() { buttonBarVariant = 1; }

void UIItemSellWnd::OnCreate(int w, int h) {
    bottomText = new UIStaticText;
    bottomText->Create(160, 15);
    bottomText->Move(12, h - 21);
    // The text control exists even when no total is shown; it then starts empty, and the
    // ShowsTotal tests in ApplySize and Rebuild leave it alone.
    bottomText->SetTextAndFit(ShowsTotal() ? TotalText(0, false) : std::string());
    AddChild(bottomText);

    auto* title = new UIStaticText;
    title->Create(90, 15);
    title->Move(16, 2);
    title->SetText(MsgStr(TitleMsg()), 1);
    AddChild(title);

    resizer = MakeGrip(*this, 3);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 14, 1, h - kChromeHeight);
    AddChild(scrollBar);
    // The folder is made a std::string first so that the name from ConfirmButton can be joined to
    // it at run time.
    controls[0] = AddBitmapButton(*this, kButtonOk, w - 106, h - 24,
                                  StemPictures(std::string(TAL_UI_FOLDER) + ConfirmButton()), kPressableSize);
    controls[1] = AddBitmapButton(*this, kButtonCancel, w - 61, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"),
                                  kPressableSize);

    columnCount = 1;
    rowCount = (h - kChromeHeight) / kCell;
    // Sent last, because Rebuild needs the text control, the scroll bar and the row count.
    SendMsg(this, kMsgRebuild);
}

void UIItemSellWnd::ApplySize(int wantedWidth, int wantedHeight) {
    // The space below the rows stays kChromeHeight after a resize, whereas the purchase cart
    // switches to a taller one.
    ResizeCart(wantedWidth, wantedHeight, kChromeHeight);
    if (ShowsTotal() && bottomText) bottomText->Move(12, height - 20);
    PlaceButtons();
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

// The argument of kMsgRebuild arrives here but is not used; the list is always rebuilt in full.
void UIItemSellWnd::Rebuild(intptr_t) {
    items.clear();
    int64_t total = 0;
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetSellListCount(); i < n; ++i) {
        ItemInfo item;
        state.GetSellItemAt(item, i);
        // An empty record has index 0 and is left out of both the rows and the total.
        if (item.index == 0) continue;
        items.push_back(item);
        // Sums what the player receives at the deal price: 4 at 250 add 1000. Widening the count
        // keeps the product in 64 bits.
        total += int64_t{item.count} * item.secondPrice;
    }
    if (ShowsTotal() && bottomText) bottomText->SetTextAndFit(TotalText(total, false));
    Invalidate();
    UpdateScrollBar();
}

void UIItemSellWnd::AddDragged(const UIDragRecord& drag) {
    const ItemInfo item = ItemFromDrag(drag);
    CGameState& state = GetGameState();
    // Goods whose index is no longer in the shop list are ignored. Otherwise the same amount is
    // added to one list and taken from the other, so the two calls must stay together or goods
    // would be doubled or lost.
    if (state.HasShopItemIndex(item.index)) {
        state.AddSellItem(item);
        state.RemoveShopCount(item);
        SendTo(ListId(), kMsgRebuild);
        SendMsg(this, kMsgRebuild);
    }
    // Ends the drag whether or not anything was added.
    ModeMsg(kModeEndDrag);
}

int UIItemSellWnd::Ask(const std::string& text, int kind) {
    return UIWindowMgr::GetInstance().MessageBox(text, kind, 0, 0, 0, kMessageBoxCaption);
}

void UIItemSellWnd::OnButton(int id) {
    if (id != kButtonOk && id != kButtonCancel) return;
    CGameState& state = GetGameState();
    // The sell message is sent only if CanSellAll agrees, and it must precede ClearShopLists,
    // which empties what is to be sold. When CanSellAll says no, the windows still close and the
    // deal ends as with cancel.
    if (id == kButtonOk && state.CanSellAll()) ModeMsg(kModeSell);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kShopListWnd);
    windows.DeleteWindow(kSellWnd);
    ModeMsg(kModeEndDeal);
    // Works after the windows are gone because state refers to the game state, not to a member of
    // this cart.
    state.ClearShopLists();
}

std::vector<uint8_t> UIItemSellWnd::GetStateData() { return EmptyRecords({kBeginTag, kEndTag}); }

void UIItemSellWnd::Restore(intptr_t buffer, intptr_t length) {
    WalkRecords(tal::ui::StatePayload(buffer, length), kBeginTag, [this](uint16_t tag, auto) {
        if (tag != kEndTag) return false;
        if (UIWindow* list = Make(kShopListWnd)) {
            // Mode 1 prepares the list for selling; the purchase cart sends 0. The rebuild follows
            // so that the list is filled under the new mode.
            list->SendMsg(nullptr, kMsgMode, 1);
            list->SendMsg(nullptr, kMsgRebuild);
        }
        SendMsg(this, kMsgRebuild);
        return true;
    });
}

int UIItemSellWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgControl:
            // The event is recorded before OnButton, which may delete this window.
            if (RecordsEvents()) RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
            OnButton(static_cast<int>(a));
            return 0;
        case kMsgResize:
            if (a == 3) ApplySize(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case kMsgRebuild:
            Rebuild(a);
            return 0;
        case kMsgLayout: {
            layout = reinterpret_cast<UIWndInfo*>(a);
            if (!layout) return 0;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            layout->Validate("ITEMSELLWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            // The size is applied through the window's own resize message, so rows, buttons and
            // total are laid out before the window is moved to its saved place.
            SendMsg(this, kMsgResize, 3, layout->width, layout->height);
            Move(layout->x, layout->y);
            return 0;
        }
        case kMsgDrop:
            if (UIDragRecord* drag = CurrentDrag()) AddDragged(*drag);
            return 0;
        case kMsgRestore:
            Restore(a, b);
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIItemSellWnd::DragAndDrop(int x, int y, void* dragRecord) {
    if (TradeOpen() || !dragRecord) {
        UIWindow::DragAndDrop(x, y, dragRecord);
        return;
    }
    const auto& drag = *static_cast<UIDragRecord*>(dragRecord);
    if (drag.sourceKind != kDragShopList) {
        ModeMsg(kModeEndDrag);
        return;
    }
    // With a single item, or when whole stacks are always moved, there is no amount to ask for and
    // the drop is handled at once.
    if (drag.count == 1 || DragAll()) {
        SendMsg(this, kMsgDrop);
        return;
    }
    tal::ui::AskItemCount(this, CountMode());
}

void UIItemSellWnd::OnLBtnDown(int x, int y) {
    if (y < kGridTop) UIFrameWnd::OnLBtnDown(x, y);
    const int position = GetIndexAt(x, y);
    if (position != selected) {
        selected = position;
        Invalidate();
    }
    // Replays may change the selection above but must not start a drag.
    if (ReplayPlaying()) return;
    ItemInfo item = GetItemAt(x, y);
    if (item.index == 0) {
        item = GetItemByIndex(selected);
        if (item.index != 0) ShowItemInfo(item, 1);
    }
    if (item.index == 0) return;
    ItemInfo entry;
    // The index finds the entry in the game state, so the drag carries the amount held there and
    // not the one in the displayed copy.
    GetGameState().GetSellItemByIndex(entry, item.index);
    BeginDrag(kDragSell, entry, entry.count);
}

void UIItemSellWnd::OnLBtnDblClk(int x, int y) {
    // A double click sends a row back to the list window, but only where whole stacks move, since
    // no count is asked here.
    if (!DragAll()) return;
    UIWindow* list = UIWindowMgr::GetInstance().GetWindow(ListId());
    if (!list) return;
    // Starts the drag just as a single press would. It may start none, on an empty row or during a
    // replay, which is why the record is checked before it is used.
    OnLBtnDown(x, y);
    UIDragRecord* drag = CurrentDrag();
    if (!drag || !drag->IsActive()) return;
    // Recorded before the drop, while the drag record still describes the goods being moved.
    RecordItemEvent(x, y, *drag, ListId());
    list->DragAndDrop(x, y, drag);
}

void UIItemSellWnd::OnRBtnDown(int x, int y) {
    const ItemInfo item = GetItemAt(x, y);
    if (item.index != 0) ShowItemInfo(item, 0);
}

std::string UIItemSellWnd::BalloonText(const ItemInfo& item) const {
    const std::string name = item.GetDisplayName(), unit = MsgStr(kUnitWordMsg), deal = Thousands(item.secondPrice);
    const bool same = item.price == item.secondPrice;
    // Identified goods with options use message templates that also name the option count; the
    // second template takes the list price as an extra value. Values must stay in the order the
    // templates expect.
    if (item.identified && item.optionCount > 0)
        return same ? tal::FormatMessageText(MsgStr(kSellOptionsSame), {name, item.optionCount, item.count, unit, deal, "Florin"})
                    : tal::FormatMessageText(MsgStr(kSellOptionsDiffer),
                                             {name, item.optionCount, item.count, unit, item.price, deal, "Florin"});
    const std::string head = name + " " + std::to_string(item.count) + " " + unit;
    if (same) return head + " " + deal + " Florin";
    // List price 100 and deal price 120 read "100 -> 120 Florin"; equal prices were handled above
    // with a single number.
    return head + " " + std::to_string(item.price) + " -> " + deal + " Florin";
}

void UIItemSellWnd::OnMouseHover(int x, int y) {
    const ItemInfo item = GetItemAt(x, y);
    if (item.index != 0) ShowItemBalloon(*this, x, y, item, BalloonText(item));
}

void UIItemSellWnd::DrawRow(const ItemInfo& item, int row) {
    const int top = CellY(row);
    DrawItemIconWithCount(44, top + 4, item, false, false);
    DrawItemName(76, top + 12, 100, item, 12);
    const std::string price = PriceText(item, UIFrameWnd::kMoneyUnit);
    // The right edge lies 3 pixels left of the scroll bar, which OnCreate puts at width - 15.
    DrawTextRight(width - 18, top + 12, price.c_str(), 0, 0, 12, 0, false);
}

void UIItemSellWnd::OnDraw() {
    DrawCartFrame(*this, rowCount);
    if (height == kGridTop) return;
    int row = 0, position = 0;
    for (const ItemInfo& item : items) {
        if (row >= rowCount) break;
        // Advances for unlisted items too, while row does not. If position 1 of three items is
        // unlisted, positions 0 and 2 fill rows 0 and 1 without a gap.
        const int at = position++;
        if (at < firstRow || IsUnlisted(item)) continue;
        // Painted before DrawRow so that the name and price stay visible on the highlight.
        if (at == selected) FillBox(72, CellY(row) + 2, 191, 28, GetColorChipGdi(6, 2));
        DrawRow(item, row);
        ++row;
    }
}
