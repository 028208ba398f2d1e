/*
 * Builds the buy button's balloon anew on each hover from the expanded barter manager's current
 * totals, so it needs no notice when the cart changes. Without a manager the text is empty.
 */
#include "ui/windows/items/barter/UIExpandedBarterPurchaseButton.h"

#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"

namespace expanded_buy_button {

constexpr int kFlorinTotalMsg = 3699;

}  // namespace expanded_buy_button

using namespace expanded_buy_button;

std::string UIExpandedBarterPurchaseButton::FormatMaterialLine(const BarterNeed& total) {
    std::string line;
    // A required refinement goes in front of the name: 7 gives "+7 ", while 0 adds nothing.
    if (total.minRefine > 0) line = "+" + std::to_string(total.minRefine) + " ";
    return line + tal::barter_ui::NeedLine(tal::barter_ui::ItemTableName(static_cast<int32_t>(total.currencyId)),
                                           total.total);
}

std::string UIExpandedBarterPurchaseButton::CartText(int& lines) {
    lines = 0;
    std::string text;
    const CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance();
    if (!market) return text;
    for (const BarterNeed& total : market->GetMaterialTotals()) {
        if (!text.empty()) text += "\n";
        // With 31 materials, 30 are written and the next line is "...", while the count stays at
        // 30.
        if (lines == kMostLines) {
            text += "...";
            break;
        }
        ++lines;
        text += FormatMaterialLine(total);
    }
    // This follows the loop, so a cut list still ends with the florin total.
    if (market->GetPriceTotal() > 0)
        text += "\n" + tal::FormatMessageText(MsgStr(kFlorinTotalMsg), {market->GetPriceTotal()});
    return text;
}

void UIExpandedBarterPurchaseButton::OnMouseHover(int x, int y) {
    UIBitmapButton::OnMouseHover(x, y);
    int lines = 0;
    const std::string text = CartText(lines);
    // Each material line raises the balloon by 16 pixels: three lines give y -52.
    tal::barter_ui::ShowBalloon(*this, text, 0, -16 * lines - 4, 0xFFFFFFFF);
}
