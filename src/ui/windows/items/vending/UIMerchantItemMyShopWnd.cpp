/*
 * Shows the player's own open shop, a buying store when kind is 1 and a vending shop otherwise,
 * with its goods, caption, time left and sale sound box. The goods are a copy of the list in the
 * game state, refilled by Rebuild; messages bring the caption, limit, layout and shop id. A shop
 * ends in one of two ways: a stall closes with its window through CloseShop, while a timed shop,
 * marked by serverClosed, runs on without it until the player or the server ends it. When the shop
 * itself ends, the trade log takes the window's place.
 */
#include "ui/windows/items/vending/UIMerchantItemMyShopWnd.h"

#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"

#include <algorithm>

namespace tv = tal::vending;

namespace {

constexpr int kOwnShopLimitMsg = 1735;
constexpr int kOwnShopBuyingCaptionMsg = 1734;
constexpr int kOwnShopVendingCaptionMsg = 3237;
constexpr int kOwnShopVendingTitleMsg = 226;
constexpr int kOwnShopBuyingSoundMsg = 2698;
constexpr int kOwnShopVendingSoundMsg = 2642;
constexpr int kOwnShopBuyingBalloonMsg = 1736;
constexpr int kOwnShopVendingOptionsMsg = 2757;
constexpr int kOwnShopCloseShopQuestionMsg = 2926;
constexpr int kOwnShopCloseShopCaptionMsg = 2925;
// The message box answer that means yes; any other answer leaves the shop open.
constexpr int kOwnShopYes = 172;
// The first index is kind, so kind must be 0 or 1. In each row the first tag opens the saved
// state, the second asks for the list and caption, and the third carries the florin limit, which
// only the buying store has.
constexpr uint16_t kOwnShopTags[2][3] = {{21000, 21001, 0}, {21050, 21051, 21052}};
constexpr const char* kOwnShopLayout = "MERCHANTITEMMYSHOPWNDINFO";

}  // namespace

void UIMerchantItemMyShopWnd::OnCreate(int w, int h) {
    buttonBarVariant = 1;
    tv::MakeGripAndBar(*this, kResizeBoth);
    columnCount = (w - kGridLeft) / kCell;
    rowCount = (h - kChromeHeight) / kCell;
    if (kind == 1) {
        statusText = new UIStaticText;
        statusText->Create(200, 14);
        AddChild(statusText);
        // SetLimit writes into statusText, so the text control has to exist by now.
        SetLimit(0);
    }
    caption = MsgStr(kind == 1 ? kOwnShopBuyingCaptionMsg : kOwnShopVendingCaptionMsg);
    soundBox = new UICheckBox;
    soundBox->Create(13, 13);
    soundBox->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp",
                                 MsgStr(kind == 1 ? kOwnShopBuyingSoundMsg : kOwnShopVendingSoundMsg).c_str());
    soundBox->FitToLabel();
    soundBox->Move(12, h - (kind == 1 ? 12 : 18));
    soundBox->windowId = tv::kCheckControl;
    soundBox->SetCheckQuiet(GetGameState().m_shopFlags.vendingSaleSoundFlag != 0);
    AddChild(soundBox);
    controls[0] = AddBitmapButton(*this, tv::kCloseControl, w - 61, h - 24, StemPictures(TAL_UI_FOLDER "btn_close"),
                                  kPressableSize);
    // The first fill comes last, when the scroll bar and the row and column counts it works with
    // are in place.
    SendMsg(this, tv::kMsgRebuild);
}

void UIMerchantItemMyShopWnd::SetLimit(int64_t limit) {
    // The limit is stored even without a text line to show it.
    florinLimit = limit;
    if (!statusText) return;
    statusText->SetText(tal::FormatMessageText(MsgStr(kOwnShopLimitMsg), {tv::Thousands(limit)}), 0);
    statusText->Move(12, height - 26);
}

// Start 1000 and duration 5000 leave 2000 at time 4000. The sum is done in 64 bits, so a time that
// has run out comes out negative instead of as a huge unsigned number. Without a duration the
// answer is 0, which OnDraw treats as nothing to show.
int64_t UIMerchantItemMyShopWnd::RemainingMs(uint32_t now) const {
    if (openDuration <= 0) return 0;
    return static_cast<int64_t>(openStart) + openDuration - static_cast<int64_t>(now);
}

// Stores the moment of the call with the duration, so the countdown runs on without further
// updates.
void UIMerchantItemMyShopWnd::SetRemainingTime(int64_t ms) {
    openStart = tv::NowMs();
    openDuration = ms;
}

void UIMerchantItemMyShopWnd::OnDraw() {
    UIItemBaseWnd::OnDraw();
    TextOut(16, 2, caption.c_str(), 0, 0, 12, 0x000000, false, 0);
    const int64_t left = RemainingMs(tv::NowMs());
    if (left <= 0) return;
    const std::string text = tv::RemainingTimeText(left);
    if (kind == 1)
        TextOut(12, height - 12, text.c_str(), 0, 0, 11, tv::RemainingTimeColour(left), false, 0);
    else
        TextOut(20, height - 20, text.c_str(), 0, 0, 12, tv::RemainingTimeColour(left), false, 0);
}

void UIMerchantItemMyShopWnd::OnLBtnDown(int px, int py) {
    // Only clicks above the grid reach the frame. Clicks on the goods end here and bypass the item
    // window's own handling.
    if (py <= kGridTop - 1) UIFrameWnd::OnLBtnDown(px, py);
}

void UIMerchantItemMyShopWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    const std::string name = item.GetDisplayName();
    std::string text;
    if (kind == 1)
        text = tal::FormatMessageText(MsgStr(kOwnShopBuyingBalloonMsg), {name, tv::Thousands(item.price), item.count});
    else if (item.identified && item.optionCount > 0)
        text = tal::FormatMessageText(MsgStr(kOwnShopVendingOptionsMsg), {name, static_cast<int>(item.optionCount), tv::Thousands(item.price)});
    else
        text = tal::FormatMessageText("%s %s Florin", {name, tv::Thousands(item.price)});
    tv::ShowItemBalloon(*this, px, py, text, item);
}

void UIMerchantItemMyShopWnd::OnRBtnDown(int px, int py) { tv::ShowDescription(GetItemAt(px, py)); }

// Writes into the record received with kMsgLayout; without one nothing is stored.
void UIMerchantItemMyShopWnd::StoreInfo() { tv::StoreLayout(*this, savedInfo); }

// Refills the whole list, so the game state must be up to date before this is called.
void UIMerchantItemMyShopWnd::Rebuild() {
    items.clear();
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetMyVendingCount(); i < n; ++i) {
        ItemInfo item;
        state.GetMyVendingItemAt(item, i);
        items.push_back(item);
    }
    UpdateScrollBar();
    Invalidate();
}

// Turns the window into that of a timed shop: from here on CloseShop leaves the shop running and
// OnShopEnded reacts. A repeated call makes no second button, but it does switch the sale sound
// off again.
void UIMerchantItemMyShopWnd::AddCloseShopButton() {
    serverClosed = 1;
    if (!controls[1]) {
        auto* button = new UIBasicButton;
        button->Create(42, 20);
        button->SetCaption(42, MsgStr(kOwnShopCloseShopCaptionMsg).c_str());
        button->windowId = tv::kCloseShopControl;
        // The button's right edge lies at width - 66, five pixels left of the close button. The
        // resize message repeats this sum.
        button->Move(width - button->width - 66, height - 24);
        AddChild(button);
        controls[1] = button;
    }
    // Flag and box are cleared together, since the box only shows the flag and a click flips the
    // flag itself.
    GetGameState().m_shopFlags.vendingSaleSoundFlag = 0;
    if (soundBox) soundBox->SetCheckQuiet(0);
}

int UIMerchantItemMyShopWnd::Ask(const std::string& text) {
    return UIWindowMgr::GetInstance().MessageBox(text, 2, 0, 0, 0, kMessageBoxCaption);
}

// The log opens at this window's position, so call this before the window is deleted.
void UIMerchantItemMyShopWnd::ShowLogInPlace() {
    if (UIWindow* log = UIWindowMgr::GetInstance().MakeWindow(kind == 1 ? tv::kBuyingLogWnd : tv::kVendingLogWnd)) {
        log->Move(x, y);
        log->SetShow(1);
    }
}

void UIMerchantItemMyShopWnd::CloseShop() {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const int ownId = kind == 1 ? tv::kBuyingOwnShopWnd : tv::kVendingOwnShopWnd;
    if (serverClosed) {
        // The shop goes on selling without its window: its sales name only
        // a position, which the kept list turns into the log's item.
        tv::ModeMsg(tv::kModeEndDeal);
    } else {
        tv::ModeMsg(kind == 1 ? tv::kModeCloseBuyingStore : tv::kModeCloseVending);
        tv::ModeMsg(tv::kModeEndDeal);
        ShowLogInPlace();
        // The backup is saved before the list is cleared, so the list is still complete at that
        // point.
        CMCStoreInfoBackup::GetInstance().Save(kind);
        state.ClearMyVendingList();
    }
    windows.DeleteWindow(ownId);
}

// The shop is named to the game mode by shopId, so kMsgOwner must have set it before.
void UIMerchantItemMyShopWnd::AskCloseTimedShop() {
    if (Ask(MsgStr(kOwnShopCloseShopQuestionMsg)) != kOwnShopYes) return;
    tv::ModeMsg(tv::kModeCloseTimedShop, static_cast<intptr_t>(shopId));
    tv::ModeMsg(tv::kModeEndDeal);
    GiveWayToLog();
}

void UIMerchantItemMyShopWnd::OnShopEnded(uint32_t id) {
    // A stall's window stays until its owner closes it; a timed shop runs on
    // the server, and a window left over it would offer to close nothing.
    // Other deal windows the player has open are none of its business.
    if (!serverClosed || id != shopId) return;
    GiveWayToLog();
}

// Unlike CloseShop, this sends no closing message and saves no backup. The deletion stays last
// because the log needs this window's position and kind.
void UIMerchantItemMyShopWnd::GiveWayToLog() {
    // The log of what the shop traded would otherwise stay hidden for good:
    // nothing else shows it once the shop is gone.
    ShowLogInPlace();
    GetGameState().ClearMyVendingList();
    UIWindowMgr::GetInstance().DeleteWindow(kind == 1 ? tv::kBuyingOwnShopWnd : tv::kVendingOwnShopWnd);
}

// Each entry is a 2-byte tag, a 4-byte size and the data. A vending shop gives 12 bytes, a buying
// store 22 with its limit. Goods and title are not written; Restore takes them from the game
// state.
std::vector<uint8_t> UIMerchantItemMyShopWnd::GetStateData() {
    tal::ByteWriter w;
    w.U16(kOwnShopTags[kind][0]);
    w.U32(0);
    if (kind == 1) {
        w.U16(kOwnShopTags[1][2]);
        w.U32(4);
        w.U32(static_cast<uint32_t>(florinLimit));
    }
    w.U16(kOwnShopTags[kind][1]);
    w.U32(0);
    return w.Bytes();
}

void UIMerchantItemMyShopWnd::Restore(const uint8_t* data, size_t length) {
    if (!data) return;
    tal::ByteReader r(data, length);
    // State saved for the other kind of shop starts with another tag and is ignored.
    if (r.U16() != kOwnShopTags[kind][0]) return;
    r.Skip(r.U32());
    // Six bytes are one tag and size; a shorter rest can't hold another entry.
    while (r.Ok() && r.Remaining() >= 6) {
        const uint16_t tag = r.U16();
        const uint32_t size = r.U32();
        // An entry that claims more data than is left ends the reading; what was restored before
        // it stays.
        if (!r.Ok() || size > r.Remaining()) return;
        if (tag == kOwnShopTags[kind][1]) {
            Rebuild();
            SendMsg(this, tv::kMsgCaption);
        } else if (kind == 1 && tag == kOwnShopTags[1][2] && size == 4) {
            SetLimit(r.U32());
            // SetLimit's argument has already read the four bytes, so the skip below must not run.
            // Entries with unknown tags do reach it and are passed over.
            continue;
        }
        r.Skip(size);
    }
}

int UIMerchantItemMyShopWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case tv::kMsgControl:
        // Both closing paths can delete this window, so nothing of it is used after them.
        if (a == tv::kCloseControl)
            CloseShop();
        else if (a == tv::kCloseShopControl)
            AskCloseTimedShop();
        else if (a == tv::kCheckControl) {
            int32_t& flag = GetGameState().m_shopFlags.vendingSaleSoundFlag;
            flag = flag ? 0 : 1;
        }
        return 0;
    case tv::kMsgRebuild:
        Rebuild();
        return 0;
    case tv::kMsgOwner:
        shopId = static_cast<uint32_t>(a);
        return 0;
    case tv::kMsgCaption: {
        const std::string title = GetGameState().m_shopFlags.ownShopTitle;
        caption = tal::FormatMessageText("%s : %s", {MsgStr(kind == 1 ? kOwnShopBuyingCaptionMsg : kOwnShopVendingTitleMsg), title});
        // The caption is built anew from the full title and then cut to the present width, leaving
        // 40 pixels free.
        caption = EllipsizeText(caption.c_str(), width - 40, 0, 12, 0);
        Invalidate();
        return 0;
    }
    case tv::kMsgLimit:
        // Going through 32 unsigned bits keeps large limits positive: 3000000000 that arrives as
        // -1294967296 is restored.
        SetLimit(static_cast<int64_t>(static_cast<uint32_t>(a)));
        return 0;
    case tv::kMsgResize:
        // The controls are placed from the window's size, so they move only when the snapped size
        // really changed.
        if (tv::SnapMerchantSize(*this, static_cast<int>(b), static_cast<int>(c))) {
            if (controls[0]) controls[0]->Move(width - 61, height - 24);
            if (controls[1]) controls[1]->Move(width - controls[1]->width - 66, height - 24);
            if (soundBox) soundBox->Move(12, height - (kind == 1 ? 12 : 18));
            if (statusText) statusText->Move(12, height - 26);
        }
        return 0;
    case tv::kMsgLayout:
        // The pointer is kept for StoreInfo, so the record has to outlive its use by this window.
        savedInfo = reinterpret_cast<UIWndInfo*>(a);
        tv::ApplyLayout(*this, savedInfo, kOwnShopLayout);
        return 0;
    case tv::kMsgRestore:
        Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
