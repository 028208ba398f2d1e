// The store search window's canvas: the labels, the searches left, the list
// frame with its headers, a page of found stores and the status line.
#include "ui/windows/booking/UISerachStoreInfoWnd.h"

#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kStoreDrawLabel = 0x7F3CFF;
constexpr uint32_t kStoreDrawOutline = 0xFFFFFF;
constexpr uint32_t kStoreDrawBlack = 0x000000;
constexpr uint32_t kStoreDrawRed = 0x0000FF;
constexpr uint32_t kStoreDrawGrid = 0xC0C0C0;
constexpr uint32_t kStoreDrawHeaderBand = 0xDFFFFE;
constexpr uint32_t kStoreDrawSelected = 0xFBDFCA;
constexpr int kStoreDrawListTop = 100;
// The right edge that prices are aligned to, equal to the end of the last header's column.
constexpr int kStoreDrawPriceEnd = 435;

}  // namespace

// Besides painting, this settles which controls can be used, from the item edit's text and the
// searching flag. Changes to either therefore show at the next redraw. The list frame is drawn
// before the rows, so that the rows lie over it.
void UISerachStoreInfoWnd::OnDraw() {
    const bool hasItemText = itemEdit && !itemEdit->GetText().empty();
    // Emptying the item edit stops a running search's wait for the button.
    if (findButton && !hasItemText) findButton->disabled = true;
    else if (findButton && !searching) findButton->disabled = false;
    // A card or price range only narrows an item search, so these edits stay disabled while there
    // is no item text.
    for (UIEditCtrl* edit : {cardEdit, priceFromEdit, priceToEdit})
        if (edit) edit->disabled = hasItemText ? 0 : 1;

    ClearDC(kColourKey);
    DrawBody(0, 0, nullptr);
    DrawTitleBar(false, MsgStr(1780).c_str());

    const std::pair<int, const char*> labels[] = {{5, "Type"}, {98, "Item"}, {185, "Card"}, {273, "Florin"}};
    for (const auto& [lx, text] : labels)
        DrawTextOutlined(lx, 20, text, 0, kStoreDrawLabel, kStoreDrawOutline, 0, 11, true, false);
    // The sign sits in the gap between the price edits, which run from 275 to 351 and from 364 on.
    TextOut(353, 38, "~", 0, 0, 12, kStoreDrawBlack, false, false);

    char left[128];
    // The format text comes from the message table, so it must take exactly the one integer passed
    // here.
    std::snprintf(left, sizeof left, MsgStrChecked(1802, "d").c_str(), GetGameState().m_storeSearch.counter1);
    DrawTextRight(width - 60, 60, left, 0, 0, 12, kStoreDrawBlack, false);

    DrawListFrame();
    if (!statusText.empty()) TextOut(5, height - 20, statusText.c_str(), 0, 0, 12, kStoreDrawRed, false, false);
    DrawRows();
}

void UISerachStoreInfoWnd::DrawListFrame() {
    FillBox(5, 80, width - 10, 20, kStoreDrawHeaderBand);
    // The height covers the header, the rows and the closing line: ten rows of 25 plus 21 make
    // 271, from y 80 down to 351.
    DrawRoundBoxFrame(5, 80, width - 10, kRowsPerPage * rowHeight + 21, kStoreDrawGrid);
    // These two boxes draw the sides of the store and quantity columns. The item column between
    // them, 160 to 330, borrows its edges from both. HitTestRow's callers compare against the same
    // x values, so columns must be moved in both places.
    DrawRect(50, 80, 110, 21, kStoreDrawGrid);
    DrawRect(330, 80, 30, 21, kStoreDrawGrid);
    FillBox(5, kStoreDrawListTop, width - 10, 1, kStoreDrawGrid);
    const struct {
        int message, from, to;
    } headers[] = {{1781, 50, 160}, {1060, 160, 330}, {1782, 330, 360}, {1783, 360, 435}};
    for (const auto& header : headers)
        DrawTextCentered(header.from, 85, MsgStr(header.message).c_str(), header.to - header.from, 0, 12,
                         kStoreDrawBlack, false);
}

void UISerachStoreInfoWnd::DrawRows() {
    const auto& results = GetGameState().m_storeSearch.results;
    // Leaves the list blank, page number included, when the page starts past the results. Page 3
    // with 20 results stops here, as 20 is not below 20.
    if (page < 1 || static_cast<size_t>(page - 1) * kRowsPerPage >= results.size()) return;
    for (int i = 0; i < kRowsPerPage; ++i) {
        const StoreSearchResult* result = ResultAtRow(i);
        // Results fill a page without gaps, so the first missing one ends it.
        if (!result) break;
        const int ry = kStoreDrawListTop + i * rowHeight;
        // The highlight is filled first; drawn later it would cover the row's lines, icon and
        // text.
        if (i == selectedRow) FillBox(5, ry, width - 10, rowHeight, kStoreDrawSelected);
        // One pixel taller than the row, so that each box shares its bottom line with the top of
        // the next.
        DrawRect(50, ry, 110, rowHeight + 1, kStoreDrawGrid);
        DrawRect(330, ry, 30, rowHeight + 1, kStoreDrawGrid);
        // The last row gets no line of its own because the list's frame closes it.
        if (i < kRowsPerPage - 1) FillBox(5, ry + rowHeight, width - 10, 1, kStoreDrawGrid);
        DrawItemIconByName(13, ry, result->item, true);

        const std::string name = result->storeName.substr(0, result->storeName.find('\r'));
        // A width of 100 from x 55 ends at 155, short of the column line at 160. The item name is
        // held to 160 from x 165 for the same reason.
        TextOut(55, ry + 7, EllipsizeText(name.c_str(), 100, 0, 12, 0), 0, 0, 12, kStoreDrawBlack, false, false);
        const std::string itemName = result->item.GetDisplayName();
        TextOut(165, ry + 7, EllipsizeText(itemName.c_str(), 160, 0, 12, 0), 0, 0, 12, kStoreDrawBlack, false,
                false);
        char quantity[16];
        std::snprintf(quantity, sizeof quantity, "%d", static_cast<int>(result->quantity));
        DrawTextCentered(330, ry + 7, quantity, 30, 0, 12, kStoreDrawBlack, false);

        char digits[16];
        const std::string price = std::string(FormatThousands(result->price, digits)) + " " + UIFrameWnd::kMoneyUnit;
        // DrawMoney takes a left edge, so the text is measured to align it on the right: a price
        // 60 wide starts at 375 and ends at 435.
        const int priceWidth = GetTextWidth(price.c_str(), 0, 0, 12, false, false);
        DrawMoney(result->price, price.c_str(), kStoreDrawPriceEnd - priceWidth, ry + 7);
    }
    char pageText[16];
    std::snprintf(pageText, sizeof pageText, " %d", page);
    DrawTextCentered(0, height - 20, pageText, width, 0, 12, kStoreDrawBlack, false);
}
