/*
 * Holds a purchase back until the player confirms it. The cart window makes this window and then
 * calls SetPurchase, which stores the ids for the request and fills the middle line from the
 * running buy total; OnCreate has already set the lines around it. Both buttons end the same way,
 * closing the window and emptying the buy lists, and OK sends the request just before that.
 */
#include "ui/windows/items/vending/UIMerchantItemPurchaseMSGWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/vending/MerchantWindowParts.h"

namespace tv = tal::vending;

namespace {

constexpr int kConfirmTitleMsg = 2326;
constexpr int kConfirmFirstLineMsg = 2327;
constexpr int kConfirmTotalWordMsg = 2328;
constexpr int kConfirmLastLineMsg = 2329;

}  // namespace

void UIMerchantItemPurchaseMSGWnd::OnCreate(int w, int h) {
    title = MsgStr(kConfirmTitleMsg);
    lines[0] = MsgStr(kConfirmFirstLineMsg);
    lines[2] = MsgStr(kConfirmLastLineMsg);
    AddBitmapButton(*this, tv::kOkControl, w - 106, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    AddBitmapButton(*this, tv::kCancelControl, w - 61, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"),
                    kPressableSize);
}

void UIMerchantItemPurchaseMSGWnd::SetPurchase(uint32_t owner, uint32_t shop) {
    ownerId = owner;
    shopId = shop;
    lines[1] = tv::Thousands(GetGameState().GetVendingBuyTotal()) + MsgStr(kConfirmTotalWordMsg);
    Invalidate();
}

void UIMerchantItemPurchaseMSGWnd::OnDraw() {
    ClearDC(0xFFFFFF);
    DrawTitleBar(false, "");
    DrawButtonBar(2, 0, 1);
    TextOut(16, 2, title.c_str(), 0, 0, 12, 0x000000, false, 0);
    for (int i = 0; i < 3; ++i) {
        // The lines stand at y 20, 40 and 60; text wider than 280 is shortened to fit.
        const std::string line = EllipsizeText(lines[i].c_str(), 200 + 80, 0, 12, 0);
        TextOut(10, 20 + 20 * i, line.c_str(), 0, 0, 12, 0x000000, false, 0);
    }
}

int UIMerchantItemPurchaseMSGWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != tv::kMsgControl || (a != tv::kOkControl && a != tv::kCancelControl))
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // The message carries the two ids and no items, so it goes out while the buy lists are still
    // filled; Cancel skips it and shares the cleanup below.
    if (a == tv::kOkControl) tv::ModeMsg(tv::kModeBuyFromVending, static_cast<intptr_t>(ownerId), static_cast<intptr_t>(shopId));
    tv::CloseWindow(kWindowId);
    GetGameState().ClearVendingBuyLists();
    return 0;
}
