/*
 * Keeps and shows a list of finished shop trades, one per row, for either the vending shop or the
 * buying store. Each trade arrives as a message and is stored by Append in two lists, items and
 * records, where the same index means the same trade. Names of the other characters may come late:
 * OnProcess goes on asking through LookUpName while a record still shows the placeholder. OnDraw
 * walks both lists in step, so neither may be changed without the other.
 */
#include "ui/windows/items/vending/UIMerchantItemLogWnd.h"

#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/MessageFormat.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "resource/CTime32.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"

#include <algorithm>
#include <cstdio>

namespace tv = tal::vending;

namespace {

constexpr int kLogSaleTitleMsg = 2559;
constexpr int kLogBuyTitleMsg = 2560;
constexpr int kLogOptionsMsg = 2551;
constexpr int kLogPlainMsg = 183;
// This value is both the kind given to the grip and the one a resize message must carry to be
// obeyed.
constexpr int kLogResizeHeight = 3;
// The tallest window is 312, not 336: (336 - 120) / 32 gives 6 whole steps.
constexpr int kLogMostHeight = 336;

}  // namespace

UIMerchantItemLogWnd::~UIMerchantItemLogWnd() {
    items.clear();
    records.clear();
}

void UIMerchantItemLogWnd::OnCreate(int w, int h) {
    auto* title = new UIStaticText;
    title->Create(160, 15);
    title->Move(16, 2);
    title->SetFont(0, 12, 1, 0);
    title->SetText(MsgStr(logKind == 1 ? kLogBuyTitleMsg : kLogSaleTitleMsg), 0);
    AddChild(title);
    tv::MakeGripAndBar(*this, kLogResizeHeight);
    closeButton = AddBitmapButton(*this, tv::kCloseControl, w - 61, h - 24, StemPictures(TAL_UI_FOLDER "btn_close"),
                                  kPressableSize);
    columnCount = 1;
    rowCount = (h - kChromeHeight) / kCell;
}

// Returns the placeholder without asking again while a request for the id is younger than
// kNameRetryMs. An id asked for at 5000 gets the placeholder at 14999 and is asked for again at
// 15000. The time is kept per id, so several trades with one character share a request.
std::string UIMerchantItemLogWnd::LookUpName(int32_t characterId, uint32_t now) {
    // The trades the server names no one in keep the placeholder.
    if (characterId == 0) return MsgStr(tv::kPlaceholderNameMsg);
    CPlayerNameDictionary& names = CPlayerNameDictionary::GetInstance();
    const uint32_t id = static_cast<uint32_t>(characterId);
    if (!names.HasName(id)) {
        // One request in flight per id: the store is asked again only after
        // its own answer time has passed.
        auto asked = askedAt_.find(characterId);
        // The unsigned difference stays right when the millisecond counter wraps past its 32-bit
        // end.
        if (asked != askedAt_.end() && now - asked->second < kNameRetryMs) return MsgStr(tv::kPlaceholderNameMsg);
        askedAt_[characterId] = now;
    }
    return GetPlayerName(id);
}

void UIMerchantItemLogWnd::Append(const ItemInfo& item, int32_t characterId, uint32_t time) {
    items.push_back(item);
    lcData record;
    record.otherName = LookUpName(characterId, tv::NowMs());
    record.itemName = item.GetDisplayName();
    record.time = time;
    record.characterId = characterId;
    records.push_back(record);
    Invalidate();
    UpdateScrollBar();
}

void UIMerchantItemLogWnd::OnProcess() {
    const std::string placeholder = MsgStr(tv::kPlaceholderNameMsg);
    const uint32_t now = tv::NowMs();
    bool lookedUp = false;
    for (lcData& record : records) {
        // A name counts as pending while its text equals the placeholder, so otherName has to hold
        // exactly what LookUpName returned. Trades with id 0 keep the placeholder for good and are
        // passed over.
        if (record.otherName != placeholder || record.characterId == 0) continue;
        record.otherName = LookUpName(record.characterId, now);
        lookedUp = true;
    }
    if (lookedUp) Invalidate();
}

std::string UIMerchantItemLogWnd::FormatTime(uint32_t time) {
    const CTime32 t(static_cast<int32_t>(time));
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d - %02d:%02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
                  t.GetSecond());
    return text;
}

void UIMerchantItemLogWnd::OnDraw() {
    tv::DrawListFrame(*this);
    if (height <= kGridTop) return;
    auto item = items.begin();
    auto record = records.begin();
    int skipped = 0;
    // The list has one column, so firstRow is also the number of trades to step over.
    for (; item != items.end() && record != records.end() && skipped < firstRow; ++item, ++record, ++skipped) {}
    int row = 0;
    for (; item != items.end() && record != records.end() && row < rowCount; ++item, ++record) {
        // An unlisted item takes no row; row moves on only after something was drawn.
        if (IsUnlisted(*item)) continue;
        const int top = kGridTop + kCell * row;
        DrawItemIconWithCount(kGridLeft + 4, top + 4, *item, false, false);
        std::string name = record->otherName;
        // Only the copy is cut. The record keeps the full name, which OnProcess compares with the
        // placeholder.
        tal::CutText(name, kNameBytes);
        TextOut(width - 370, top + 12, name.c_str(), 0, 0, 12, 0x000000, false, 0);
        char price[16];
        // The amount is padded to ten characters on the left, so 1,234 gets five more spaces in
        // front.
        const std::string money = tal::FormatMessageText(" %10s Florin", {std::string(FormatThousands(item->price, price))});
        TextOut(width - 220, top + 12, money.c_str(), 0, 0, 12, 0x000000, false, 0);
        TextOut(width - 110, top + 12, FormatTime(record->time).c_str(), 0, 0, 12, 0x000000, false, 0);
        ++row;
    }
}

void UIMerchantItemLogWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0) return;
    const std::string name = item.GetDisplayName();
    const std::string text = item.identified && item.optionCount > 0
                                 ? tal::FormatMessageText(MsgStr(kLogOptionsMsg), {name, static_cast<int>(item.optionCount), item.count})
                                 : tal::FormatMessageText(MsgStr(kLogPlainMsg), {name, item.count});
    tv::ShowItemBalloon(*this, px, py, text, item);
}

void UIMerchantItemLogWnd::OnRBtnDown(int px, int py) { tv::ShowDescription(GetItemAt(px, py)); }

int UIMerchantItemLogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case tv::kMsgControl:
        // The window asks for its own deletion here, and its trades go with it, so nothing of it
        // is used afterwards.
        if (a == tv::kCloseControl) tv::CloseWindow(logKind == 1 ? tv::kBuyingLogWnd : tv::kVendingLogWnd);
        return 0;
    // Here this message adds a single trade, while the own shop's window refills its whole list on
    // it: a is the item, b the character id and c the time. A null item is ignored.
    case tv::kMsgRebuild:
        if (const auto* item = reinterpret_cast<const ItemInfo*>(a))
            Append(*item, static_cast<int32_t>(b), static_cast<uint32_t>(c));
        return 0;
    case tv::kMsgResize: {
        // Only the height can change, so a request of another kind is dropped and the width in b
        // is not read.
        if (a != kLogResizeHeight) return 0;
        const int h = tv::SnapHeight(static_cast<int>(c), kLogMostHeight);
        if (h != height) {
            Resize(width, h);
            columnCount = 1;
            rowCount = (h - kChromeHeight) / kCell;
            tv::PlaceGripAndBar(*this);
            UpdateScrollBar();
        }
        if (closeButton) closeButton->Move(width - 61, height - 24);
        UIWindowMgr::GetInstance().UpdateSnapRect(this);
        return 0;
    }
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
