#include "ui/windows/worldmap/WorldMapWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"
#include "ui/windows/worldmap/UITaMapWnd.h"

namespace {

void DrawWorldMapOverlay(UIWindow& window) {
    if (auto* worldMap = dynamic_cast<UITaMapWnd*>(&window)) worldMap->DrawWorldView();
}

// The navigation's changes reach the world view's marks; the window's own
// copies only while it is open.
void WorldMapFollowNavigation(unsigned parts) {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    if (parts & CNaviMgr::kWorldMapClearMarks) {
        view.ClearRouteMarks();
        view.ClearSearchMarks();
        view.ClearSelection();
    }
    if (parts & CNaviMgr::kWorldMapClearRoute) view.ClearRouteMarks();
    auto* map = dynamic_cast<UITaMapWnd*>(UIWindowMgr::GetInstance().GetWindow(UITaMapWnd::kWindowId));
    if (!map) return;
    if (parts & CNaviMgr::kWorldMapSelection) map->RefreshSelection();
    if (parts & CNaviMgr::kWorldMapResults) map->RefreshSearchMarks();
    if (parts & CNaviMgr::kWorldMapRoute) map->RefreshRouteMarks();
    if (parts & CNaviMgr::kWorldMapPlaceControls) map->PlaceSearchControls();
    if (parts & (CNaviMgr::kWorldMapClearMarks | CNaviMgr::kWorldMapClearRoute)) map->Invalidate();
}

// The world map hid the navigation window while its own search controls
// stood in; closed, it gives the window back.
void ShowNavigationAgain() {
    auto* navigation =
        dynamic_cast<UINavigationV4Wnd*>(UIWindowMgr::GetInstance().GetWindow(UINavigationV4Wnd::kWindowId));
    if (!navigation) return;
    CNaviMgr::GetInstance().SetHidden(false);
    navigation->UpdateLayout();
}

}  // namespace

void RegisterWorldMapWindows() {
    UIWindowMgr::RegisterWindowClass(UITaMapWnd::kWindowId, [] { return new UITaMapWnd; });
    CNaviMgr::SetWorldMapRefresh(WorldMapFollowNavigation);
    UIWindowMgr::SetWorldViewOverlay(&DrawWorldMapOverlay);
    UIWindowMgr::RegisterCloseStep(UITaMapWnd::kWindowId, &ShowNavigationAgain);
}
