#include "ui/windows/worldmap/WorldMapWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"

namespace {

void DrawWorldMapOverlay(UIWindow& window) {
    if (auto* worldMap = dynamic_cast<UITaMapWnd*>(&window)) worldMap->DrawWorldView();
}

}  // namespace

void RegisterWorldMapWindows() {
    UIWindowMgr::RegisterWindowClass(UITaMapWnd::kWindowId, [] { return new UITaMapWnd; });
    UIWindowMgr::SetWorldViewOverlay(&DrawWorldMapOverlay);
}
