/*
 * Draws a shop sign and turns clicks on it into requests to the current mode. The title and the
 * owner's id arrive by message, and OpenShop sends that id on when the shop is to be opened.
 * buyingStore picks the icon, the request and the window that is checked.
 */
#include "ui/controls/UIMerchantShopTitle.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

bool OneClickShop() { return GetGameState().m_options.oneClickShop != 0; }

}  // namespace

int UIMerchantShopTitle::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgTitle: {
        const char* title = reinterpret_cast<const char*>(a);
        fontKind = static_cast<int32_t>(b);
        // A null title becomes an empty one.
        ShowTitle(title ? std::string(title) : std::string());
        return 0;
    }
    case kMsgOwner:
        ownerId = static_cast<uint32_t>(a);
        Invalidate();
        return 0;
    case 6:
        // Answered here, so message 6 does not reach UIWindow::SendMsg.
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIMerchantShopTitle::OpenShop() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CMode* mode = GetModeMgr().GetCurMode();
    if (!mode) return;
    if (buyingStore) {
        // No request goes out while the shop window already exists, so repeated clicks do not ask
        // for the list again.
        if (!windows.GetWindow(kBuyingStoreWindow)) mode->SendMsg(kModeBuyingStore, ownerId, 0, 0, 0);
    } else if (!windows.GetWindow(kVendingShopWindow)) {
        mode->SendMsg(kModeVendingShop, ownerId, 0, 0, 0);
    }
}

void UIMerchantShopTitle::OnLBtnDown(int, int) {
    if (OneClickShop()) OpenShop();
}

void UIMerchantShopTitle::OnLBtnDblClk(int, int) { OpenShop(); }

void UIMerchantShopTitle::OnRBtnDown(int, int) {
    // Without the one-click option a right click does nothing.
    if (!OneClickShop()) return;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kModeCloseShopLists, 0, 0, 0, 0);
    GetGameState().ClearVendingBuyLists();
}

void UIMerchantShopTitle::OnDraw() {
    ClearDC(kColourKey);
    // Widened to 64 bits, an id of 0xFFFFFFFF stays positive and cannot equal -1.
    const bool picked = static_cast<int64_t>(ownerId) == GetGameState().m_storeSearch.pickedOwnerId;
    DrawRoundBox(0, 0, width, height - 6, picked ? 0x7DFAFF : 0xFFFFFF);
    DrawRoundBoxFrame(2, 2, width - 4, height - 10, 0xC3C3C3);
    DrawBitmap(3, 3, tal::ui::GetUiBitmap(std::string(kUiFolder) + (buyingStore ? "buyingshop.bmp" : "shop.bmp")), true);
}
