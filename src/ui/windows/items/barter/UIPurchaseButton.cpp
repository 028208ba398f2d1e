/*
 * Sums up in a balloon which exchange items the cart needs, reading the barter manager afresh on
 * each hover.
 */
#include "ui/windows/items/barter/UIPurchaseButton.h"

#include "contents/barter/CBarterMarketItemMgr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"

#include <map>

std::string UIPurchaseButton::NeedText(int& lines) {
    lines = 0;
    std::string text;
    const CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance();
    if (!market) return text;
    const std::map<int32_t, int64_t> needs = market->GetNeedItemMap();
    for (const auto& [itemId, amount] : needs) {
        ++lines;
        if (!text.empty()) text += "\n";
        // The line is counted before this test, so the "..." row is included and a cut list
        // reports kMostLines + 1.
        if (lines > kMostLines) {
            text += "...";
            break;
        }
        text += tal::barter_ui::NeedLine(tal::barter_ui::ItemTableName(itemId), amount);
    }
    return text;
}

void UIPurchaseButton::OnMouseHover(int x, int y) {
    UIBitmapButton::OnMouseHover(x, y);
    int lines = 0;
    const std::string text = NeedText(lines);
    // Two lines put the balloon at y -36.
    tal::barter_ui::ShowBalloon(*this, text, 0, -16 * lines - 4, 0xFFFFFFFF);
}
