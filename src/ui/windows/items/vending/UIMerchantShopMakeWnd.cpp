/*
 * Lets the player set up a vending shop (kind 0) or a buying store (kind 1) with a title, item
 * rows and prices. The item list lives in the game state and items is a copy made by RebuildList,
 * while prices and wanted counts stay in the edit fields until OnOk has checked them and writes
 * them to the list. Row r's field, items[r] and list entry r must therefore stay in step.
 * OnProcess watches the fields between messages. OnOk sends the open request, or hides the window
 * until a place is chosen and SendOpenRequest is called.
 */
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"

#include "ui/windows/items/inventory/UIEditCtrlWheel.h"

#include "contents/http/WebIdentity.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "foundation/ByteReader.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CReplayMgr.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"
#include "ui/windows/items/vending/VendingPrices.h"

#include <algorithm>
#include <cstdio>

using tal::vending::kBuyingCountCap;
using tal::vending::kBuyingPriceCap;
using tal::vending::kPriceCap;
using tal::vending::kStackCap;
using tal::vending::ReadDigits;
using tal::vending::ReadLeadingNumber;
using tal::vending::VendingTax;
using tal::vending::WithSeparators;

using tal::FormatMessageText;

namespace {

constexpr int kEmptyPriceService = 2;
constexpr int kChatRoomMakeWindow = 27;
constexpr int kChatRoomWindow = 28;
constexpr int kExchangeWindow = 31;
constexpr int kItemCountWindow = 15;
constexpr int kItemInfoWindow = 12;
constexpr int kShopInfoWindow = 333;
constexpr int kCountToShopMake = 9;
constexpr int kYes = 172;

constexpr int kMsgControl = 6;
constexpr int kMsgScrollRows = 7;
constexpr int kMsgBarPageUp = 9;
constexpr int kMsgBarPageDown = 10;
constexpr int kMsgRebuild = 23;
constexpr int kMsgLayout = 34;
constexpr int kMsgDrop = 38;
constexpr int kMsgRestore = 123;
constexpr int kModeEndDrag = 18;
constexpr int kModeVendingOpen = 82;
constexpr int kModeBuyingOpen = 271;
constexpr int kModePlacedVendingOpen = 296;
constexpr int kModePlacedVendingCancel = 297;
constexpr int kModePlacedBuyingOpen = 298;
constexpr int kModePlacedBuyingCancel = 299;

constexpr uint16_t kVendingStateTag = 21300;
constexpr uint16_t kBuyingStateTag = 21350;

// Colours keep red in the low byte, then green, then blue, as TextColourOfMoney unpacks them:
// 0x0000FF is red and 0x00FFFF is yellow.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kFlorinLimitRed = 0x6464FF;

// A missing field reads as empty text, so callers need no null test of their own.
std::string TextOf(UIEditCtrl* edit) { return edit ? edit->GetText() : std::string(); }

void ChatLine(const std::string& text, uint32_t colour) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, text, colour, 0, 0);
}

// The wheel over a row's field scrolls the list, as over the rest of the window.
UIEditCtrl* MakeRowEdit(UIWindow& parent, int w, int chars, bool enabled) {
    auto* edit = new UIEditCtrlWheel;
    edit->Create(w, 16);
    edit->maxLength = chars;
    edit->SetText("0");
    edit->disabled = enabled ? 0 : 1;
    if (enabled) edit->SetBackColor(232, 232, 232);
    else edit->SetBackColor(182, 182, 182);
    parent.AddChild(edit);
    return edit;
}

void TextColourOfMoney(UIEditCtrl* edit, int64_t price) {
    uint32_t main = 0, second = 0;
    UIFrameWnd::GetMoneyColor(price, main, second);
    // The second colour is passed whole; 0xFFFFFFFF, which OnDraw takes as no second colour,
    // becomes -1 here.
    edit->SetTextColor(main & 0xFF, main >> 8 & 0xFF, main >> 16 & 0xFF, static_cast<int32_t>(second));
}

}  // namespace

// Any value but 1 becomes 0, so the other methods need to tell only two kinds apart.
UIMerchantShopMakeWnd::UIMerchantShopMakeWnd(int shopKind) : kind(shopKind == 1 ? 1 : 0) {}

UIMerchantShopMakeWnd::~UIMerchantShopMakeWnd() = default;

void UIMerchantShopMakeWnd::OnCreate(int w, int h) {
    CGameState& state = GetGameState();
    caption = MsgStr(kind == 0 ? 224 : 1720);
    titleEdit = new UIEditCtrl;
    titleEdit->Create(w - 66, 16);
    titleEdit->Move(41, 22);
    titleEdit->maxLength = 36;
    titleEdit->SetBackColor(232, 232, 232);
    AddChild(titleEdit);

    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 17, 1, h - 58);
    AddChild(scrollBar);

    // The slot count is limited to the row maximum of the kind, which bounds the loops over the
    // field arrays; a negative count gives no rows.
    rowCount = kind == 0 ? std::clamp(state.m_shopFlags.VendingSlotCount(), 0, kMaxVendingRows)
                         : std::clamp(state.m_shopFlags.BuyingStoreSlotCount(), 0, kMaxBuyingRows);
    for (int r = 0; r < rowCount; ++r) {
        // Vending price fields start disabled and TakeDrop opens them as items arrive. A buying
        // store's fields are open from the start.
        priceEdits[r] = MakeRowEdit(*this, 94, 14, kind == 1);
        if (kind == 1) countEdits[r] = MakeRowEdit(*this, 42, 5, true);
    }
    if (kind == 1) {
        florinLimitEdit = MakeRowEdit(*this, 74, 11, true);
        florinLimitEdit->Move(90, h - 46);
    }
    okButton = AddBitmapButton(*this, kOkId, w - 92, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    cancelButton =
        AddBitmapButton(*this, kCancelId, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    // A new set-up starts with an empty list; during a replay the list in the game state is kept.
    if (g_replayPlaying == 0) state.ClearShopMakeList();
    if (kind == 0) {
        priceCheck = new UICheckBox;
        priceCheck->Create(12, 12);
        priceCheck->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp",
                                       MsgStr(2479).c_str());
        priceCheck->Move(12, h - 20);
        priceCheck->windowId = kCheckId;
        // The box has to start equal to the flag, because the kCheckId case flips the flag without
        // reading the box.
        priceCheck->SetCheckQuiet(state.m_shopFlags.vendingPriceCheck ? 1 : 0);
        AddChild(priceCheck);
    }
    // The rebuild message reaches UpdateLayout, which measures from creationHeight and may move
    // the buttons, the check box and the limit field, so this height and those controls have to be
    // in place before it.
    creationHeight = h;
    SendMsg(this, kMsgRebuild);
    AddBitmapButton(*this, kShopInfoId, w - 23, 20, SamePictures(TAL_UI_FOLDER "basic_interface\\bt_shopinfo.bmp"),
                    kPressableSize);
    defaultControlId = kOkId;
    UIWindowMgr::GetInstance().SetFocus(titleEdit);
}

void UIMerchantShopMakeWnd::StoreInfo() {
    if (!savedInfo) return;
    savedInfo->x = x;
    savedInfo->y = y;
    savedInfo->width = width;
    savedInfo->height = height;
}

// Returns the message box's answer. Callers that ask a question go on only with kYes, so closing
// the box in another way counts as a no.
int UIMerchantShopMakeWnd::Ask(const std::string& text, int boxKind) {
    return UIWindowMgr::GetInstance().MessageBox(text, boxKind, 0, 0, 0, kMessageBoxCaption, 280, 120);
}

void UIMerchantShopMakeWnd::Refuse(int message) { Ask(MsgStr(message), 0); }

void UIMerchantShopMakeWnd::RefuseNamed(int message, const ItemInfo& item) {
    Ask(FormatMessageText(MsgStr(message), {item.GetDisplayName()}), 0);
}

std::string UIMerchantShopMakeWnd::RowText(UIEditCtrl* edit) const { return TextOf(edit); }

// Gives -1 when the focus is nowhere, in the title or in another window, which OnProcess takes as
// having left the price rows.
int UIMerchantShopMakeWnd::PriceRowOfFocus() const {
    UIWindow* focus = UIWindowMgr::GetInstance().GetFocus();
    for (int r = 0; r < rowCount; ++r)
        if (focus && priceEdits[r] == focus) return r;
    return -1;
}

void UIMerchantShopMakeWnd::FormatPriceEdit(UIEditCtrl* edit, int64_t price) {
    TextColourOfMoney(edit, price);
    const std::string text = WithSeparators(price);
    edit->SetText(text.c_str());
    // The length includes the separators, so CheckTypedPrice does not mistake the formatted text
    // for new typing.
    lastPriceLength = static_cast<int>(text.size());
}

// A buying store only has its limit recomputed here and its rows are checked in OnOk. A vending
// shop has the focused price checked as it is typed, and the row that lost the focus committed.
void UIMerchantShopMakeWnd::OnProcess() {
    if (kind == 1) {
        std::vector<tal::vending::BuyingRow> rows;
        for (int r = 0; r < rowCount && r < static_cast<int>(items.size()); ++r)
            rows.push_back({TextOf(priceEdits[r]), TextOf(countEdits[r])});
        const std::optional<int64_t> total = tal::vending::BuyingFlorinLimit(rows.data(), static_cast<int>(rows.size()));
        // OnOk relies on this flag to refuse a limit with no representable total; the text alone
        // would not tell it.
        florinLimitFits = total.has_value();
        // A total beyond the field is never cut to fit: the field shows it is too much.
        const std::string text = total ? std::to_string(*total) : std::string(11, '9');
        // The text is replaced only when it differs from the total, so anything typed into the
        // limit field is overwritten at the next call.
        if (florinLimitEdit && florinLimitEdit->GetText() != text) florinLimitEdit->SetText(text.c_str());
        return;
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Refuse and Ask open message boxes; while a modal one is up, no second price check may start
    // on top of it.
    if (windows.GetModal()) return;
    const int row = PriceRowOfFocus();
    if (row != -1 && row == focusedRow) {
        CheckTypedPrice();
    } else if (row != focusedRow) {
        // The entered row's text becomes the fallback for CheckTypedPrice. CommitPriceEdit still
        // works on the row that was left, because focusedRow changes only inside it.
        if (row != -1) lastValidPrice = TextOf(priceEdits[row]);
        CommitPriceEdit(row);
    }
    Invalidate();
}

void UIMerchantShopMakeWnd::CheckTypedPrice() {
    UIEditCtrl* edit = priceEdits[focusedRow];
    const std::string typed = edit->GetText();
    const int length = static_cast<int>(typed.size());
    // Only a change of length counts as typing. An emptied field is left alone so that a new
    // number can be started, and a digit replaced by another is first read when the row is
    // committed or OnOk runs.
    if (length == 0 || length == lastPriceLength) return;
    std::optional<int64_t> price = ReadDigits(typed);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!price) {
        Refuse(602);
        edit->SetText(lastValidPrice.c_str());
        windows.SetFocus(edit);
        return;
    }
    if (*price > kPriceCap) {
        // Above the cap the player chooses: yes puts the cap in the field, any other answer brings
        // back the last valid text.
        if (Ask(MsgStr(2467), 2) != kYes) {
            edit->SetText(lastValidPrice.c_str());
            windows.SetFocus(edit);
            return;
        }
        price = kPriceCap;
    }
    FormatPriceEdit(edit, std::max<int64_t>(*price, 0));
    lastValidPrice = edit->GetText();
    // The formatted text replaced what was typed, so the caret is put back behind the last digit
    // for further typing.
    edit->MoveCaretToEnd();
}

// Closes the row in focusedRow and moves on to newRow, or to none for -1. False means the price
// was turned down and its field set to "0", with focusedRow unchanged. OnProcess then tries again
// at its next call, where the "0" passes, while OnOk stops.
bool UIMerchantShopMakeWnd::CommitPriceEdit(int newRow) {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // With no row being edited, or with the price check switched off, the row is left without a
    // question and the focus is not touched.
    if (focusedRow == -1 || !state.m_shopFlags.vendingPriceCheck || focusedRow >= rowCount) {
        focusedRow = newRow;
        return true;
    }
    UIEditCtrl* edit = priceEdits[focusedRow];
    std::optional<int64_t> price = ReadDigits(edit->GetText());
    if (!price) {
        Refuse(602);
        edit->SetText("0");
        return false;
    }
    if (*price > kPriceCap) {
        if (Ask(MsgStr(2467), 2) != kYes) {
            edit->SetText("0");
            return false;
        }
        price = kPriceCap;
    }
    // The threshold and the unit are numbers at the start of message texts. A threshold of 0 or
    // less switches the question off and so also protects the division by it below; the unit is
    // raised to at least 1 for the same reason.
    const int64_t large = ReadLeadingNumber(MsgStr(2476));
    if (large > 0 && *price >= large) {
        ItemInfo item;
        state.GetShopMakeItemAt(item, focusedRow);
        const int64_t unit = std::max<int64_t>(1, ReadLeadingNumber(MsgStr(2474)));
        std::string question = FormatMessageText(MsgStr(2473), {item.GetDisplayName()});
        // The price is spelled out in two parts. If the messages gave a unit of 1000000 and a
        // threshold of 10000, a price of 12340000 would read as 12 units, then 340000 / 10000 = 34
        // of the smaller part. A part that comes to 0 is left out.
        if (*price / unit > 0) question += FormatMessageText(MsgStr(2475), {static_cast<int>(*price / unit)});
        if ((*price % unit) / large > 0)
            question += FormatMessageText(MsgStr(2477), {static_cast<int>((*price % unit) / large)});
        question += MsgStr(2478);
        if (Ask(question, 2) != kYes) {
            edit->SetText("0");
            return false;
        }
    }
    FormatPriceEdit(edit, *price);
    focusedRow = newRow;
    if (newRow == -1) {
        windows.SetFocus(nullptr);
    } else if (newRow < rowCount) {
        // The entered price turns plain black while it is edited and is selected whole, so the
        // first key replaces it. Its money colour returns when it is formatted again.
        priceEdits[newRow]->SetTextColor(0, 0, 0, -1);
        windows.SetFocus(priceEdits[newRow]);
        priceEdits[newRow]->SelectAll();
    }
    return true;
}

std::string UIMerchantShopMakeWnd::RowItemName(int row) const {
    return row >= 0 && row < static_cast<int>(items.size()) ? items[static_cast<size_t>(row)].GetDisplayName()
                                                            : std::string();
}

// Checks the prices, counts, limit and title first and writes to the shop list only when they have
// passed, so a refusal leaves the list as it was.
void UIMerchantShopMakeWnd::OnOk() {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kChatRoomMakeWindow) || windows.GetWindow(kChatRoomWindow)) {
        Refuse(587);
        // A shop that needs a place is called off by message; otherwise the window closes itself.
        // Either way no open request is sent.
        if (placeRequired) tal::ui::GameModeMsg(kind == 1 ? kModePlacedBuyingCancel : kModePlacedVendingCancel);
        else windows.DeleteWindow(WindowIdOfKind());
        return;
    }
    // The field that still has the focus has not been committed by OnProcess, so it is closed
    // here, and a refused price stops the opening.
    if (kind == 0 && !CommitPriceEdit(-1)) return;
    const int listed = static_cast<int>(items.size());
    if (kind == 1 && listed == 0) return Refuse(1724);
    bool zeroPrice = false, overCap = false;
    // One service takes an emptied price for no number at all.
    const bool emptyIsNoDigits = tal::GetGameStateHost().GetServiceType() == kEmptyPriceService;
    for (int r = 0; r < rowCount; ++r) {
        const std::string text = TextOf(priceEdits[r]);
        const std::optional<int64_t> read = ReadDigits(text);
        if (!read || (emptyIsNoDigits && text.empty())) return Refuse(602);
        // The list stores prices as 32-bit values, so a larger number is held at INT32_MAX before
        // it is compared.
        const int64_t price = std::clamp<int64_t>(*read, 0, INT32_MAX);
        if (kind == 1) {
            if (r >= listed) break;
            if (price == 0) return RefuseNamed(1725, items[static_cast<size_t>(r)]);
            if (price > kBuyingPriceCap) return RefuseNamed(1726, items[static_cast<size_t>(r)]);
            continue;
        }
        if (listed == 0) return Refuse(2494);
        if (r >= listed) continue;
        ItemInfo entry;
        state.GetShopMakeItemAt(entry, r);
        if (entry.index == 0) return;
        if (!entry.identified) return Refuse(603);
        // Zero and too high prices are only noted in the loop, so each question is asked once,
        // however many rows it concerns. The cap matters here only with the price check off, since
        // CommitPriceEdit has otherwise dealt with it.
        if (price == 0) zeroPrice = true;
        if (!state.m_shopFlags.vendingPriceCheck && price > kPriceCap) overCap = true;
    }
    if (kind == 0) {
        if (zeroPrice && Ask(MsgStr(604), 2) != kYes) return;
        if (overCap && Ask(MsgStr(2467), 2) != kYes) return;
    }
    int64_t florinLimit = 0;
    if (kind == 1) {
        for (int r = 0; r < listed && r < rowCount; ++r) {
            const std::optional<int64_t> count = ReadDigits(TextOf(countEdits[r]));
            if (!count) return Refuse(602);
            const ItemInfo& item = items[static_cast<size_t>(r)];
            if (*count < 1) return RefuseNamed(1727, item);
            // The wanted count is added to the count in the item's record: with a cap of 100, a
            // record of 60 and 40 wanted passes, while 41 is refused.
            if (*count + item.count > kBuyingCountCap) return RefuseNamed(1728, item);
        }
        // A limit the request cannot carry is refused, never cut.
        if (!florinLimitFits) {
            ChatLine(MsgStr(3683), kFlorinLimitRed);
            return;
        }
        florinLimit = ReadLeadingNumber(TextOf(florinLimitEdit));
        // A limit equal to the player's money is still accepted; only more than that is refused.
        if (florinLimit > state.m_identity.money) {
            ChatLine(MsgStr(3683), kFlorinLimitRed);
            return;
        }
    }
    const std::string title = TextOf(titleEdit);
    if (title.empty()) return Refuse(225);
    if (CMannerFilter::GetInstance().ContainsWord(title.c_str())) return Refuse(14);
    // Fields are matched to list entries by position alone, which is why RebuildList moves the
    // prices up when a row is removed.
    for (int r = 0; r < rowCount && r < state.GetShopMakeCount(); ++r) {
        const int64_t price = ReadLeadingNumber(TextOf(priceEdits[r]));
        state.SetShopMakePriceAt(r, static_cast<int32_t>(std::clamp<int64_t>(price, 0, INT32_MAX)));
        if (kind == 1)
            state.SetShopMakeCountAt(r, static_cast<int32_t>(ReadLeadingNumber(TextOf(countEdits[r]))));
    }
    if (placeRequired) {
        // Nothing is sent yet: the windows are hidden while the cell is chosen, and
        // SendOpenRequest later reads the title and limit from the fields again.
        SetPlaceMode(true);
    } else if (kind == 0) {
        // The title travels as a pointer into the local string, which is valid only until this
        // method returns.
        tal::ui::npc::GameModeMsg4(kModeVendingOpen, reinterpret_cast<intptr_t>(title.c_str()), 1);
    } else {
        tal::ui::npc::GameModeMsg4(kModeBuyingOpen, reinterpret_cast<intptr_t>(title.c_str()), 1,
                              static_cast<intptr_t>(florinLimit));
    }
    RecordTextEvent(kOkId, title);
    CMCStoreInfoBackup::GetInstance().title = title;
}

// Has three outcomes. While a cell is being chosen, cancel only brings the set-up back. Before
// that, a shop that needs a place sends its cancel message and leaves the window standing. An
// ordinary shop sends the open message with 0 where OnOk passes 1, then closes the window.
void UIMerchantShopMakeWnd::OnCancel() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    RecordWindowEvent(kCancelId, 0, 0, 0);
    if (placeRequired) {
        if (placeActive) SetPlaceMode(false);
        else tal::ui::GameModeMsg(kind == 1 ? kModePlacedBuyingCancel : kModePlacedVendingCancel);
        return;
    }
    const std::string title = TextOf(titleEdit);
    if (kind == 0) tal::ui::npc::GameModeMsg4(kModeVendingOpen, reinterpret_cast<intptr_t>(title.c_str()), 0);
    else tal::ui::npc::GameModeMsg4(kModeBuyingOpen, 0, 0, 0);
    windows.DeleteWindow(WindowIdOfKind());
}

void UIMerchantShopMakeWnd::SetPlaceMode(bool on) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* stock = windows.GetWindow(StockWindowOfKind());
    // The set-up and its stock are hidden and shown together; without the stock window nothing
    // changes, placeActive included.
    if (!stock) return;
    placeActive = on ? 1 : 0;
    SetShow(on ? 0 : 1);
    stock->SetShow(on ? 0 : 1);
    if (on) {
        ChatLine(MsgStr(2930), kYellow);
    } else {
        // Leaving the choice forgets the cell, so an earlier one cannot slip into a later request.
        placeX = -1;
        placeY = -1;
    }
}

void UIMerchantShopMakeWnd::SetPlaceCell(int cellX, int cellY) {
    placeX = static_cast<int16_t>(cellX);
    placeY = static_cast<int16_t>(cellY);
}

// Sends the request OnOk held back, with the cell from SetPlaceCell. The buying message carries
// the limit ahead of the cell and the vending message has no limit. The title pointer is valid
// only during the call.
void UIMerchantShopMakeWnd::SendOpenRequest() {
    const std::string title = TextOf(titleEdit);
    const intptr_t text = reinterpret_cast<intptr_t>(title.c_str());
    if (kind == 1)
        tal::ui::npc::GameModeMsg4(kModePlacedBuyingOpen, text, static_cast<intptr_t>(ReadLeadingNumber(TextOf(florinLimitEdit))),
                              placeX, placeY);
    else
        tal::ui::npc::GameModeMsg4(kModePlacedVendingOpen, text, placeX, placeY);
}

void UIMerchantShopMakeWnd::EnablePlaceMode(int count, const uint16_t* positions) {
    CGameState& state = GetGameState();
    placeRequired = 1;
    if (kind == 0) {
        // The vending stock is replaced by the inventory items at the given positions, and those
        // with index 0 are skipped. Null positions leave the stock empty. A buying store keeps the
        // stock it has.
        state.ClearMirrorList();
        for (int i = 0; i < count && positions; ++i) {
            ItemInfo item;
            state.GetInventoryItemByIndex(item, positions[i]);
            if (item.index != 0) state.AddMirrorItem(item, 0, 0);
        }
    }
    // The stock window shows a copy of the mirror list, so it has to be told to read it again.
    if (UIWindow* stock = UIWindowMgr::GetInstance().GetWindow(StockWindowOfKind()))
        stock->SendMsg(this, kMsgRebuild);
}

void UIMerchantShopMakeWnd::AddBackupButton() {
    // A second call keeps the existing button instead of adding another child.
    if (backupButton) return;
    backupButton = new UIBasicButton;
    backupButton->SetCaption(60, MsgStr(3637).c_str());
    backupButton->SetToolTip(MsgStr(3638).c_str());
    backupButton->Move(width - 156, height - 24);
    backupButton->windowId = kBackupId;
    AddChild(backupButton);
}

void UIMerchantShopMakeWnd::ApplyStoreBackup() {
    tal::storebackup::ApplyStoreBackup(*this, CMCStoreInfoBackup::GetInstance(), GetGameState());
}

void UIMerchantShopMakeWnd::SetTitleText(const std::string& title) {
    if (titleEdit) titleEdit->SetText(title.c_str());
}

// Vending fields are closed again because a field is open only for a row in use; buying fields
// stay open and just return to "0".
void UIMerchantShopMakeWnd::ClearPriceFields() {
    for (int r = 0; r < rowCount; ++r) {
        if (kind == 0) {
            DisablePriceEdit(r);
        } else {
            priceEdits[r]->SetText("0");
            priceEdits[r]->SetBackColor(232, 232, 232);
        }
    }
}

void UIMerchantShopMakeWnd::SetPriceText(int field, const std::string& text) {
    if (field < 0 || field >= rowCount) return;
    UIEditCtrl* edit = priceEdits[field];
    edit->disabled = 0;
    edit->SetBackColor(232, 232, 232);
    const std::optional<int64_t> price = ReadDigits(text);
    // A readable vending price goes through FormatPriceEdit, which also updates the length
    // CheckTypedPrice compares with. Other text is put in as it stands and is judged when the row
    // is committed or OnOk runs.
    if (kind == 0 && price) FormatPriceEdit(edit, *price);
    else edit->SetText(text.c_str());
}

void UIMerchantShopMakeWnd::SetAmountText(int field, const std::string& text) {
    if (kind == 1 && field >= 0 && field < rowCount) countEdits[field]->SetText(text.c_str());
}

// Undoes the disabling in the kBackupId case, so another load can be started.
void UIMerchantShopMakeWnd::EnableLoadControl() {
    if (!backupButton) return;
    backupButton->disabled = false;
    backupButton->SetState(0);
    backupButton->Invalidate();
}

void UIMerchantShopMakeWnd::EnablePriceEdit(int row, bool select) {
    UIEditCtrl* edit = priceEdits[row];
    edit->disabled = 0;
    edit->SetBackColor(232, 232, 232);
    edit->SetText("0");
    if (select) {
        UIWindowMgr::GetInstance().SetFocus(edit);
        edit->SelectAll();
    }
}

// The disabled flag also marks a vending row as unused: TakeDrop opens a field only while it is
// disabled, and RebuildList stops moving prices at the first disabled one.
void UIMerchantShopMakeWnd::DisablePriceEdit(int row) {
    UIEditCtrl* edit = priceEdits[row];
    edit->SetText("0");
    edit->disabled = 1;
    edit->SetBackColor(182, 182, 182);
}

void UIMerchantShopMakeWnd::FocusEmptyField(UIEditCtrl* edit) {
    if (!edit->GetText().empty()) return;
    edit->SetText("0");
    UIWindowMgr::GetInstance().SetFocus(edit);
    edit->SelectAll();
}

void UIMerchantShopMakeWnd::DragAndDrop(int, int, void* record) {
    auto* drag = static_cast<UIDragRecord*>(record);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!drag || windows.GetWindow(kExchangeWindow)) {
        tal::ui::GameModeMsg(kModeEndDrag);
        return;
    }
    if (kind == 0 && drag->sourceKind == kVendingStockDrag) {
        // A vending stack of more than one asks how many to sell. A buying row takes the item at
        // once, since its wanted count is typed in the row.
        if (drag->count != 1) tal::ui::AskItemCount(this, kCountToShopMake);
        else SendMsg(this, kMsgDrop);
    } else if (kind == 1 && drag->sourceKind == kBuyingStockDrag) {
        SendMsg(this, kMsgDrop);
    } else {
        tal::ui::GameModeMsg(kModeEndDrag);
    }
}

void UIMerchantShopMakeWnd::TakeDrop() {
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    CGameState& state = GetGameState();
    if (drag && kind == 0 && drag->sourceKind == kVendingStockDrag) {
        ItemInfo item;
        state.GetMirrorItemByIndex(item, drag->itemIndex);
        const int64_t already = state.GetShopMakeCountByIndex(drag->itemIndex);
        int64_t count = drag->count;
        // The listed and the dropped pieces together may not pass the stack cap. With a cap of
        // 100, 80 listed and 50 dropped, 20 are taken; with 100 already listed the count becomes 0
        // and nothing moves.
        if (already + count > kStackCap) {
            count = kStackCap - already;
            ChatLine(FormatMessageText(MsgStr(1705), {static_cast<int>(kStackCap)}), kRed);
        }
        const bool full = state.GetShopMakeCount() >= rowCount;
        // A full shop still accepts more of an item it already lists, because that needs no new
        // row.
        const bool take = count > 0 && item.index != 0 &&
                          (!full || state.GetShopMakeCountByIndex(drag->itemIndex) > 0);
        if (take) {
            // The reduced count goes into both calls, so the stock loses exactly what the shop is
            // given.
            item.count = static_cast<int32_t>(count);
            state.AddShopMakeItem(item, false, 1);
            state.RemoveVendingItem(item, 0, 1);
            const int row = std::min(state.GetShopMakeCount() - 1, kMaxVendingRows - 1);
            // A new item lands in the last row, whose field is still disabled and is opened here.
            // When pieces join a listed item the last field is already open, so its typed price is
            // kept.
            if (row >= 0 && row < rowCount && priceEdits[row]->disabled) EnablePriceEdit(row, true);
        }
    } else if (drag && kind == 1 && drag->sourceKind == kBuyingStockDrag) {
        if (state.GetShopMakeCount() < rowCount) {
            ItemInfo item;
            state.GetMirrorItemByIndex(item, drag->itemIndex);
            // The item leaves the stock only if the shop list accepted it; a refusal is reported
            // and the stock stays as it is.
            if (item.index != 0 && state.AddShopMakeItem(item, true, 1)) {
                state.RemoveVendingItem(item, 1, 1);
            } else {
                Refuse(1729);
            }
            const int row = std::min(state.GetShopMakeCount() - 1, kMaxBuyingRows - 1);
            if (row >= 0 && row < rowCount) {
                // The price is looked at before the count, and FocusEmptyField does nothing for a
                // field that already has text, so typed values are not disturbed.
                if (priceEdits[row]->GetText().empty()) FocusEmptyField(priceEdits[row]);
                else FocusEmptyField(countEdits[row]);
            }
        }
    }
    tal::ui::GameModeMsg(kModeEndDrag);
}

// removedRow counts from 1, and 0 means that no row was removed, so a rebuild message sent without
// arguments only refreshes the copy and the layout.
void UIMerchantShopMakeWnd::RebuildList(int removedRow) {
    CGameState& state = GetGameState();
    items.clear();
    for (int pos = 0, n = state.GetShopMakeCount(); pos < n; ++pos) {
        ItemInfo item;
        state.GetShopMakeItemAt(item, pos);
        if (item.index != 0) items.push_back(item);
    }
    if (kind == 0 && removedRow > 0 && removedRow <= rowCount) {
        const int emptied = removedRow - 1;
        // A focused row behind the removed one moves up together with its price, so focusedRow
        // goes on naming the same item.
        if (focusedRow >= emptied && focusedRow > 0) --focusedRow;
        int last = emptied;
        // Prices behind the gap move up one row. With 10, 20, 30 and 40 in four open rows and
        // removedRow 2, row 1 takes 30, row 2 takes 40, and row 3 is closed as the last one. The
        // focus then goes to row 2.
        for (int r = emptied; r + 1 < rowCount && !priceEdits[r + 1]->disabled; ++r) {
            const std::string moved = priceEdits[r + 1]->GetText();
            priceEdits[r]->SetText(moved.c_str());
            TextColourOfMoney(priceEdits[r], ReadLeadingNumber(moved));
            last = r + 1;
        }
        DisablePriceEdit(last);
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        if (removedRow == 1) windows.SetFocus(titleEdit);
        else windows.SetFocus(priceEdits[std::max(0, last - 1)]);
        InvalidateTree();
    }
    UpdateLayout();
    Invalidate();
}

void UIMerchantShopMakeWnd::UpdateLayout() {
    // The window is created with room for four rows, so this is the height of everything but the
    // rows.
    const int base = creationHeight - 4 * kRowHeight;
    int screenHeight = UIWindowMgr::GetInstance().GetScreenHeight();
    int fitting = std::min((screenHeight - base) / kRowHeight, rowCount);
    const int listed = static_cast<int>(items.size());
    if (listed >= 4) {
        // Shows as many rows as are listed and fit on the screen, but at least four. With 10 items
        // and room for 7, rows is 7 and firstRow may run from 0 to 3; with 5 items the window has
        // 5 rows and does not scroll.
        const int rows = std::min(std::max(fitting, 4), std::max(listed, 4));
        if (listed > fitting) {
            scrollable = 1;
            firstRow = std::clamp(firstRow, 0, std::max(0, listed - rows));
            scrollBar->SetRange(listed - rows, rows, listed);
            scrollBar->SetPos(firstRow);
        } else {
            scrollable = 0;
            firstRow = 0;
        }
        // The resize comes first, because the moves below place the controls from the new height.
        Resize(width, base + rows * kRowHeight);
        if (priceCheck) priceCheck->Move(12, height - 20);
        okButton->Move(okButton->x, height - 24);
        cancelButton->Move(cancelButton->x, height - 24);
        if (backupButton) backupButton->Move(backupButton->x, height - 24);
        if (florinLimitEdit) florinLimitEdit->Move(florinLimitEdit->x, height - 46);
        scrollBar->Create(width - 15, 17, 1, height - 58);
    }
    shownRows = std::max(4, (height - base) / kRowHeight);
    visibleRows = shownRows;
    // The edits follow their rows; rows off the page hide theirs.
    for (int r = 0; r < rowCount; ++r) {
        const int shownAt = r - firstRow;
        const bool onPage = shownAt >= 0 && shownAt < shownRows;
        priceEdits[r]->SetShow(onPage ? 1 : 0);
        priceEdits[r]->Move(width - 119, 54 + kRowHeight * shownAt);
        // The count fields exist only for a buying store and only up to its row maximum, so the
        // index is tested before the array is read.
        if (r < kMaxBuyingRows && countEdits[r]) {
            countEdits[r]->SetShow(onPage ? 1 : 0);
            countEdits[r]->Move(width - 221, 54 + kRowHeight * shownAt);
        }
    }
}

// Returns the number of rows really moved. With 10 items, 7 visible and firstRow 2, a step of 3 is
// clamped to row 3 and gives 1; at the end of the list it gives 0 and the layout is left alone.
int UIMerchantShopMakeWnd::Scroll(int by) {
    const int before = firstRow;
    firstRow += by;
    const int listed = static_cast<int>(items.size());
    if (listed <= visibleRows) {
        scrollable = 0;
        firstRow = 0;
    } else {
        firstRow = std::clamp(firstRow, 0, listed - visibleRows);
    }
    if (firstRow != before) {
        scrollBar->SetRange(std::max(0, listed - visibleRows), visibleRows, listed);
        scrollBar->SetPos(firstRow);
        UpdateLayout();
        Invalidate();
    }
    return firstRow - before;
}

void UIMerchantShopMakeWnd::OnWheel(int delta) {
    if (!scrollable) return;
    // Moves three rows, or one fewer than minimumRows when that is below four. A delta of 0 or
    // more scrolls towards the top.
    const int step = minimumRows < 4 ? minimumRows - 1 : 3;
    SendMsg(this, kMsgScrollRows, delta >= 0 ? -step : step);
}

ItemInfo UIMerchantShopMakeWnd::GetItemAt(int px, int py) {
    // Only the icon column answers, px 1 to 34. Elsewhere an empty record comes back, whose index
    // 0 the callers take as no item.
    if (px <= 0 || px >= width - 20 || py <= 26 || py >= visibleRows * kRowHeight + 44 || px > 34) return ItemInfo();
    const int row = (py - 44) / kRowHeight + firstRow;
    int shown = 0;
    for (const ItemInfo& item : items) {
        // Unlisted items are passed over without being counted, just as in OnDraw, so the row that
        // was hit is the row that was drawn.
        if (UIItemBaseWnd::IsUnlisted(item)) continue;
        if (shown++ == row) return item;
    }
    return ItemInfo();
}

void UIMerchantShopMakeWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    if (g_replayPlaying != 0) return;
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragItem(kind == 0 ? kVendingRowDrag : kBuyingRowDrag, item, item.count, 0);
}

void UIMerchantShopMakeWnd::OnRBtnDown(int px, int py) {
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!tal::platform::IsKeyHeld(tal::platform::VK_MENU)) {
        if (UIWindow* info = windows.MakeWindow(kItemInfoWindow))
            info->SendMsg(this, 24, reinterpret_cast<intptr_t>(&item), 0);
        return;
    }
    tal::ui::DragHost* host = tal::ui::GetDragHost();
    if (!host) return;
    // Alt + right click gives the whole row back by playing a drag in code. The drag begins before
    // the message because the stock window takes source, index and count from the drag record.
    if (UIWindow* stock = windows.GetWindow(kVendingStockWindow)) {
        host->BeginDragItem(kVendingRowDrag, item, item.count, 0);
        stock->SendMsg(this, kMsgDrop);
        windows.SetFocus(nullptr);
    } else if (UIWindow* buying = windows.GetWindow(kBuyingStockWindow)) {
        host->BeginDragItem(kBuyingRowDrag, item, item.count, 0);
        buying->SendMsg(this, kMsgDrop);
    }
}

int UIMerchantShopMakeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (msg) {
        case kMsgControl:
            switch (a) {
                case kOkId: OnOk(); return 0;
                case kCancelId: OnCancel(); return 0;
                case kShopInfoId:
                    if (!windows.GetWindow(kShopInfoWindow)) windows.MakeWindow(kShopInfoWindow);
                    return 0;
                case kCheckId: {
                    uint8_t& flag = GetGameState().m_shopFlags.vendingPriceCheck;
                    flag = flag ? 0 : 1;
                    return 0;
                }
                case kBackupId: {
                    // The button is disabled before the load starts, so a second press cannot
                    // start another; EnableLoadControl opens it again.
                    if (backupButton) backupButton->disabled = true;
                    const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
                    CMCStoreInfoBackup::GetInstance().Load(id.accountId, id.characterId, id.worldName, kind);
                    return 0;
                }
                default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
            }
        case kMsgScrollRows: return Scroll(static_cast<int>(a));
        // A page moves one row less than minimumRows, which keeps a row in view as a reference.
        case kMsgBarPageUp: return Scroll(-(minimumRows - 1));
        case kMsgBarPageDown: return Scroll(minimumRows - 1);
        case kMsgRebuild: RebuildList(static_cast<int>(a)); return 0;
        case kMsgLayout: savedInfo = reinterpret_cast<UIWndInfo*>(a); return 0;
        case kMsgDrop: TakeDrop(); return 0;
        case kMsgRestore: {
            const std::span<const uint8_t> payload = tal::ui::StatePayload(a, b);
            tal::ByteReader r(payload.data(), payload.size());
            // The second tag must be the first plus one: 21300 and 21301 for a vending shop, 21350
            // and 21351 for a buying store. The contents are skipped, and a match only opens the
            // stock window and has it rebuild.
            const uint16_t begin = kind == 0 ? kVendingStateTag : kBuyingStateTag;
            const uint16_t first = r.U16();
            const uint32_t firstLength = r.U32();
            r.Skip(firstLength);
            const uint16_t second = r.U16();
            r.Skip(r.U32());
            // Both records whole, or the block is not this window's.
            if (r.Ok() && first == begin && second == begin + 1)
                if (UIWindow* stock = windows.MakeWindow(StockWindowOfKind())) stock->SendMsg(this, kMsgRebuild);
            return 0;
        }
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

std::vector<uint8_t> UIMerchantShopMakeWnd::GetStateData() {
    return tal::ui::WindowStateWriter(kind == 0 ? kVendingStateTag : kBuyingStateTag).Finish();
}

void UIMerchantShopMakeWnd::OnDraw() {
    DrawTitleBar(false, "");
    FillBox(0, 17, width, height - 38, GetColorChipGdi(2, 2));
    DrawButtonBar(2, width, kind == 1 ? 2 : 1);
    CGameState& state = GetGameState();
    for (int r = 0; r < shownRows; ++r) {
        const int rowY = 72 + kRowHeight * r;
        const int row = firstRow + r;
        DrawItemWinMid(3, rowY - 18);
        // The window shows at least four rows even when the shop has fewer slots, so a row past
        // rowCount counts as price 0 instead of reading beyond the fields in use.
        const int64_t price = row < rowCount ? ReadLeadingNumber(TextOf(priceEdits[row])) : 0;
        if (kind == 0) {
            TextOut(width - 165, rowY - 15, MsgStr(369).c_str(), 0, 0, 12, 0x000000, false, false);
        } else {
            TextOut(width - 155, rowY - 15, MsgStr(1721).c_str(), 0, 0, 12, 0x000000, false, false);
            TextOut(width - 176, rowY - 15, MsgStr(588).c_str(), 0, 0, 12, 0x000000, false, false);
        }
        if (price > 0 && row < static_cast<int>(items.size())) {
            // Shows what the price comes to with the tax. If the tax on 1000 were 50, a vending
            // row would show the 950 left to the seller and a buying row the 1050 the buyer pays.
            const int64_t shownPrice = kind == 0 ? price - VendingTax(price) : price + VendingTax(price);
            const std::string text = MsgStr(3222) + WithSeparators(shownPrice);
            uint32_t main = 0, second = 0;
            GetMoneyColor(shownPrice, main, second);
            if (second != 0xFFFFFFFF) DrawTextBold(width - 119, rowY + 2, text.c_str(), main, second, 0, 0, 12);
            else TextOut(width - 119, rowY + 2, text.c_str(), 0, 0, 12, main, false, false);
        }
    }
    // The white copy goes first, one pixel right and down, so the black caption drawn over it gets
    // a light edge.
    TextOut(17, 4, caption.c_str(), 0, 0, 12, 0xFFFFFF, false, false);
    TextOut(16, 3, caption.c_str(), 0, 0, 12, 0x000000, false, false);
    TextOut(2, 25, MsgStr(282).c_str(), 0, 0, 12, 0x000000, false, false);
    if (kind == 1) {
        TextOut(10, height - 44, MsgStr(1723).c_str(), 0, 0, 12, 0x000000, false, false);
        TextOut(168, height - 44, "Florin", 0, 0, 12, 0x000000, false, false);
        const std::string florin = MsgStr(1722) + " " + WithSeparators(state.m_identity.money) + " Florin";
        DrawTextRight(155, height - 58, florin.c_str(), 0, 0, 12, 0x000000, false);
        char weight[64];
        const int32_t curWeight = state.m_identity.statusParams[24], maxWeight = state.m_identity.statusParams[25];
        if (placeRequired) std::snprintf(weight, sizeof weight, "Max Weight : %3d", maxWeight);
        else std::snprintf(weight, sizeof weight, "Weight : %3d / %3d", curWeight, maxWeight);
        // The product is taken in 64 bits so that it cannot overflow, and a maximum below 2 is
        // replaced by 1 so that 0 is not divided by. The result is rounded down: 1000 of 2000
        // gives 50 and red, 999 gives 49 and black.
        const bool heavy = static_cast<int64_t>(curWeight) * 100 / (maxWeight < 2 ? 1 : maxWeight) >= 50;
        DrawTextRight(width - 20, height - 58, weight, 0, 0, 12, heavy ? kRed : 0x000000, false);
        TextOut(5, height - 72, MsgStr(3224).c_str(), 0, 0, 12, kRed, false, false);
    } else {
        TextOut(5, height - 43, MsgStr(3223).c_str(), 0, 0, 12, kRed, false, false);
    }
    int shown = 0;
    for (const ItemInfo& item : items) {
        if (UIItemBaseWnd::IsUnlisted(item)) continue;
        // The position among the listed items minus firstRow gives the row on the page: with
        // firstRow 3, the fifth listed item is drawn in row 1, and the first three come out
        // negative and are skipped.
        const int r = shown++ - firstRow;
        if (r < 0 || r >= shownRows) continue;
        DrawItemIconWithCount(7, 48 + kRowHeight * r, item, false, false);
        DrawItemNameFitted(46, 57 + kRowHeight * r, item, 100, 0x000000, 0, 12, 0);
    }
}
