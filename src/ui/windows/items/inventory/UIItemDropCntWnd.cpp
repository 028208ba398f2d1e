/*
 * Reads a count from a digits-only field and routes the current drag by a numeric mode.
 * FillFromDrag puts the drag's count and item name into the controls, SendMsg keeps the mode in
 * value and on OK passes mode and amount to Confirm, which runs Apply, ends the drag and hides the
 * window. Apply looks up what the source holds, clamps or refuses the amount, and tells the
 * destination window through CntNotify. The shared state is the game mode's drag record: its count
 * has to be written before the destination is told, and the drag must still be active at that
 * moment.
 */
#include "ui/windows/items/inventory/UIItemDropCntWnd.h"

#include "app/CLanguage.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "foundation/StringUtils.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UICntWnd.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kCntEndDrag = 18;
constexpr int kCntDropOnGround = 21;
constexpr int kCntChatWindow = 1;
constexpr int kCntChatFocusLost = 54;
// Caps purchases in modes 1 and 21, and stands in for the stock in modes 24 and 26 when the market
// reports -1.
constexpr int kCntOneItemLimit = 30000;
constexpr int kCntCashLimit = 100;
constexpr int kCntMsgPerItemLimit = 1704;
constexpr int kCntMsgOverThirtyThousand = 807;
constexpr uint32_t kCntRed = 0x0000FF;
constexpr size_t kCntParaLineMax = 199;

// Destinations by window id.
constexpr int kCntShop = 22, kCntPurchase = 23, kCntSell = 24, kCntTrade = 31, kCntStorage = 33, kCntCart = 40;
constexpr int kCntVendingSetup = 41, kCntVendingMirror = 42, kCntVendingShop = 43, kCntVendingPurchase = 44;
constexpr int kCntInventory = 8, kCntShop2 = 160, kCntSell2 = 161, kCntVendingPurchase2 = 178, kCntVendingMirror2 = 179;
constexpr int kCntMailCompose = 264, kCntCashShop = 318, kCntParaShop = 254, kCntParaPurchase = 255;
constexpr int kCntBarterMarket = 334, kCntBarterPurchase = 335, kCntExpandedMarket = 341, kCntExpandedPurchase = 342;

// Drag sources the limits look at.
constexpr int kCntFromInventory = 1, kCntFromStorage = 6, kCntFromCart = 9, kCntFromMirror = 10, kCntFromSetup = 11;
constexpr int kCntFromViewedShop = 13, kCntFromMail = 15, kCntFromBuyingMirror = 21, kCntFromBuyingSetup = 22;

// The count field: whatever is typed or pasted keeps only its digits, so no
// sign ever reaches the number read from it.
class CountEdit : public UIEditCtrl {
public:
    // The base class applies its own limit first, then the text is filtered: "-12a" becomes "12".
    void LimitLength() override {
        UIEditCtrl::LimitLength();
        std::string digits;
        for (char c : text)
            if (c >= '0' && c <= '9') digits.push_back(c);
        // Equal lengths mean that no character was dropped, so the caret and the selection stay as
        // they are.
        if (digits.size() == text.size()) return;
        text = std::move(digits);
        const int end = static_cast<int>(text.size());
        // With the focus here, the language input is given the filtered text too, so that it does
        // not go on holding the removed characters.
        if (HasFocus()) {
            ActiveLanguage().ClearInput();
            ActiveLanguage().AppendText(text);
            ActiveLanguage().SetSelection(end, end);
        }
        anchor = caret = end;
    }
};

void CntEndDrag() { tal::ui::GameModeMsg(kCntEndDrag); }

// Returns true only when the message was sent; an ended drag or a window that is not there gives
// false. The count is not an argument: it travels in the drag record.
bool CntNotify(int windowId, intptr_t arg) {
    // A drag that has ended carries nothing to drop.
    const UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag || !drag->IsActive()) return false;
    UIWindow* window = UIWindowMgr::GetInstance().GetWindow(windowId);
    if (!window) return false;
    window->SendMsg(nullptr, UIItemDropCntWnd::kMsgCompleteDrop, arg);
    return true;
}

// The default for most keeps the whole text, because substr stops at the end of the string. The
// limit counts bytes, not letters.
void CntChatLine(const std::string& text, size_t most = std::string::npos) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.SendMsg(3);
    mgr.SendMsg(1, text.substr(0, most), kCntRed);
}

std::string CntLimitText(int limit) {
    return FormatString(MsgStrChecked(kCntMsgPerItemLimit, "d").c_str(), limit);
}

int32_t CntInventoryCount(int32_t index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    // The lookup result is judged by its index: zero counts as no item and gives 0.
    return item.index != 0 ? item.count : 0;
}

// Another player's shop list: by id text and by index.
int32_t CntViewedCountByName(const std::string& idText) {
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetViewedVendingCount(); i < n; ++i) {
        ItemInfo item;
        state.GetViewedVendingItemAt(item, i);
        // The first entry with this id decides; counts of further entries with the same id are not
        // added up.
        if (item.itemId == idText) return item.count;
    }
    return 0;
}

int32_t CntViewedCountByIndex(int32_t index) {
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetViewedVendingCount(); i < n; ++i) {
        ItemInfo item;
        state.GetViewedVendingItemAt(item, i);
        if (item.index == index) return item.count;
    }
    return 0;
}

// Without a manager the chosen count is 0, which makes modes 23 and 25 end the drag.
int32_t CntBarterChosen(int32_t key) {
    const CBarterMarketItemMgr* mgr = CBarterMarketItemMgr::GetInstance();
    return mgr ? mgr->GetSelectedCount(key) : 0;
}
// A stock of -1 is passed on as it is and turned into 30000 by Apply. A 0, also returned without a
// manager, means there that no stock limit is applied.
int32_t CntBarterStock(int32_t key) {
    const CBarterMarketItemMgr* mgr = CBarterMarketItemMgr::GetInstance();
    return mgr ? mgr->GetItemCount(key) : 0;
}
int32_t CntExpandedChosen(int32_t key) {
    const CExpandedBarterMarketItemMgr* mgr = CExpandedBarterMarketItemMgr::GetInstance();
    return mgr ? mgr->GetSelectedCount(key) : 0;
}
int32_t CntExpandedStock(int32_t key) {
    const CExpandedBarterMarketItemMgr* mgr = CExpandedBarterMarketItemMgr::GetInstance();
    return mgr ? mgr->GetItemCount(key) : 0;
}

}  // namespace

void UIItemDropCntWnd::OnCreate(int w, int h) {
    itemLabel = new UIStaticText;
    itemLabel->Create(w - 30, 15);
    // The qualified call runs UIWindow's own Move even if the control overrides it.
    itemLabel->UIWindow::Move(15, 6);
    AddChild(itemLabel);
    amountEdit = new CountEdit;
    amountEdit->Create(80, 16);
    amountEdit->UIWindow::Move(15, 22);
    // Six digits reach 999999, well above limits such as 30000, so the real limits are applied in
    // Apply.
    amountEdit->maxLength = kMaxDigits;
    amountEdit->SetBackColor(232, 232, 232);
    AddChild(amountEdit);
    AddBitmapButton(*this, kOkId, w - 55, h - 32, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    defaultControlId = kOkId;
    // Comes last because it writes into both controls made above.
    FillFromDrag();
}

// Runs at creation and at each showing, so a reused window does not keep the previous stack's
// amount or name.
void UIItemDropCntWnd::FillFromDrag() {
    const UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (amountEdit) {
        // Offers the whole stack by default, or 0 without a drag. The text is selected afterwards
        // so that typing replaces it.
        amountEdit->SetText(std::to_string(drag ? drag->count : 0).c_str());
        UIWindowMgr::GetInstance().SetFocus(amountEdit);
        amountEdit->SelectAll();
    }
    if (itemLabel) {
        std::string name;
        if (drag && !drag->itemName.empty()) {
            // A temporary item with just the id and the identified flag is enough to get the name
            // shown to the player; nothing else about the stack goes into it.
            ItemInfo item;
            item.itemId = drag->itemName;
            item.identified = drag->identified;
            name = item.GetDisplayName();
        }
        itemLabel->SetText(name, 0);
    }
    Invalidate();
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UIItemDropCntWnd::SetShow(int flag) {
    UIFrameWnd::SetShow(flag);
    if (flag) {
        FillFromDrag();
        return;
    }
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // The chat window hears about the hiding only if the count field held the focus.
    if (amountEdit && mgr.GetFocus() == amountEdit)
        if (UIWindow* chat = mgr.GetWindow(kCntChatWindow)) chat->SendMsg(this, kCntChatFocusLost);
    mgr.UnsnapWindow(this);
}

void UIItemDropCntWnd::OnDraw() { DrawSysBox(0, 0, width, height); }

int UIItemDropCntWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgSetMode:
            value = static_cast<int32_t>(a);
            // Mode 20 brings its starting amount in b. It replaces the text set by FillFromDrag,
            // so showing the window again after this message would overwrite it.
            if (a == 20 && amountEdit) amountEdit->SetText(std::to_string(b).c_str());
            return 0;
        case kMsgLabel:
            // b carries a pointer to a C string; a null one leaves the present label alone.
            if (b && itemLabel) {
                itemLabel->SetText(reinterpret_cast<const char*>(b), 0);
                Invalidate();
            }
            return 0;
        case 6: {
            if (a != kOkId) return 0;
            int mode = value;
            int amount = 0;
            // A replayed confirmation supplies both mode and amount itself, so the field is not
            // read and nothing is recorded again.
            if (g_replayPlaying && b == kReplayedConfirm) {
                mode = static_cast<int>(c);
                amount = static_cast<int>(d);
            } else {
                // An empty field makes OK do nothing: the window stays open and the drag goes on.
                if (!amountEdit || amountEdit->GetTextLength() == 0) return 0;
                amount = UICntWnd::ReadNumber(amountEdit->GetText());
                RecordWindowEvent(kOkId, kReplayedConfirm, amount, mode);
            }
            Confirm(mode, amount);
            return 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIItemDropCntWnd::Confirm(int mode, int amount) {
    // Apply must run before the drag is ended, because CntNotify refuses an inactive drag. Its
    // branches that merely return rely on the next call to end the drag.
    if (UIDragRecord* drag = tal::ui::GameModeDragRecord()) Apply(mode, amount, *drag);
    CntEndDrag();
    UIWindowMgr::GetInstance().ShowWindowById(kWindowId, 0);
}

void UIItemDropCntWnd::Apply(int mode, int v, UIDragRecord& drag) {
    const CGameState& state = GetGameState();
    // A reference into the drag record: assigning to count is what hands the final amount to the
    // destination.
    int32_t& count = drag.count;
    const int32_t index = drag.itemIndex;
    // The shop modes: no source amount or a count below one ends the drag,
    // and nobody hears of it.
    auto limited = [&](int32_t n, int target, intptr_t arg) {
        if (n == 0 || v < 1) return CntEndDrag();
        // Typing 50 against a source of 30 writes 30. The record is changed before the message,
        // since arg does not hold the amount.
        count = std::min(v, n);
        CntNotify(target, arg);
    };
    // The moves between lists: a count below one moves one; no source amount moves nothing.
    auto moved = [&](int32_t n, int target) {
        // v is captured by reference, so this changes the amount for the rest of Apply: a typed 0
        // against a source of 5 moves 1.
        if (v < 1) v = 1;
        if (n == 0) return;
        count = std::min(v, n);
        CntNotify(target, 0);
    };
    switch (mode) {
        case 0:
            // Too large an amount is refused here, not clamped: 12 out of a stack of 10 drops
            // nothing. The amount itself goes along with the game mode message.
            if (v < 1 || v > count) return CntEndDrag();
            tal::ui::GameModeMsg(kCntDropOnGround, v);
            return;
        case 1:
        case 21: {
            if (v < 1) return CntEndDrag();
            // No source limits a purchase, so only the cap applies. Typing 45000 writes 30000 and
            // prints the limit line, and an exact 30000 prints it too; the drop goes on in both
            // cases.
            count = std::min(v, kCntOneItemLimit);
            if (count == kCntOneItemLimit) CntChatLine(CntLimitText(kCntOneItemLimit), mode == 21 ? kCntParaLineMax : std::string::npos);
            if (mode == 1)
                CntNotify(kCntPurchase, 0);
            else
                CntNotify(kCntParaPurchase, v);
            return;
        }
        case 2:
        case 16:
            return limited(state.GetShopCountByIndex(index), mode == 2 ? kCntSell : kCntSell2, 0);
        case 3:
            // Entries of the purchase list are found by item name, whereas the shop and sell lists
            // are searched by index.
            return limited(state.GetPurchaseCountByName(drag.itemName), kCntShop, 0);
        case 22:
            return limited(state.GetPurchaseCountByName(drag.itemName), kCntParaShop, 0);
        case 4:
        case 15:
            // The argument 1 sets this apart from mode 3, which sends 0 to the same shop window.
            return limited(state.GetSellCountByIndex(index), mode == 4 ? kCntShop : kCntShop2, 1);
        case 5:
        case 13: {
            // The item may have left the inventory while the window was open, so its index is
            // checked again before anything is offered.
            if (!state.HasInventoryIndex(index) || v < 1) return CntEndDrag();
            const int32_t n = CntInventoryCount(index);
            if (n != 0) count = std::min(v, n);
            CntNotify(mode == 5 ? kCntTrade : kCntMailCompose, 0);
            return;
        }
        case 6: {
            if (v < 1) return CntEndDrag();
            int32_t n = 0;
            // The source decides the limit: storage and cart are looked up again, mail uses the
            // count the drag came with. With another source n stays 0 and the drag's count goes on
            // unchanged.
            if (drag.sourceKind == kCntFromStorage) n = state.GetStorageCountByIndex(index);
            else if (drag.sourceKind == kCntFromCart) n = state.GetCartCountByIndex(index);
            else if (drag.sourceKind == kCntFromMail) n = count;
            if (n != 0) count = std::min(v, n);
            // The cart's items are being offered in a shop set-up: they stay where they are.
            if (drag.sourceKind == kCntFromCart && UIWindowMgr::GetInstance().GetWindow(kCntVendingSetup)) return;
            CntNotify(kCntInventory, 0);
            return;
        }
        case 7: {
            // A source other than cart or inventory leaves n at 0, and moved then sends nothing.
            int32_t n = 0;
            if (drag.sourceKind == kCntFromCart) {
                ItemInfo item;
                state.GetCartItemByIndex(item, index);
                n = item.count;
            } else if (drag.sourceKind == kCntFromInventory) {
                n = CntInventoryCount(index);
            }
            return moved(n, kCntStorage);
        }
        case 8: {
            int32_t n = 0;
            if (drag.sourceKind == kCntFromInventory) {
                n = CntInventoryCount(index);
            } else if (drag.sourceKind == kCntFromStorage) {
                ItemInfo item;
                state.GetStorageItemByIndex(item, index);
                n = item.count;
            }
            return moved(n, kCntCart);
        }
        case 9:
        case 17: {
            // Modes 9 and 17 read the same mirror list but accept different drag sources; the
            // wrong source counts as 0 and moves nothing.
            const int source = mode == 9 ? kCntFromSetup : kCntFromBuyingSetup;
            const int32_t n = drag.sourceKind == source ? state.GetMirrorCountByIndex(index) : 0;
            return moved(n, mode == 9 ? kCntVendingSetup : kCntVendingPurchase2);
        }
        case 10:
            return moved(drag.sourceKind == kCntFromMirror ? state.GetShopMakeCountByIndex(index) : 0, kCntVendingMirror);
        case 11:
            return moved(drag.sourceKind == kCntFromViewedShop ? CntViewedCountByName(drag.itemName) : 0, kCntVendingShop);
        case 18:
            return moved(drag.sourceKind == kCntFromBuyingMirror ? CntViewedCountByIndex(index) : 0, kCntVendingMirror2);
        case 12:
            if (v < 1) return CntEndDrag();
            // Nothing is looked up here, so the typed amount goes on without an upper limit.
            count = v;
            CntNotify(kCntVendingPurchase, 0);
            return;
        case 19:
            if (v < 1) return CntEndDrag();
            count = std::min(v, kCntCashLimit);
            if (v >= kCntCashLimit) {
                UIWindowMgr::GetInstance().MessageBox(CntLimitText(kCntCashLimit), 0, 0, 0, 0, {}, 280, 120);
                return;
            }
            CntNotify(kCntCashShop, 0);
            return;
        case 20:
            // A count below one would take entries back out of the cart.
            if (v < 1) return CntEndDrag();
            // The drag's own count is the ceiling: 8 typed against 5 gives 5. A count of zero or
            // less is left as it stands.
            if (count > 0) count = std::min(v, count);
            CntNotify(kCntCashShop, 0);
            return;
        case 23:
        case 25: {
            const int32_t n = mode == 23 ? CntBarterChosen(drag.entryKey) : CntExpandedChosen(drag.entryKey);
            // Only what was chosen before can be taken back, so an entry with nothing chosen ends
            // the drag.
            if (n <= 0 || v < 1) return CntEndDrag();
            count = std::min(v, n);
            CntNotify(mode == 23 ? kCntBarterMarket : kCntExpandedMarket, 0);
            return;
        }
        case 24:
        case 26: {
            int32_t n = mode == 24 ? CntBarterStock(drag.entryKey) : CntExpandedStock(drag.entryKey);
            // A stock of -1 sets no limit of its own: with 500 typed, the smaller of 500 and 30000
            // leaves 500.
            if (n == -1) n = kCntOneItemLimit;
            if (v < 1) return CntEndDrag();
            // Unlike modes 1 and 21, an amount above the cap is refused with a chat line instead
            // of being cut down; exactly 30000 passes.
            if (v > kCntOneItemLimit) {
                CntChatLine(MsgStr(kCntMsgOverThirtyThousand));
                return CntEndDrag();
            }
            if (n != 0) count = std::min(v, n);
            // The result of CntNotify matters here: if the destination could not be told, the drag
            // is ended at once.
            if (!CntNotify(mode == 24 ? kCntBarterPurchase : kCntExpandedPurchase, v)) CntEndDrag();
            return;
        }
        default:
            // 14 and anything above 26: only the drag's end.
            return;
    }
}
