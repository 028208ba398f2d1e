// The navigation's route, results and selected map copied onto the world
// view as marks.
#include "ui/windows/worldmap/UITaMapWnd.h"

#include "ui/windows/navigation/CNaviMgr.h"

namespace {

// Each refresh replaces one kind of mark in the shared CWorldViewMgr with the navigation's present
// state, then has the window redrawn. The navigation's map names get the ".rsw" extension on the
// way, because the world view is asked for its maps by file name.
constexpr int kMarksGuiding = 2;
const std::string kMarksExtension = ".rsw";

}  // namespace

void UITaMapWnd::RefreshRouteMarks() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const CNaviMgr& navi = CNaviMgr::GetInstance();
    // Cleared before the guidance state is tested, so that a route which is no longer guided
    // disappears too.
    view.ClearRouteMarks();
    if (navi.GetGuidanceState() == kMarksGuiding) {
        for (int i = 0; i < navi.GetRouteLength(); ++i) {
            const CNavi_Link* link = navi.GetRouteLink(i);
            const CNavi_Map* map = link ? link->GetMap() : nullptr;
            if (map) view.AddRouteMark((map->GetName() + kMarksExtension).c_str());
        }
        // The goal is added after the links and does not depend on them, so it is marked even when
        // the route has no links.
        if (const CNavi_Map* goal = navi.GetGoalMap()) view.AddRouteMark((goal->GetName() + kMarksExtension).c_str());
    }
    Invalidate();
}

void UITaMapWnd::RefreshSelection() {
    Invalidate();
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const std::string name = CNaviMgr::GetInstance().GetSelectedMapName();
    // An empty name means nothing is selected. It must not reach SelectMap, where the extension
    // alone would be looked up as a map.
    if (!name.empty())
        view.SelectMap((name + kMarksExtension).c_str());
    else
        view.ClearSelection();
}

void UITaMapWnd::RefreshSearchMarks() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const CNaviMgr& navi = CNaviMgr::GetInstance();
    view.ClearSearchMarks();
    const int results = navi.GetResultCount();
    for (int i = 0; i < results; ++i) {
        int count = 0;
        const std::string name = navi.GetResultMapName(i, count);
        if (!name.empty()) view.AddSearchMark((name + kMarksExtension).c_str(), count);
    }
    if (results > 0) Invalidate();
}
