// Clicks on the picture: a map starts a navigation search for it, a dungeon
// offers the list of its maps, and a map chosen there is searched alike.
#include "ui/windows/worldmap/UITaMapWnd.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include <algorithm>

namespace {

// Turns a click on the picture into a navigation search. OnLBtnUp tests the dungeons first: a hit
// stores the field's index and its map labels and opens a list at the mouse, while a click that
// yields no labels searches the hovered map. A row chosen in the list comes back through SendMsg
// to ChooseDungeonMap, which finds the map by the stored index. Both paths end in
// SearchMapFromPicture.
constexpr int kClickListRowHeight = 16;
constexpr int kClickListMaxHeight = 160;
constexpr int kClickListTextSize = 14;
constexpr int kClickMsgAddRow = 31;
constexpr int kClickMsgSelectRow = 40;
constexpr int kClickMsgReceiver = 83;

}  // namespace

void UITaMapWnd::SearchMapFromPicture(const std::string& worldFileName) {
    CNaviMgr& navi = CNaviMgr::GetInstance();
    navi.SetSimpleMode(false);
    navi.SetSearch(NaviMapName(worldFileName), 0, 0);
    UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kNavigationWindow);
    if (auto* navigation = dynamic_cast<UINavigationV4Wnd*>(window)) {
        navigation->FillDetailList(0);
        navigation->SelectDetail(0);
    }
    // Last, because it reads the simple mode set above and whether the navigation window exists.
    PlaceSearchControls();
}

void UITaMapWnd::OnLBtnUp(int x, int y) {
    DungeonLabels.clear();
    if (const CWorldViewMgr::lcWorld* world = CWorldViewMgr::GetInstance().GetCurrentWorld()) {
        int fieldIndex = -1;
        if (const CWorldViewMgr::lcField* field = world->HitTestDungeon(x, y, fieldIndex)) {
            DungeonField = fieldIndex;
            // Maps with an empty label are added too, so that row n of the list stays map n of the
            // field.
            for (const std::unique_ptr<CWorldViewMgr::lcMap>& map : field->Maps) DungeonLabels.push_back(map->Label);
        }
    }
    // A dungeon without maps ends up here as well and falls back to the hovered map.
    if (DungeonLabels.empty()) {
        if (HoverMap) SearchMapFromPicture(HoverMap->Name);
        return;
    }
    OpenDungeonList(x, y);
}

void UITaMapWnd::OpenDungeonList(int x, int y) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kDungeonListWindow)) windows.DeleteWindow(kDungeonListWindow);
    UIWindow* list = windows.MakeWindow(kDungeonListWindow);
    if (!list) return;
    int w = 0;
    for (const std::string& label : DungeonLabels) {
        list->SendMsg(this, kClickMsgAddRow, reinterpret_cast<intptr_t>(label.c_str()));
        w = std::max(w, GetTextWidth(label.c_str(), 0, 0, kClickListTextSize, false, false));
    }
    const int rows = static_cast<int>(DungeonLabels.size());
    // Three rows give 48 pixels; from ten rows on the height stays at 160.
    const int h = std::min(rows * kClickListRowHeight, kClickListMaxHeight);
    list->SendMsg(this, kClickMsgSelectRow, 0);
    list->Resize(w, h);
    list->SendMsg(this, kClickMsgReceiver, kWindowId);
    int left = x + 2, top = y + 1;
    // On a width of 1024, a click at x = 1000 with a list 120 wide gives 1002, which would cross
    // the edge, so left becomes 904.
    if (left + w > width) left = width - w;
    if (top + h > height) top = height - h;
    list->Move(left, top);
}

void UITaMapWnd::ChooseDungeonMap(int row) {
    if (row < 0 || row >= static_cast<int>(DungeonLabels.size())) return;
    const CWorldViewMgr::lcWorld* world = CWorldViewMgr::GetInstance().GetCurrentWorld();
    if (!world || DungeonField < 0 || DungeonField >= static_cast<int>(world->Fields.size())) return;
    const CWorldViewMgr::lcField& field = *world->Fields[static_cast<size_t>(DungeonField)];
    if (row >= static_cast<int>(field.Maps.size())) return;
    // The map's file name is searched, not the label that the list shows.
    SearchMapFromPicture(field.Maps[static_cast<size_t>(row)]->Name);
    Invalidate();
}
