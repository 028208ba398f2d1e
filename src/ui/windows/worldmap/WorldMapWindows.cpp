#include "ui/windows/worldmap/WorldMapWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"

void RegisterWorldMapWindows() {
    UIWindowMgr::RegisterWindowClass(UITaMapWnd::kWindowId, [] { return new UITaMapWnd; });
}
