// Where a placed player shop shall stand: while its set-up window waits for
// the cell, the cell under the pointer is lit and a press asks whether the
// shop opens there; the chosen cell stays lit until the server answers.
#include "app/CMouse.h"
#include "mode/game/CGameMode.h"
#include "script/MsgStr.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"

namespace {

// Alpha 0x66, red.
constexpr uint32_t kShopCellColour = 0x66FF0000;
constexpr int kOpenHereQuestion = 2915;
constexpr int kYesNoBox = 2;

// The vending set-up, else the buying store's.
UIMerchantShopMakeWnd* ShopSetupWindow() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* window = windows.GetWindow(UIMerchantShopMakeWnd::kVendingWindowId);
    if (!window) window = windows.GetWindow(UIMerchantShopMakeWnd::kBuyingWindowId);
    return dynamic_cast<UIMerchantShopMakeWnd*>(window);
}

}  // namespace

bool CGameMode::PlaceShopByClick(int screenX, int screenY) {
    UIMerchantShopMakeWnd* setup = ShopSetupWindow();
    int cellX = 0, cellY = 0;
    if (!setup || !setup->placeActive || !PickCell(screenX, screenY, cellX, cellY)) return false;
    setup->SetPlaceMode(false);
    setup->SetPlaceCell(cellX, cellY);
    // The question's frames run the game; a result of the server may close
    // the window meanwhile.
    const UIWindowHandle handle(setup);
    const int answer = UIWindowMgr::GetInstance().MessageBox(MsgStr(kOpenHereQuestion), kYesNoBox);
    setup = dynamic_cast<UIMerchantShopMakeWnd*>(handle.Get());
    if (!setup) return true;
    if (answer == UIMessageBox::kAnswerYes) {
        setup->SendOpenRequest();
        return true;
    }
    setup->SetPlaceMode(true);
    return false;
}

void CGameMode::DrawShopPlacement(const Matrix& viewMatrix) {
    const UIMerchantShopMakeWnd* setup = ShopSetupWindow();
    if (!setup || !world || !world->ground) return;
    int cellX = setup->placeX, cellY = setup->placeY;
    if (setup->placeActive) {
        if (!PickCell(GetMouse().GetXPos(), GetMouse().GetYPos(), cellX, cellY)) return;
    } else if (!setup->IsPlaceChosen()) {
        return;
    }
    world->ground->RenderCellMarker(viewMatrix, cellX, cellY, kShopCellColour);
}
