// The older cash shop's drawing: the backdrop, balances and totals, the
// goods page and the visible cart rows.
#include "foundation/StringUtils.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/common/UInCashWnd.h"

#include "foundation/MessageFormat.h"

#include <cstdio>

namespace {

// One goods page is two columns of kColumnRows cells, 2 x 4 = 8, so these two constants have to
// change together.
constexpr int kCashPageSize = 8;
constexpr int kColumnRows = 4;
constexpr uint32_t kCashWhite = 0xFFFFFF;
constexpr int kVisibleSelection = 4;
constexpr int kCashTextSize = 12;
constexpr uint32_t kBlack = 0x000000;
constexpr int kCashNameSpacing = 12;
constexpr int kMsgPrice = 1854;
constexpr int kMsgQuantity = 1855;
constexpr int kMsgUnit = 1856;

// Grouping is written into the local buffer and joined into a string of its own, so nothing points
// at digits after the return.
std::string PriceText(int32_t price) {
    char digits[32];
    return std::string(" ") + FormatThousands(price, digits) + " C";
}

// White with a one-pixel black shadow.
void CashShadowText(UIWindow& w, int tx, int ty, const std::string& text) {
    // The shadow goes down first, one pixel right and below, so the white text covers it wherever
    // the two overlap.
    w.TextOut(tx + 1, ty + 1, text.c_str(), 0, 0, kCashTextSize, kBlack, false, false);
    w.TextOut(tx, ty, text.c_str(), 0, 0, kCashTextSize, kCashWhite, false, false);
}

}  // namespace

void UInCashWnd::OnDraw() {
    // The canvas is wiped first, so a shorter list leaves nothing of the page or cart position
    // drawn before it.
    ClearDC(0xFFFF00FF);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\NC_BackGround3.bmp"))
        DrawBitmap(0, 0, back, false);
    const std::string pages = std::to_string(page) + " / " + std::to_string(pageCount);
    DrawTextRight(270, height - 55, pages.c_str(), 0, 0, kCashTextSize, kBlack, false);
    char digits[32];
    // The one digits buffer serves all three figures in turn: each becomes finished text within
    // its own statement, before the next call overwrites it.
    CashShadowText(*this, 74, height - 36, tal::FormatMessageText(MsgStr(1857), {FormatThousands(freeCash, digits)}));
    CashShadowText(*this, 74, height - 17, tal::FormatMessageText(MsgStr(1858), {FormatThousands(cash, digits)}));
    TextOut(260, height - 36, MsgStr(1306).c_str(), 0, 0, kCashTextSize, kBlack, false, false);
    TextOut(427, height - 36, "C", 0, 0, kCashTextSize, kBlack, false, false);
    CashShadowText(*this, 260, height - 17, std::string("Total              :      ") + FormatThousands(total, digits));
    TextOut(427, height - 17, "C", 0, 0, kCashTextSize, kBlack, false, false);
    DrawLists();
}

void UInCashWnd::DrawLists() {
    auto picture = [&](const ItemInfo& item, int px, int py) {
        // An item without a resource name, or whose bitmap is not found, only loses its picture;
        // its name and price are still drawn.
        const char* name = item.GetResourceName();
        if (!name || !*name) return;
        if (CBitmapRes* bitmap = tal::ui::GetUiBitmap(std::string(TAL_UI_FOLDER "collection\\") + name + ".bmp"))
            DrawBitmap(px, py, bitmap, true);
    };
    // Measured off the canvas first, then drawn centred on cx.
    auto centredName = [&](const ItemInfo& item, int cx, int ny) {
        // At y -30 the name lands above the canvas, so this call serves only for the width it
        // returns. A width of 80 centred on 161 then starts at 121.
        const int w = DrawItemNameParts(0, -30, item, kBlack, 0);
        DrawItemName(cx - w / 2, ny, w, item, kCashNameSpacing);
    };
    const std::string priceLabel = MsgStr(kMsgPrice);

    // Pages count from 1: page 3 gives 3 * 8 - 8 = 16, so goods 16 to 23 are shown. The sum is
    // done in 64 bits so that a large page number cannot overflow an int.
    const int64_t skip = static_cast<int64_t>(page) * kCashPageSize - kCashPageSize;
    for (int n = 0; n < kCashPageSize; ++n) {
        const int64_t index = skip + n;
        // Page 0 makes skip -8, so all eight indexes are negative and no goods are drawn.
        if (index < 0) continue;
        if (index >= static_cast<int64_t>(goods.size())) break;
        const ItemInfo& item = goods[static_cast<size_t>(index)];
        // Cells fill downwards, the left column first: n = 5 is the right column (5 is not below
        // 4) and its second row (5 % 4 = 1).
        const int x = n < kColumnRows ? 71 : 257;
        const int y = rowTop + (n % kColumnRows) * rowHeight;
        picture(item, x, y);
        centredName(item, x + 90, y + 4);
        TextOut(x + 112, y + 64, priceLabel.c_str(), 0, 0, kCashTextSize, kBlack, false, false);
        const std::string price = PriceText(item.price);
        DrawTextRight(x + 152, y + 84, price.c_str(), 0, 0, kCashTextSize, kBlack, false);
    }

    const std::string quantityLabel = MsgStr(kMsgQuantity);
    const std::string unit = MsgStr(kMsgUnit);
    for (int n = 0; n < kVisibleSelection; ++n) {
        // The cart scrolls by single rows, not pages: firstSelection 2 shows entries 2 to 5. If it
        // were -1, the top row would stay blank and entry 0 would take the second, which is why a
        // negative index continues and does not break.
        const int64_t index = static_cast<int64_t>(firstSelection) + n;
        if (index < 0) continue;
        if (index >= static_cast<int64_t>(selection.size())) break;
        const ItemInfo& item = selection[static_cast<size_t>(index)];
        // Cart rows use the same rowTop and rowHeight as the goods, so both lists stay level.
        const int y = rowTop + n * rowHeight;
        picture(item, 453, y);
        centredName(item, 535, y + 4);
        TextOut(565, y + 24, priceLabel.c_str(), 0, 0, kCashTextSize, kBlack, false, false);
        const std::string price = PriceText(item.price);
        TextOut(550, y + 42, price.c_str(), 0, 0, kCashTextSize, kBlack, false, false);
        TextOut(565, y + 66, quantityLabel.c_str(), 0, 0, kCashTextSize, kBlack, false, false);
        const std::string count = " " + std::to_string(item.count) + " " + unit;
        DrawTextRight(590, y + 84, count.c_str(), 0, 0, kCashTextSize, kBlack, false);
    }
}
