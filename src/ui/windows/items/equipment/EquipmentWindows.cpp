// Installs the window classes of the equipment preview, the equipment swap panel and the NPC sprite window.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/equipment/UIPreviewEquipWnd.h"
#include "ui/windows/items/equipment/UISwapEquipmentWnd.h"

void RegisterEquipmentWindows() {
    UIWindowMgr::RegisterWindowClass(UIPreviewEquipWnd::kWindowId, [] { return new UIPreviewEquipWnd; });
    UIEquipWnd::SetSetPanelMaker([](int setKind) -> UIWindow* {
        auto* panel = new UISwapEquipmentWnd;
        panel->mode = setKind;
        panel->Create(UISwapEquipmentWnd::kWidth, UISwapEquipmentWnd::kHeight);
        return panel;
    });
}
