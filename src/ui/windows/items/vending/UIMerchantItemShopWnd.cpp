/*
 * Shows what another player's shop offers, or what a buying store wants, and is the place deals
 * start from or are taken back to. Rebuild copies the viewed list out of CGameState; messages
 * supply the owner, caption and florin limit. In a vending shop, entries are dragged to the
 * purchase window, and entries dropped back here are removed from the shared cart by TakeBack,
 * after which both windows rebuild. A buying store adds a status text with its limit and starts no
 * drags from this window.
 */
#include "ui/windows/items/vending/UIMerchantItemShopWnd.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"

#include <algorithm>

namespace tv = tal::vending;

namespace {

constexpr int kViewShopLimitMsg = 1735;
constexpr int kViewShopBuyingCaptionMsg = 1737;
constexpr int kViewShopVendingCaptionMsg = 227;
constexpr int kViewShopCaptionLabelMsg = 186;
constexpr int kViewShopWantedMsg = 182;
constexpr int kViewShopOptionsMsg = 2600;
constexpr int kViewShopCountPurposeShop = 11;
constexpr int kViewShopResizeHeight = 3;
constexpr uint16_t kViewShopVendingTags[] = {21200, 21201};
constexpr uint16_t kViewShopBuyingTag = 21250, kBuyingListTag = 21251, kBuyingLimitTag = 21253;
constexpr const char* kShopLayout = "MERCHANTITEMSHOPWNDINFO";

}  // namespace

void UIMerchantItemShopWnd::OnCreate(int, int h) {
    showCount = 1;
    buttonBarVariant = 1;
    tv::MakeGripAndBar(*this, kViewShopResizeHeight);
    // Only a buying store has the status text, so other code tests statusText before using it. The
    // limit reads 0 until kMsgLimit or kMsgRestore brings one.
    if (kind == 1) {
        statusText = new UIStaticText;
        statusText->Create(220, 14);
        AddChild(statusText);
        SetLimit(0);
    }
    columnCount = 1;
    rowCount = (h - kChromeHeight) / kCell;
    extraHeight = h - rowCount * kCell;
    caption = MsgStr(kind == 1 ? kViewShopBuyingCaptionMsg : kViewShopVendingCaptionMsg);
    SendMsg(this, tv::kMsgRebuild);
}

void UIMerchantItemShopWnd::SetLimit(int64_t limit) {
    // The value is stored before the test, so florinLimit is right even without a text to show it;
    // the cart window reads it when a sale is pressed.
    florinLimit = limit;
    if (!statusText) return;
    statusText->SetText(tal::FormatMessageText(MsgStr(kViewShopLimitMsg), {tv::Thousands(limit)}), 0);
    statusText->Move(12, height - 21);
}

void UIMerchantItemShopWnd::SetRemainingTime(int64_t ms) {
    // Keeps the start and the length rather than a countdown; OnDraw works out the rest from the
    // clock at each draw.
    openStart = tv::NowMs();
    openDuration = ms;
}

void UIMerchantItemShopWnd::Rebuild() {
    items.clear();
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetViewedVendingCount(); i < n; ++i) {
        ItemInfo item;
        state.GetViewedVendingItemAt(item, i);
        items.push_back(item);
    }
    rowCount = tv::ListRows(static_cast<int>(items.size()));
    // The window grows or shrinks with its list, so whatever hangs on the bottom edge is placed
    // again after the resize.
    Resize(width, rowCount * kCell + extraHeight);
    tv::PlaceGripAndBar(*this);
    if (statusText) statusText->Move(12, height - 21);
    if (selected >= static_cast<int>(items.size())) selected = -1;
    UpdateScrollBar();
    Invalidate();
}

std::string UIMerchantItemShopWnd::CaptionText() {
    const std::string name = ownerId ? tal::GetGameStateHost().GetActorName(ownerId) : std::string();
    if (!name.empty()) return tal::FormatMessageText("%s - %s", {caption, name});
    // With no owner id or no known name, the caption stands alone and the window registers itself
    // with the window manager. The name is looked up at each draw, so it appears once the host
    // knows it.
    UIWindowMgr::GetInstance().AddUniqueWindowRef(this);
    return caption;
}

void UIMerchantItemShopWnd::OnDraw() {
    tv::DrawListFrame(*this);
    const std::string title = CaptionText();
    // The white copy, one pixel right and down, goes first so that the black text lies on top of
    // it.
    TextOut(17, 3, title.c_str(), 0, 0, 12, 0xFFFFFF, false, 0);
    TextOut(16, 2, title.c_str(), 0, 0, 12, 0x000000, false, 0);
    // Reserves a column as wide as a price of 100,000,000, so the wanted counts of a buying store
    // line up whatever each price is.
    const std::string widestPrice = std::string("  100,000,000") + kMoneyUnit;
    const int priceColumn = GetTextWidth(widestPrice.c_str(), 0, 0, 12, false, false);
    // The unit at the right edge, the price right-aligned before it.
    const int unitWidth = GetTextWidth(kMoneyUnit, 0, 0, 12, false, false);
    const int unitX = width - 20 - unitWidth;
    const int start = firstRow;
    int row = 0;
    for (int position = start; position < static_cast<int>(items.size()) && row < rowCount; ++position) {
        const ItemInfo item = GetItemByIndex(position);
        // An unlisted entry takes up no row: the position moves on, while row advances only after
        // an entry has been drawn.
        if (IsUnlisted(item)) continue;
        const int top = kGridTop + kCell * row;
        if (position == selected) DrawRect(72, top + 2, 191, 28, GetColorChipGdi(6, 2));
        // For a buying store the count is a number wanted, written in red beside the price, so the
        // icon is drawn without one.
        if (kind == 1) {
            const std::string wanted = tal::FormatMessageText(MsgStr(kViewShopWantedMsg), {item.count});
            DrawTextRight(width - 24 - priceColumn, top + 10, wanted.c_str(), 0, 0, 12, tv::kRed, false);
            DrawItemIconByName(kGridLeft + 4, top + 4, item, false);
        } else {
            DrawItemIconWithCount(kGridLeft + 4, top + 4, item, false, false);
        }
        TextOut(unitX, top + 10, kMoneyUnit, 0, 0, 12, 0x000000, false, 0);
        const std::string price = item.secondPrice != item.price
                                      ? tal::FormatMessageText(" %d -> %s ", {item.price, tv::Thousands(item.secondPrice)})
                                      : tal::FormatMessageText(" %s ", {tv::Thousands(item.secondPrice)});
        const int priceX = unitX - GetTextWidth(price.c_str(), 0, 0, 12, false, false);
        DrawMoney(item.secondPrice, price.c_str(), priceX, top + 10);
        const std::string name = EllipsizeText(item.GetDisplayName().c_str(), std::max(8, priceX - 80), 0, 12, 0);
        TextOut(kGridLeft + 38, top + 10, name.c_str(), 0, 0, 12, 0x000000, false, 0);
        ++row;
    }
    // Start plus length minus now: opened at 1,000 for 60,000 and drawn at 11,000 leaves 50,000
    // ms. Without a closing time, or once it has passed, nothing is written.
    const int64_t left = openDuration > 0 ? static_cast<int64_t>(openStart) + openDuration - tv::NowMs() : 0;
    if (left > 0)
        TextOut(20, height - 20, tv::RemainingTimeText(left).c_str(), 0, 0, 12, tv::RemainingTimeColour(left), false, 0);
}

void UIMerchantItemShopWnd::Select(int position) {
    if (position == selected) return;
    selected = position;
    Invalidate();
}

void UIMerchantItemShopWnd::OnLBtnDown(int px, int py) {
    if (py <= kGridTop - 1) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    // Sales to a buying store are dragged from the player's stock window, so a click on its wanted
    // list neither selects nor drags.
    if (kind == 1) return;
    const int position = GetIndexAt(px, py);
    Select(position);
    const ItemInfo item = GetItemByIndex(position);
    if (item.index == 0 || tv::ReplayPlaying()) return;
    // The drag carries a count of 1 as a start; the purchase window asks for the real count unless
    // the item goes by single pieces.
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(tv::kDragViewedShop, item, 1, 0);
}

void UIMerchantItemShopWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = GetItemByIndex(GetIndexAt(px, py));
    if (item.index == 0) return;
    const std::string name = item.GetDisplayName();
    // The option count is shown for identified items only; an unidentified one shows just its
    // name.
    const std::string text = item.identified && item.optionCount > 0
                                 ? tal::FormatMessageText(MsgStr(kViewShopOptionsMsg), {name, static_cast<int>(item.optionCount)})
                                 : name;
    tv::ShowItemBalloon(*this, px, py, text, item);
}

void UIMerchantItemShopWnd::OnRBtnDown(int px, int py) {
    const int position = GetIndexAt(px, py);
    Select(position);
    const ItemInfo item = GetItemByIndex(position);
    if (item.index == 0) return;
    if (!tal::platform::IsKeyHeld(tal::platform::VK_MENU)) {
        tv::ShowDescription(item);
        return;
    }
    UIWindow* purchase = UIWindowMgr::GetInstance().GetWindow(tv::kVendingPurchaseWnd);
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    // Alt with the right button puts the whole entry in the cart without asking. TakeDropped trims
    // it to what is left: with 10 on sale and 4 already in the cart, the 10 sent become 6. The
    // drag has to begin before the message, as the cart reads the drag record.
    if (kind != 0 || !purchase || !host || tv::ReplayPlaying()) return;
    host->BeginDragItem(tv::kDragViewedShop, item, item.count, 0);
    purchase->SendMsg(this, tv::kMsgDropped);
}

void UIMerchantItemShopWnd::DragAndDrop(int px, int py, void* dragRecord) {
    if (tv::IsOpen(tv::kExchangeWnd) || !dragRecord) {
        UIItemBaseWnd::DragAndDrop(px, py, dragRecord);
        return;
    }
    const auto& drag = *static_cast<const UIDragRecord*>(dragRecord);
    // Only entries from the purchase cart can be dropped here; any other drag ends without effect.
    if (drag.sourceKind != tv::kDragPurchaseCart) {
        tv::EndDrag();
        return;
    }
    if (drag.count == 1)
        SendMsg(this, tv::kMsgDropped);
    else
        tal::ui::AskItemCount(this, kViewShopCountPurposeShop);
}

void UIMerchantItemShopWnd::TakeBack() {
    const UIDragRecord* drag = tal::ui::GameModeDragRecord();
    // The source is tested again because kMsgDropped can also come straight from the cart's Alt
    // and right click, without passing through DragAndDrop.
    if (kind != 0 || !drag || drag->sourceKind != tv::kDragPurchaseCart) return;
    ItemInfo item;
    // Place and count are all that is filled in for the removal, so part of an entry can go back
    // while the rest stays in the cart.
    item.index = drag->itemIndex;
    item.count = drag->count;
    GetGameState().RemoveVendingBuyCount(item);
    // The cart changed in CGameState, but the purchase window still shows its old copy and total
    // until it rebuilds.
    if (UIWindow* purchase = UIWindowMgr::GetInstance().GetWindow(tv::kVendingPurchaseWnd))
        purchase->SendMsg(this, tv::kMsgRebuild);
    Rebuild();
}

void UIMerchantItemShopWnd::StoreInfo() { tv::StoreLayout(*this, savedInfo); }

std::vector<uint8_t> UIMerchantItemShopWnd::GetStateData() {
    tal::ByteWriter w;
    if (kind == 0) {
        for (uint16_t tag : kViewShopVendingTags) w.U16(tag), w.U32(0);
        return w.Bytes();
    }
    w.U16(kViewShopBuyingTag), w.U32(0);
    // Each record is a 16-bit tag, a 32-bit length and then the data. The limit takes four bytes,
    // the only length at which kMsgRestore accepts it.
    w.U16(kBuyingLimitTag), w.U32(4), w.U32(static_cast<uint32_t>(florinLimit));
    w.U16(kBuyingListTag), w.U32(0);
    return w.Bytes();
}

int UIMerchantItemShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case tv::kMsgControl:
        return 0;
    case tv::kMsgRebuild:
        Rebuild();
        return 0;
    case tv::kMsgOwner:
        ownerId = static_cast<uint32_t>(a);
        Invalidate();
        return 0;
    case tv::kMsgCaption:
        // Replaces the caption set in OnCreate; CaptionText still adds the owner's name to it.
        caption = MsgStr(kViewShopCaptionLabelMsg);
        Invalidate();
        return 0;
    case tv::kMsgLimit:
        // Going through 32 unsigned bits keeps a large limit positive: 3,000,000,000 arriving as
        // -1,294,967,296 becomes 3,000,000,000 again.
        SetLimit(static_cast<int64_t>(static_cast<uint32_t>(a)));
        return 0;
    case tv::kMsgDropped:
        TakeBack();
        tv::EndDrag();
        return 0;
    case tv::kMsgResize: {
        if (a != kViewShopResizeHeight) return 0;
        // Unlike the cart, this window can also change its width, and the last bound is larger for
        // a buying store, whose rows hold the wanted count as well.
        const int w = tv::SnapWidth(static_cast<int>(b), 232, kind == 1 ? 426 : 320);
        const int h = tv::SnapHeight(static_cast<int>(c), 336);
        if (w != width || h != height) {
            Resize(w, h);
            rowCount = (h - kChromeHeight) / kCell;
            tv::PlaceGripAndBar(*this);
            if (statusText) statusText->Move(12, height - 21);
            UpdateScrollBar();
        }
        UIWindowMgr::GetInstance().UpdateSnapRect(this);
        return 0;
    }
    case tv::kMsgLayout:
        // StoreInfo uses this same record later, so it must stay valid as long as the window does.
        // Both kinds share one layout name, and kind is passed along to Validate.
        savedInfo = reinterpret_cast<UIWndInfo*>(a);
        if (savedInfo) {
            UIWindowMgr& mgr = UIWindowMgr::GetInstance();
            savedInfo->Validate(kShopLayout, mgr.GetScreenWidth(), mgr.GetScreenHeight(), kind);
            Move(savedInfo->x, savedInfo->y);
        }
        return 0;
    case tv::kMsgRestore: {
        const auto* data = reinterpret_cast<const uint8_t*>(a);
        if (!data || kind != 1) return 0;
        tal::ByteReader r(data, static_cast<size_t>(b));
        // Six bytes are the smallest record, a 2-byte tag and a 4-byte length; a shorter rest ends
        // the loop.
        while (r.Ok() && r.Remaining() >= 6) {
            const uint16_t tag = r.U16();
            const uint32_t size = r.U32();
            // A length beyond the end of the data stops the reading; a limit already restored
            // stays set.
            if (!r.Ok() || size > r.Remaining()) return 0;
            if (tag == kBuyingLimitTag && size == 4) {
                SetLimit(r.U32());
                continue;
            }
            // Other tags, and a limit of the wrong length, are stepped over by their length, so
            // the next record starts at the right byte.
            r.Skip(size);
        }
        return 0;
    }
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
