// The exchange window's steps: drops, the money field, ok, exchange, cancel,
// and the lock messages the server's answers bring.
#include "ui/windows/common/UIExchangeWnd.h"

#include "foundation/MessageFormat.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Numbers 18 to 68 in this group go to the game mode through GameModeMsg; the later ones are a
// purpose for the count question, a window id, message texts and positions.
constexpr int kExchangeEndDrag = 18;
constexpr int kExchangeAddItem = 51;
constexpr int kExchangeLock = 52;
constexpr int kExchangeCancel = 53;
constexpr int kExchangeCommit = 54;
constexpr int kExchangeScreenshot = 68;
constexpr int kExchangeAskCountPurpose = 5;
constexpr int kExchangeChatWindow = 1;
// Has the same value as kExchangeCommit but goes to the chat window's SendMsg, not to the game
// mode, so the two must stay separate names.
constexpr int kExchangeChatUnlock = 54;
constexpr int kExchangeBadMoneyMsg = 602;
constexpr int kExchangeAskBillionMsg = 2467;
constexpr int kExchangeCaptionMsg = 1832;
constexpr int kExchangeYes = 172;
constexpr int kExchangeMoneyX = 145;
constexpr int kExchangeMoneyY = 330;
constexpr int kExchangeLockedMoneyX = 129;
constexpr int kExchangeLockedMoneyY = 500;
constexpr int64_t kExchangeI32Top = std::numeric_limits<int32_t>::max();

std::string ExchangeThousands(int64_t value) {
    char buffer[32];
    return FormatThousands64(value, buffer, sizeof buffer);
}

}  // namespace

// Starts each exchange with all five step flags cleared; screenshotOn is left as it was, so the
// tick survives into the new window controls. The exchange button is created kHiddenDrop lower
// than its place: with a height of 377, bottom is 354 and the button waits at 474, below the
// window's edge, until PlaceButtons raises it.
void UIExchangeWnd::OnCreate(int, int) {
    ownSideLocked = partnerLocked = okPressed = exchangePressed = cancelPressed = 0;
    const int bottom = height - 23;
    okButton = AddBitmapButton(*this, kOkId, 3, bottom, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    exchangeButton = AddBitmapButton(*this, kExchangeId, 260, bottom + kHiddenDrop,
                                     StemPictures(TAL_UI_FOLDER "btn_exchange"), kPressableSize);
    cancelButton =
        AddBitmapButton(*this, kCancelId, 510, bottom, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);

    moneyEdit = new UIEditCtrl;
    moneyEdit->Create(88, 16);
    moneyEdit->Move(kExchangeMoneyX, kExchangeMoneyY);
    moneyEdit->maxLength = kMoneyChars;
    moneyEdit->SetBackColor(232, 232, 232);
    moneyEdit->SetText("0");
    AddChild(moneyEdit);
    UIWindowMgr::GetInstance().SetFocus(moneyEdit);
    // The starting 0 is selected so that the first typed digit replaces it instead of being added
    // after it.
    moneyEdit->SelectAll();

    screenshotBox = new UICheckBox;
    screenshotBox->Create(48, 12);
    screenshotBox->SetBitmaps(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp");
    screenshotBox->Move(105, height - 19);
    screenshotBox->windowId = kScreenshotId;
    screenshotBox->state = screenshotOn;
    AddChild(screenshotBox);

    RebuildPanes();
}

int UIExchangeWnd::Ask(const std::string& text, int kind) {
    return UIWindowMgr::GetInstance().MessageBox(text, kind, 0, 0, 0, kMessageBoxCaption);
}

// Leaves amount untouched when it returns false, so callers must check the result first. Commas
// are dropped before the conversion: "1,234" gives 1234, and "3,000,000,000" gives 2147483647.
bool UIExchangeWnd::ParseMoneyText(const std::string& text, int64_t& amount) {
    std::string checked = text + " ";
    if (!CGameState::IsDigitText(checked)) return false;
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    // Digits past what 64 bits hold only make the number larger: the cap
    // below is all that matters of them.
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (value <= 0)
        amount = 0;
    else
        amount = std::min<int64_t>(value, kExchangeI32Top);
    return true;
}

// Negative florin counts as none. With 500 offered, 1000 florin and an amount of 2000 the result
// is 1500. The sum is made in 64 bits because 2000000000 plus 1000000000 would overflow 32 bits
// before the clamp could act.
int64_t UIExchangeWnd::MoneyToOffer(int64_t offered, int64_t florin, int64_t amount) {
    const int64_t total = offered + std::min(std::max<int64_t>(florin, 0), amount);
    return std::clamp<int64_t>(total, 0, kExchangeI32Top);
}

void UIExchangeWnd::DragAndDrop(int px, int py, void* dragRecord) {
    // A null record means there is nothing to drop, but the mode must still be told that the drag
    // is over.
    if (!dragRecord) {
        tal::ui::GameModeMsg(kExchangeEndDrag);
        return;
    }
    Drop(px, py, *static_cast<const UIDragRecord*>(dragRecord));
}

// A locked side takes nothing more, and only inventory items can be offered; in both cases the
// drag is just ended. An amountFlag of 1 adds the item at once through kAddDraggedItem, which
// reads the mode's own drag record rather than this one. Otherwise a count is asked for first.
int UIExchangeWnd::Drop(int, int, const UIDragRecord& drag) {
    if (ownSideLocked || drag.sourceKind != UIDragRecord::kInventory) return tal::ui::GameModeMsg(kExchangeEndDrag);
    if (drag.amountFlag == 1) return SendMsg(this, kAddDraggedItem);
    return tal::ui::AskItemCount(this, kExchangeAskCountPurpose);
}

int UIExchangeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    // Message 6 is a control's report: a holds the control id and, for the check box, b its new
    // state.
    case 6:
        if (a == kOkId) PressOk();
        else if (a == kExchangeId) PressExchange();
        else if (a == kCancelId) PressCancel();
        else if (a == kScreenshotId) screenshotOn = b != 0 ? 1 : 0;
        return 0;
    case 7:
        return 0;
    case kRebuildPanes:
        RebuildPanes();
        return 0;
    case kAddDraggedItem: {
        // An ended drag (item index 0) would read as a money offer.
        const UIDragRecord* drag = tal::ui::GameModeDragRecord();
        if (drag && drag->IsActive() && drag->itemIndex != 0 && drag->count > 0)
            tal::ui::GameModeMsg(kExchangeAddItem, drag->itemIndex, drag->count);
        // Sent last because the drag record above belongs to the mode, and sent even when nothing
        // was added, so that no drag is left hanging.
        tal::ui::GameModeMsg(kExchangeEndDrag);
        return 0;
    }
    // Here a is a C string pointer or null, b the partner's number and c the level. The name is
    // copied, so the sender's buffer need only last for the call.
    case kSetPartner:
        partnerName = a ? reinterpret_cast<const char*>(a) : "";
        partnerNumber = static_cast<uint32_t>(b);
        partnerLevel = static_cast<uint16_t>(c);
        Invalidate();
        return 0;
    case kOwnLocked:
        ownSideLocked = 1;
        LockMoneyField();
        PlaceButtons();
        return 0;
    // LockMoneyField does nothing here unless my own side is locked too; the call that matters is
    // PlaceButtons, which shows the exchange button once both flags are set.
    case kPartnerLocked:
        partnerLocked = 1;
        LockMoneyField();
        PlaceButtons();
        return 0;
    case kRestoreState:
        RestoreState(a, b);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// Sends the money offer first and the lock second, since an offer has to be in place before it is
// locked. Text that does not parse returns before okPressed is set, so the player can correct it
// and press again.
void UIExchangeWnd::PressOk() {
    if (okPressed) return;
    if (moneyEdit) {
        int64_t amount = 0;
        if (!ParseMoneyText(moneyEdit->GetText(), amount)) {
            Ask(MsgStr(kExchangeBadMoneyMsg), 0);
            return;
        }
        const CGameState& state = GetGameState();
        // The amount is added to what is already offered, so the message carries the new total,
        // not the difference.
        const int64_t offer = MoneyToOffer(state.m_exchangeMoney.own, state.m_identity.money, amount);
        // Item index 0 marks the offer as money; kAddDraggedItem refuses that index for the same
        // reason.
        tal::ui::GameModeMsg(kExchangeAddItem, 0, static_cast<intptr_t>(offer));
        // Returns at once while ownSideLocked is still 0; in that case the field goes away later,
        // when kOwnLocked arrives.
        LockMoneyField();
    }
    tal::ui::GameModeMsg(kExchangeLock);
    okPressed = 1;
}

// Works once per window: exchangePressed blocks a second commit and also makes PlaceButtons drop
// the button out of sight. A wanted screenshot is asked for before the commit, while the offers
// are still shown.
void UIExchangeWnd::PressExchange() {
    if (exchangePressed) return;
    if (screenshotOn) {
        const std::string caption = tal::FormatMessageText(MsgStr(kExchangeCaptionMsg), {partnerName});
        // The pointer is good only until this block ends, because caption is a local string.
        tal::ui::GameModeMsg(kExchangeScreenshot, reinterpret_cast<intptr_t>(caption.c_str()));
    }
    tal::ui::GameModeMsg(kExchangeCommit);
    exchangePressed = 1;
    PlaceButtons();
}

// Only asks the mode to cancel; the window does not close itself here.
void UIExchangeWnd::PressCancel() {
    if (cancelPressed) return;
    tal::ui::GameModeMsg(kExchangeCancel);
    cancelPressed = 1;
}

// Retires the money field once my side is locked. Focus is released first, then the field is moved
// to y 500, below a window 377 high. Clearing the pointer makes later calls harmless repeats and
// stops OnProcess from watching the text, while the control itself stays a child.
void UIExchangeWnd::LockMoneyField() {
    if (!ownSideLocked || !moneyEdit) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetFocus(nullptr);
    moneyEdit->Move(kExchangeLockedMoneyX, kExchangeLockedMoneyY);
    moneyEdit = nullptr;
    if (UIWindow* chat = windows.GetWindow(kExchangeChatWindow)) chat->SendMsg(this, kExchangeChatUnlock);
    Invalidate();
}

// Derives button positions from the flags alone, so it can be called at any time. ownSideLocked is
// used as a factor and must be exactly 0 or 1: the ok button sits at 354 when open and at 474 when
// locked. A lowered button uncovers the disabled picture that OnDraw paints in its place.
void UIExchangeWnd::PlaceButtons() {
    const int bottom = height - 23;
    if (okButton) okButton->Move(3, bottom + kHiddenDrop * ownSideLocked);
    const bool showExchange = ownSideLocked && partnerLocked && !exchangePressed;
    if (exchangeButton) exchangeButton->Move(260, showExchange ? bottom : bottom + kHiddenDrop);
    if (cancelButton) cancelButton->Move(510, bottom);
    Invalidate();
}

// Copies the ten slots of both sides from the game state. Empty slots are skipped and the rest
// close up, so an index into a pane is not a slot number. Pointers obtained from EntryAt are void
// after this.
void UIExchangeWnd::RebuildPanes() {
    myItems.clear();
    partnerItems.clear();
    const CGameState& state = GetGameState();
    for (int i = 0; i < 10; ++i) {
        ItemInfo item;
        state.GetExchangeItem(item, i);
        if (item.count != 0) myItems.push_back(item);
        state.GetPartnerExchangeItem(item, i);
        if (item.count != 0) partnerItems.push_back(item);
    }
    Invalidate();
}

void UIExchangeWnd::OnProcess() {
    if (moneyEdit) WatchMoneyField();
}

// Tidies the money text while the player types, reacting only when its length has changed since
// the last pass. Accepted input is rewritten with separators: "1234" becomes "1,234", which is
// also kept in lastMoneyText as the text to fall back on.
void UIExchangeWnd::WatchMoneyField() {
    std::string text = moneyEdit->GetText();
    const int length = static_cast<int>(text.size());
    if (length == moneyTextLength) return;
    moneyTextLength = length;
    // An emptied field is left alone so that a new number can be typed from scratch.
    if (text.empty()) return;
    int64_t value = 0;
    std::string checked = text + " ";
    if (!CGameState::IsDigitText(checked)) {
        Ask(MsgStr(kExchangeBadMoneyMsg), 0);
        // Messages can be handled while the question is open, and a kOwnLocked among them clears
        // moneyEdit, so the pointer must be checked again.
        if (!moneyEdit) return;
        moneyEdit->SetText(lastMoneyText.c_str());
        UIWindowMgr::GetInstance().SetFocus(moneyEdit);
    } else {
        std::string digits;
        for (char ch : text)
            if (ch != ',') digits += ch;
        const long long raw = std::strtoll(digits.c_str(), nullptr, 10);
        value = raw > 0 ? raw : 0;
        if (value == 0) {
            moneyEdit->SetText("0");
        } else if (value > kMoneyAskAbove) {
            // 2,000,000,000 fits the 13 characters, so the length limit alone does not stop it.
            // Yes sets exactly 1,000,000,000; another answer puts the last accepted text back.
            const int answer = Ask(MsgStr(kExchangeAskBillionMsg), 2);
            if (!moneyEdit) return;
            if (answer == kExchangeYes) {
                lastMoneyText = ExchangeThousands(kMoneyAskAbove);
                value = kMoneyAskAbove;
            }
            moneyEdit->SetText(lastMoneyText.c_str());
        } else {
            lastMoneyText = ExchangeThousands(value);
            moneyEdit->SetText(lastMoneyText.c_str());
        }
    }
    uint32_t main = 0, second = 0;
    GetMoneyColor(value, main, second);
    moneyEdit->SetTextColor(main & 0xFF, (main >> 8) & 0xFF, (main >> 16) & 0xFF, static_cast<int32_t>(second));
    // Read back after the rewrite; otherwise the added commas would count as a new edit on the
    // next pass.
    moneyTextLength = moneyEdit->GetTextLength();
    moneyEdit->MoveCaretToEnd();
}
