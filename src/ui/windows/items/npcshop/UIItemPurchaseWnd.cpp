/*
 * Runs the purchase cart on top of the game state's purchase list. A drop passes from DragAndDrop
 * through kMsgDrop to AddDragged, which checks the limits and the balance, changes the state and
 * sends kMsgRebuild; Rebuild then refills items and the total from the state. A change made to
 * items alone would be lost at the next rebuild. cashMode decides which balance pays, which
 * currency word is shown and whether the free-points field is on view, and OnButton takes a
 * different path for it.
 */
#include "ui/windows/items/npcshop/UIItemPurchaseWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"
#include "ui/windows/items/npcshop/NpcShopFrame.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>
#include <cstdlib>

using namespace tal::npcshop;

namespace {

constexpr int kPurchaseFreeLabelMsg = 1306;

// The number typed, digits only; anything else reads 0.
int64_t TypedNumber(const std::string& text) {
    // Eighteen digits always fit, since 999,999,999,999,999,999 is below the int64_t limit of
    // about 9.2 x 10^18; nineteen might not. A minus sign fails the digit test, so the result is
    // never negative.
    if (text.empty() || text.size() > 18) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

UIItemPurchaseWnd::UIItemPurchaseWnd() { buttonBarVariant = 1; }

void UIItemPurchaseWnd::OnCreate(int w, int h) {
    freePointsEdit = new UIEditCtrl;
    freePointsEdit->Create(64, 16);
    freePointsEdit->maxLength = 9;
    // Parked outside the window because the cart starts in florin mode; SetCashMode and ApplySize
    // bring it into view.
    freePointsEdit->Move(-100, -100);
    freePointsEdit->SetBackColor(232, 232, 232);
    freePointsEdit->SetText("0");
    AddChild(freePointsEdit);
    UIWindowMgr::GetInstance().SetFocus(freePointsEdit);
    defaultControlId = kEnterId;

    totalText = new UIStaticText;
    totalText->Create(160, 15);
    totalText->Move(12, h - 21);
    AddChild(totalText);

    auto* title = new UIStaticText;
    title->Create(160, 15);
    title->Move(16, 2);
    title->SetText(MsgStr(kTitleMsg), 1);
    AddChild(title);

    resizer = MakeGrip(*this, 3);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 14, 1, h - kChromeHeight);
    AddChild(scrollBar);
    controls[0] = AddBitmapButton(*this, kButtonOk, w - 106, h - 24, StemPictures(TAL_UI_FOLDER "btn_buy"),
                                  kPressableSize);
    controls[1] = AddBitmapButton(*this, kButtonCancel, w - 61, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"),
                                  kPressableSize);

    columnCount = 1;
    rowCount = (h - kChromeHeight) / kCell;
    // Comes last because Rebuild writes to totalText and updates the scroll bar, and both depend
    // on the controls and row count set above.
    SendMsg(this, kMsgRebuild);
}

void UIItemPurchaseWnd::ApplySize(int wantedWidth, int wantedHeight) {
    // The taller chrome is taken over only when ResizeCart returns true; until then the value from
    // creation stays.
    if (ResizeCart(wantedWidth, wantedHeight, kResizedChrome)) chrome = kResizedChrome;
    if (totalText) totalText->Move(12, height - 20);
    if (freePointsEdit) {
        // The field keeps its distance from the bottom edge, so it has to be placed again after
        // every change of height. Keep this position in step with SetCashMode and with the box
        // drawn in OnDraw.
        if (cashMode) freePointsEdit->Move(110, height - 50);
        else freePointsEdit->Move(-100, -100);
    }
    PlaceButtons();
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UIItemPurchaseWnd::SetCashMode(int cash) {
    cashMode = cash != 0;
    if (freePointsEdit) {
        if (cashMode) freePointsEdit->Move(110, height - 50);
        else freePointsEdit->Move(-100, -100);
    }
    // This shows a total of 0 whatever the cart holds, so a caller with goods in the list must
    // send kMsgRebuild afterwards, as Restore does.
    if (totalText) totalText->SetTextAndFit(TotalText(0, cashMode != 0));
}

void UIItemPurchaseWnd::Rebuild() {
    items.clear();
    int64_t total = 0;
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetPurchaseListCount(); i < n; ++i) {
        ItemInfo item;
        state.GetPurchaseItemAt(item, i);
        // Index 0 marks an empty record, so it gets no row and adds nothing to the total.
        if (item.index == 0) continue;
        items.push_back(item);
        // The deal price counts, not the list price: 3 at 500 and 2 at 100 make 1700. The count is
        // widened first so that the product is worked out in 64 bits.
        total += int64_t{item.count} * item.secondPrice;
    }
    if (totalText) totalText->SetTextAndFit(TotalText(total, cashMode != 0));
    Invalidate();
    UpdateScrollBar();
}

void UIItemPurchaseWnd::AddDragged(const UIDragRecord& drag) {
    CGameState& state = GetGameState();
    // Goods of these kinds are limited to one entry per name, so a second one is refused before
    // any count or price is looked at.
    if (CGameState::IsKind4To15(drag.itemType) && state.GetPurchaseCountByName(drag.itemName) != 0) {
        ModeMsg(kModeEndDrag);
        ChatLine(MsgStr(kOneEquipMsg));
        return;
    }
    ItemInfo item = ItemFromDrag(drag);
    int64_t money = state.m_identity.money;
    if (cashMode) {
        if (state.GetPurchaseListCount() == kCashEntries) {
            ChatLine(ServiceText(ServiceTextId::kPurchaseTenAtOnce));
            return;
        }
        // Free points count towards what the player can spend here; how the sum is split is
        // settled later in BuyWithCash.
        money = int64_t{state.m_identity.cashPoints} + state.m_identity.freeCashPoints;
    }
    const int64_t total = state.GetPurchaseTotal() + int64_t{drag.count} * drag.dealPrice;
    int32_t held = 0;
    for (const ItemInfo& entry : items)
        if (entry.itemId == item.itemId) held = entry.count;
    // The cart takes only what still fits. With a limit of 100, 95 held and 10 dragged, the count
    // drops to 5 and the player is told the limit.
    if (int64_t{held} + item.count > kMaxStack) {
        item.count = kMaxStack - held;
        ChatLine(tal::FormatMessageText(MsgStr(kTooManyMsg), {kMaxStack}));
    }
    // A full stack leaves 0 after the cut, so nothing is added, but the drag is still ended below.
    if (item.count > 0) {
        if (money < total) {
            ChatLine(MsgStr(cashMode ? kNoCashMsg : kNoMoneyMsg));
        } else {
            state.AddPurchaseItem(item);
            SendMsg(this, kMsgRebuild);
        }
    }
    ModeMsg(kModeEndDrag);
}

int UIItemPurchaseWnd::Ask(const std::string& text, int kind) {
    return UIWindowMgr::GetInstance().MessageBox(text, kind, 0, 0, 0, kMessageBoxCaption);
}

int32_t UIItemPurchaseWnd::TypedFreePoints() const {
    const int64_t typed = freePointsEdit ? TypedNumber(freePointsEdit->GetText()) : 0;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. The
    // result lies within the int32_t balance, so the cast loses nothing.
    return static_cast<int32_t>(std::clamp<int64_t>(typed, 0, std::max(0, GetGameState().m_identity.freeCashPoints)));
}

void UIItemPurchaseWnd::SetFreePoints(int32_t points) {
    if (!freePointsEdit) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetFocus(freePointsEdit);
    freePointsEdit->SetText(std::to_string(points).c_str());
    // Leaves no control with the keyboard focus once the text has been replaced.
    windows.SetFocus(nullptr);
}

void UIItemPurchaseWnd::BuyWithCash() {
    CGameState& state = GetGameState();
    if (state.GetPurchaseListCount() == 0) return;
    const int64_t total = state.GetPurchaseTotal();
    const int32_t points = static_cast<int32_t>(std::min<int64_t>(TypedFreePoints(), total));
    SetFreePoints(points);
    // Both balances together must cover the total before the split matters.
    if (int64_t{state.m_identity.cashPoints} + state.m_identity.freeCashPoints < total) {
        ChatLine(MsgStr(kNoCashMsg));
        return;
    }
    // The sum is enough but cash points alone are not, and no free points were offered. With 50
    // cash points, 100 free points, a total of 120 and 0 typed, the player is asked to enter some
    // and nothing is bought.
    if (points == 0 && state.m_identity.cashPoints < total) {
        Ask(MsgStr(kEnterFreePointsMsg), 0);
        return;
    }
    // The split question names both parts: a total of 200 with 30 free points reads 170 and 30.
    const std::string question = points >= 1
                                     ? tal::FormatMessageText(MsgStr(kConfirmSplitMsg), {total - points, points})
                                     : tal::FormatMessageText(MsgStr(kConfirmCashMsg), {total});
    // Until this answer the purchase list is untouched, so refusing leaves the cart as it was.
    if (Ask(question, 2) != kYes) return;
    // Clearing the field does not affect the purchase, because points was worked out before.
    if (freePointsEdit) freePointsEdit->SetText("0");
    ModeMsg(kModeCashBuy, points);
    SendMsg(this, kMsgRebuild);
}

void UIItemPurchaseWnd::OnButton(int id) {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (id == kButtonOk) {
        if (cashMode) {
            BuyWithCash();
            return;
        }
        // The buy message must go out while the purchase list is still filled; clearing the lists
        // first would leave nothing to buy.
        ModeMsg(kModeBuy);
        ModeMsg(kModeEndDeal);
        state.ClearShopLists();
    } else if (id == kButtonCancel) {
        // state refers to the game state and not to this window, so the lists can still be cleared
        // after the windows are deleted.
        windows.DeleteWindow(kShopListWnd);
        windows.DeleteWindow(kPurchaseWnd);
        ModeMsg(kModeEndDeal);
        state.ClearShopLists();
    } else if (id == kEnterId && cashMode) {
        // Writes the clamped number back into the field, so 999 typed with 250 held becomes 250.
        SetFreePoints(TypedFreePoints());
    }
}

// Only the two tags are passed on, no goods; Restore takes the goods from the game state instead.
std::vector<uint8_t> UIItemPurchaseWnd::GetStateData() { return EmptyRecords({kBeginTag, kEndTag}); }

void UIItemPurchaseWnd::Restore(intptr_t buffer, intptr_t length) {
    WalkRecords(tal::ui::StatePayload(buffer, length), kBeginTag, [this](uint16_t tag, auto) {
        if (tag != kEndTag) return false;
        if (UIWindow* list = Make(kShopListWnd)) {
            // Mode 0 sets the list up for buying, where the sell cart sends 1. In both windows the
            // mode goes before the rebuild, because setting the mode here resets the total text.
            list->SendMsg(nullptr, kMsgMode, 0);
            list->SendMsg(nullptr, kMsgRebuild);
        }
        SendMsg(this, kMsgMode, 0);
        SendMsg(this, kMsgRebuild);
        return true;
    });
}

int UIItemPurchaseWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgControl:
            RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), 0, 0);
            OnButton(static_cast<int>(a));
            return 0;
        case kMsgResize:
            if (a == 3) ApplySize(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case kMsgRebuild:
            Rebuild();
            return 0;
        case kMsgLayout: {
            // The pointer is kept, not copied, so the record must outlive its use by this window.
            // Validate runs before the size and position are read.
            layout = reinterpret_cast<UIWndInfo*>(a);
            if (!layout) return 0;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            layout->Validate("ITEMPURCHASEWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            SendMsg(this, kMsgResize, 3, layout->width, layout->height);
            Move(layout->x, layout->y);
            return 0;
        }
        case kMsgMode:
            SetCashMode(static_cast<int>(a));
            return 0;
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

void UIItemPurchaseWnd::DragAndDrop(int x, int y, void* dragRecord) {
    if (TradeOpen() || !dragRecord) {
        UIWindow::DragAndDrop(x, y, dragRecord);
        return;
    }
    const auto& drag = *static_cast<UIDragRecord*>(dragRecord);
    if (drag.sourceKind != kDragShopList) {
        ModeMsg(kModeEndDrag);
        return;
    }
    // These kinds skip the count question, as AddDragged allows only one entry of each name.
    if (CGameState::IsKind4To15(drag.itemType)) {
        SendMsg(this, kMsgDrop);
        return;
    }
    tal::ui::AskItemCount(this, 1);
}

void UIItemPurchaseWnd::OnLBtnDown(int x, int y) {
    // A press on the title strip also goes on to the row handling below.
    if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
    const int position = GetIndexAt(x, y);
    if (position != selected) {
        selected = position;
        Invalidate();
    }
    // During a replay a click may move the selection but starts no drag.
    if (ReplayPlaying()) return;
    const ItemInfo row = GetItemByIndex(selected);
    if (row.index == 0) return;
    ItemInfo entry;
    // The drag is filled from the game state's entry rather than the displayed copy, so its count
    // is the current one.
    GetGameState().GetPurchaseItemByIdText(entry, row.itemId);
    BeginDrag(kDragPurchase, entry, entry.count);
}

void UIItemPurchaseWnd::OnRBtnDown(int x, int y) {
    const int position = GetIndexAt(x, y);
    if (position != selected) {
        selected = position;
        Invalidate();
    }
    const ItemInfo item = GetItemByIndex(selected);
    if (item.index != 0) ShowItemInfo(item, 0);
}

void UIItemPurchaseWnd::OnMouseHover(int x, int y) {
    const ItemInfo item = GetItemAt(x, y);
    if (item.index == 0) return;
    const std::string head = item.GetDisplayName() + " " + std::to_string(item.count) + " " + MsgStr(kUnitWordMsg);
    const std::string word = CurrencyWord(cashMode != 0), deal = Thousands(item.secondPrice);
    // A changed price shows both values: list price 100 and deal price 90 read "100 -> 90", while
    // equal prices are shown once.
    const std::string text = item.price == item.secondPrice
                                 ? head + " " + deal + " " + word
                                 : head + " " + std::to_string(item.price) + " -> " + deal + " " + word;
    ShowItemBalloon(*this, x, y, item, text);
}

void UIItemPurchaseWnd::OnDraw() {
    DrawCartFrame(*this, rowCount);
    if (height == kGridTop) return;
    const std::string word = CurrencyWord(cashMode != 0);
    int row = 0, position = 0;
    for (const ItemInfo& item : items) {
        if (row >= rowCount) break;
        // position counts every item and row only the drawn ones. With firstRow 2 and five listed
        // items, positions 0 and 1 are passed over and position 2 lands in row 0. Counting before
        // the skip keeps position equal to the index in items, which selected is compared with.
        const int at = position++;
        if (at < firstRow || IsUnlisted(item)) continue;
        const int top = CellY(row);
        if (at == selected) FillBox(72, top + 2, 191, 28, GetColorChipGdi(6, 2));
        DrawItemIconWithCount(44, top + 4, item, false, false);
        DrawItemName(76, top + 12, 95, item, 12);
        const std::string price = PriceText(item, word);
        DrawTextRight(width - 18, top + 12, price.c_str(), 0, 0, 12, 0, false);
        ++row;
    }
    if (!cashMode) return;
    TextOut(12, height - 48, MsgStr(kPurchaseFreeLabelMsg).c_str(), 0, 0, 12, 0, false, false);
    TextOut(179, height - 48, MsgStr(kCashWordMsg).c_str(), 0, 0, 12, 0, false, false);
    // One pixel larger on each side than the 64 x 16 field at (110, height - 50), so it shows as a
    // border.
    FillBox(109, height - 51, 66, 18, 0x8E8E8E);
}
