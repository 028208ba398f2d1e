// What a shop announced when it opened, printed into the chat from the
// set-up window's rows as they stand.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"
#include "ui/windows/items/vending/VendingPrices.h"

#include <algorithm>

using tal::FormatMessageText;

namespace {

// Colours are packed with red in the low byte, so the 0x96 at the top of 0x96FFFF is the blue
// part, 150.
constexpr uint32_t kHeadColour = 0x96FFFF;    // RGB(255, 255, 150)
constexpr uint32_t kItemColour = 0x5AFFFF;    // RGB(255, 255, 90)
constexpr uint32_t kFlorinColour = 0x78FFFF;  // RGB(255, 255, 120)

void SummaryLine(const std::string& text, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0, 0); }

// The edit's text as the rows are read: a space appended, commas dropped,
// the decimal value as far as it goes.
int64_t RowValue(UIEditCtrl* edit) {
    // A missing edit or an empty one counts as 0. The read stops at the first character that is
    // neither digit nor comma, so "1,500" gives 1500 and the appended space just ends the number.
    return edit ? tal::vending::ReadLeadingNumber(edit->GetText() + " ") : 0;
}

// Takes the unit price, so the tax shown is for one piece even when a buying row asks for several.
void CommissionLine(int64_t price) {
    SummaryLine("Commission : 1 EA = " + tal::vending::WithSeparators(tal::vending::VendingTax(price)) + " " +
                    UIFrameWnd::kMoneyUnit,
                kItemColour);
}

void FooterLines() {
    // Reads the money from the game state at the moment of printing, not a value kept by the
    // window.
    SummaryLine("                                          Current Florin : " +
                    tal::vending::WithSeparators(GetGameState().m_identity.money),
                kFlorinColour);
    SummaryLine("============================ ============================", kHeadColour);
}

// Builds the name piece by piece in one buffer, with at as the write position and room() as what
// is left after it. The order of the calls is the order of the words on screen. Cards are tested
// before forging, so an item with cards never reaches the maker branch.
std::string SaleItemText(const ItemInfo& item) {
    char buffer[512] = {};
    size_t at = 0;
    auto room = [&] { return sizeof buffer - at; };
    // A negative result is raised to 0, so a failed formatter can't move the write position back
    // over text already placed.
    if (item.refine > 0) at += static_cast<size_t>(std::max(0, item.FormatRefine(buffer + at, room())));
    if (item.HasCards()) {
        at += static_cast<size_t>(std::max(0, item.GetCardPrefixes(buffer + at, room())));
        at += static_cast<size_t>(std::max(0, item.GetItemName(buffer + at, room())));
        at += static_cast<size_t>(std::max(0, item.GetCardSuffixes(buffer + at, room())));
        at += static_cast<size_t>(std::max(0, item.FormatSlotCount(buffer + at, room())));
    } else if (item.IsForged()) {
        // Forged items put stars, maker and element before the name, and get no slot count.
        at += static_cast<size_t>(std::max(0, item.GetStarText(buffer + at, room())));
        at += static_cast<size_t>(std::max(0, item.GetMakerName(buffer + at, room())));
        at += static_cast<size_t>(std::max(0, item.GetElementText(buffer + at, room())));
        at += static_cast<size_t>(std::max(0, item.GetItemName(buffer + at, room())));
    } else {
        at += static_cast<size_t>(std::max(0, item.GetItemName(buffer + at, room())));
        at += static_cast<size_t>(std::max(0, item.FormatSlotCount(buffer + at, room())));
    }
    return std::string(buffer, std::min(at, sizeof buffer - 1));
}

}  // namespace

void UIMerchantShopMakeWnd::PrintSaleList() {
    SummaryLine("======================  SALE LIST  ======================", kHeadColour);
    for (size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i);
        // The row index pairs items[i] with priceEdits[i]. An item past rowCount has no active
        // price field and prints with price 0.
        const int64_t price = row < rowCount ? RowValue(priceEdits[row]) : 0;
        const std::string priceText =
            price < tal::vending::kPriceCap + 1 ? tal::vending::WithSeparators(price) : "1,000,000,000";
        SummaryLine("    " + SaleItemText(items[i]) + "  :  " + priceText + "  Florin", kItemColour);
        CommissionLine(price);
    }
    FooterLines();
}

void UIMerchantShopMakeWnd::PrintBuyList() {
    SummaryLine("======================  BUY LIST  ======================", kHeadColour);
    for (size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i);
        const int64_t price = row < rowCount ? RowValue(priceEdits[row]) : 0;
        // countEdits holds only kMaxBuyingRows entries, fewer than priceEdits, so the count needs
        // this second bound to stay inside its array.
        const int64_t count = row < rowCount && row < kMaxBuyingRows ? RowValue(countEdits[row]) : 0;
        char name[256] = {};
        items[i].GetItemName(name, sizeof name);
        const std::string priceText = price < tal::vending::kBuyingPriceCap + 1 ? tal::vending::WithSeparators(price)
                                                                                 : "99,990,000";
        const std::string countText =
            count < tal::vending::kBuyingCountCap + 1 ? tal::vending::WithSeparators(count) : "9,999";
        // The arguments fill the message by position: name, price, then count.
        SummaryLine(FormatMessageText(MsgStr(1732), {std::string(name), priceText, countText}), kItemColour);
        CommissionLine(price);
    }
    FooterLines();
}
