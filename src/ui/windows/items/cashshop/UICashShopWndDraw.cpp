// The cash shop's face: backdrop, title, page indicator, balances and total.
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/cashshop/CashShopParts.h"
#include "ui/windows/items/cashshop/CashShopRules.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"

#include <string>

namespace {

// The message numbers and positions are used by OnDraw alone. The three amount rows start at
// kFaceAmountY and go down by kFaceAmountStep, so they stand at 466, 482 and 498.
constexpr int kFaceMsgTitle = 3288;
constexpr int kFaceMsgCart = 3289;
constexpr int kFaceMsgPointsLabel = 3303;
constexpr int kFaceMsgUseLabel = 3304;
constexpr int kFaceMsgCashLabel = 3305;
constexpr uint32_t kFacePageColour = 0x6B2921;
constexpr uint32_t kFaceWhite = 0xFFFFFF;
constexpr int kFaceCartX = 535, kFaceCartTitleY = 94;
constexpr int kFaceAmountX = 542, kFaceAmountRight = 715, kFaceAmountY = 466, kFaceAmountStep = 16;

}  // namespace

void UICashShopWnd::OnDraw() {
    using tal::cashshop::ShopPicture;
    // The limited tab has its own backdrop; the other tabs share one.
    const bool limited = currentTab == tal::cashshop::kLimitedTab;
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(ShopPicture(limited ? "img_shop_bg2.bmp" : "img_shop_bg.bmp")), false);
    DrawTitleBar(false, MsgStr(kFaceMsgTitle).c_str());
    // currentPage counts from zero, so the first of three pages reads "1 / 3". Without pages the
    // text is fixed, as adding one would show a page that does not exist.
    const std::string pages = pageCount > 0
                                  ? "^b" + std::to_string(currentPage + 1) + "^/b / " + std::to_string(pageCount)
                                  : std::string("0 / 0");
    DrawWrappedColorText(222, 498, pages.c_str(), 94, 0, 6, 0, 12, kFacePageColour, 0);
    const std::string cartTitle = MsgStr(kFaceMsgCart);
    // The cart title is drawn twice: the black copy first, then the white one a pixel up and to
    // the left, so the black shows as a shadow. In the other order the shadow would cover the
    // white text.
    DrawTextCentered(kFaceCartX, kFaceCartTitleY, cartTitle.c_str(), 185, 0, 14, 0, false);
    DrawTextCentered(kFaceCartX - 1, kFaceCartTitleY - 1, cartTitle.c_str(), 185, 0, 14, kFaceWhite, false);
    const std::string cashText = UIWindowMgr::IntToStr(cash, 0);
    DrawTextRight(kFaceAmountRight, 28, cashText.c_str(), 0, 0, 12, kFaceWhite, false);
    // The order of the labels must match the amounts drawn below at the same heights: points,
    // points to use, cash.
    const int labels[] = {kFaceMsgPointsLabel, kFaceMsgUseLabel, kFaceMsgCashLabel};
    for (int row = 0; row < 3; ++row) {
        const std::string label = MsgStr(labels[row]);
        TextOut(kFaceAmountX, kFaceAmountY + row * kFaceAmountStep, label.c_str(), 0, 0, 12, 0, false, false);
    }
    const std::string pointsText = std::to_string(points) + " C";
    DrawTextRight(kFaceAmountRight, kFaceAmountY, pointsText.c_str(), 0, 0, 12, 0, false);
    // The points row: the edit holds the number, its unit stands at the common edge.
    DrawTextRight(kFaceAmountRight, kFaceAmountY + kFaceAmountStep, " C", 0, 0, 12, 0, false);
    const std::string cashRow = std::to_string(cash) + " C";
    DrawTextRight(kFaceAmountRight, kFaceAmountY + 2 * kFaceAmountStep, cashRow.c_str(), 0, 0, 12, 0, false);
    // The total is kept in 64 bits: eight entries of 100 pieces at 3,000,000 each make
    // 2,400,000,000, more than a 32-bit int holds.
    const std::string total = std::to_string(cartTotal) + " C";
    DrawTextCentered(kFaceCartX + 2, 517, total.c_str(), 154, 0, 14, kFaceWhite, false);
}
