// The navigation window's actions: search, the two lists, back, close,
// guide, share and the road icon.
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include "foundation/StringUtils.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviWindowSource.h"
#include "ui/windows/navigation/UIListBox_NaviSearch.h"
#include "ui/windows/navigation/UIPrivateAirplaneWnd.h"

#include <cmath>
#include <cstdlib>
#include <tuple>

namespace {

// MakeNaviLink writes this for a coordinate below zero, and ShareTarget starts from it when a
// target has no position. In base 62 it is 16 * 62 + 8, so it reads "g8" in a link.
constexpr int kNaviNoCoordinate = 1000;
constexpr int kNaviBase = 62;
constexpr int kNaviShareSide = 266;
constexpr float kNaviShareScale = 265.0f;
constexpr int kNaviAnswerYes = 172;
constexpr uint32_t kNaviFadeClick = 153;

// The value must lie in 0 to 61, as nothing here checks the index. Digits come first, then lower
// case, then upper case: 10 gives "a" and 61 gives "Z".
char NaviBase62Digit(int v) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return digits[v];
}

// Two digits, most significant first; a value beyond two digits keeps its low ones.
std::string NaviBase62(int value) {
    // The remainder by 62 * 62 = 3844 keeps both digit indices inside the table for a non-negative
    // value. 150 splits into 2 and 26 and gives "2q"; 3850 leaves 6 and gives "06".
    const int v = value % (kNaviBase * kNaviBase);
    return {NaviBase62Digit(v / kNaviBase), NaviBase62Digit(v % kNaviBase)};
}

}  // namespace

// Nothing separates the map name from the coordinates, so the fixed width of four trailing
// characters is what marks where the name ends. Map "abc" at 150, -1 gives "abc2qg8" between the
// tags. Negative values have to be replaced before NaviBase62, whose digit lookup takes no
// negative index.
std::string UINavigationV4Wnd::MakeNaviLink(const std::string& mapName, int x, int y) {
    if (x < 0) x = kNaviNoCoordinate;
    if (y < 0) y = kNaviNoCoordinate;
    return "<NAVIL>" + mapName + NaviBase62(x) + NaviBase62(y) + "</NAVIL>";
}

// The limits are tested from the highest down, so the first match is the right band: 50 to 99
// takes the second word. Zero or less gives an empty string, and the callers then leave out the
// brackets.
std::string UINavigationV4Wnd::PopulationWord(int count) {
    if (count >= 100) return MsgStr(2449);
    if (count >= 50) return MsgStr(2450);
    if (count >= 20) return MsgStr(2451);
    if (count >= 5) return MsgStr(2452);
    if (count >= 1) return MsgStr(2453);
    return {};
}

// Turns a click on the square preview into a map cell. The longer side of the map fills the
// square, the shorter one is centred, and y is flipped because cells count upwards. On a 200 by
// 100 map a click 133 right and 133 down in the square gives s = 0.7547, offY = 50 and cell 100,
// 49. cx and cy mean something only when the result is true.
bool UINavigationV4Wnd::ShareClickToCell(int px, int py, int mapWidth, int mapHeight, int& cx, int& cy) {
    // The preview's top left corner is at 3, 46 in the window, the same place where DrawShareView
    // puts it.
    const int dx = px - 3, dy = py - 46;
    if (dx < 0 || dx > kNaviShareSide || dy < 0 || dy > kNaviShareSide) return false;
    const int m = std::max(mapWidth, mapHeight);
    const double s = m / static_cast<double>(kNaviShareScale);
    const int d = mapWidth - mapHeight;
    // Half the difference of the sides goes to the shorter axis and the other offset stays zero.
    // With 200 by 100, d is 100, so offX is 0 and offY is 50.
    const int offX = std::abs(d <= 0 ? d / 2 : 0);
    const int offY = std::abs(d > 0 ? d / 2 : 0);
    const double fx = dx * s - offX;
    const double fy = m - dy * s - offY;
    cx = static_cast<int>(fx);
    cy = static_cast<int>(fy);
    // Rejects clicks on the empty bands beside a map that is not square. On the 200 by 100 map the
    // square's top left corner gives y = 150, which is above 100.
    return cx >= 0 && cy >= 0 && cx <= mapWidth && cy <= mapHeight;
}

// A target of kind 0 shows its own text if it has one and falls back to the map's name. A target
// whose map or object is missing gives an empty label, so the row still appears with just its
// count.
std::string UINavigationV4Wnd::RowLabel(const NaviTarget& target) const {
    switch (target.kind) {
    case 0:
        if (!target.text.empty()) return target.text;
        return target.Map() ? target.Map()->GetName() : std::string();
    case 1: return target.Map() ? target.Map()->GetName() : std::string();
    case 2:
    case 3: return target.Object() ? target.Object()->GetName() : std::string();
    default: return {};
    }
}

// Kinds 0 and 1 use the map's display name, while kinds 2 and 3 use the plain name of the object's
// map. Kind 2 adds the position, as in "abc [120,85]", and kind 3 adds the population word.
// Coordinates for kind 0 are appended by FillDetailList, not here.
std::string UINavigationV4Wnd::DetailText(const NaviTarget& target) const {
    const CNavi_Object* object = target.Object();
    const CNavi_Map* objectMap = object ? object->GetMap() : nullptr;
    switch (target.kind) {
    case 0:
    case 1: return target.Map() ? target.Map()->GetDisplayName() : std::string();
    case 2: {
        if (!object) return {};
        const auto [nx, ny] = object->GetPos();
        return (objectMap ? objectMap->GetName() : std::string()) + FormatString(" [%d,%d]", nx, ny);
    }
    case 3: {
        if (!object) return {};
        std::string text = objectMap ? objectMap->GetName() : std::string();
        const std::string word = PopulationWord(object->GetClassHigh());
        if (!word.empty()) text += " (" + word + ")";
        return text;
    }
    default: return {};
    }
}

// Each row is a group of result indices, and its first entry supplies the kind and label for the
// whole group. A row holding 4, 7 and 9 shows "[3]" followed by the label of entry 4.
void UINavigationV4Wnd::FillResultList() {
    if (!resultList || !source) return;
    resultList->Reset();
    resultList->Invalidate();
    const int rows = source->GetRowCount();
    for (int r = 0; r < rows; ++r) {
        const std::vector<int> row = source->GetRow(r);
        // An empty row asks for entry -1, since front() on an empty vector is undefined.
        const NaviTarget first = source->GetResultEntry(row.empty() ? -1 : row.front());
        resultList->AddRow(first.kind, FormatString("[%d]", static_cast<int>(row.size())) + RowLabel(first));
    }
    if (resultCount) resultCount->SetText(FormatString(MsgStr(3210).c_str(), rows), 0);
    Invalidate();
}

// Row -1 leaves the list empty. The source is told of the row before that early return, so -1
// reaches it too, provided there are result rows at all.
void UINavigationV4Wnd::FillDetailList(int row) {
    if (!detailList || !source) return;
    detailList->Invalidate();
    detailList->Reset();
    if (source->GetRowCount() > 0) source->SetSelectedRow(row);
    if (row == -1) return;
    for (int index : source->GetRow(row)) {
        const NaviTarget target = source->GetResultEntry(index);
        std::string text;
        // Both coordinates at -1000 mark an entry without a position of its own. It is shown by
        // its object's name and population word, with no coordinates.
        if (target.x == -1000 && target.y == -1000) {
            text = target.Object() ? target.Object()->GetName() : std::string();
            const std::string word = target.Object() ? PopulationWord(target.Object()->GetClassHigh()) : std::string();
            if (!word.empty()) text += " (" + word + ")";
        } else {
            text = DetailText(target);
            if (target.kind == 0) text += FormatString(" [%d,%d]", target.x, target.y);
        }
        detailList->AddRow(target.kind, text);
    }
    Invalidate();
}

// If the source cannot select the wanted item, the first item of the row is tried instead.
void UINavigationV4Wnd::SelectDetail(int item) {
    if (item == -1 || !source) return;
    source->SetSelectedItem(item);
    if (!source->SelectResult()) {
        source->SetSelectedItem(0);
        source->SelectResult();
    }
    if (detailList) {
        // The highlight is read back from the source and not taken from the argument, so that
        // after a fallback the list marks item 0.
        detailList->selectedRow = source->GetSelectedItem();
        detailList->Invalidate();
    }
    CNaviMgr::RefreshWorldMap(CNaviMgr::kWorldMapSelection);
    Invalidate();
}

// An empty search box keeps the old results. Otherwise the old details and selection go first,
// because they refer to the previous result rows, and the result list is then filled from the new
// ones.
void UINavigationV4Wnd::RunSearch() {
    if (!searchEdit || !source) return;
    const std::string text = searchEdit->GetText();
    if (text.empty()) return;
    source->SetSearchText(text);
    source->RunSearch();
    if (detailList) {
        detailList->Reset();
        detailList->Invalidate();
    }
    source->ClearSelection();
    source->BuildPreview();
    FillResultList();
    source->SetWindowView(kViewSearch);
    CNaviMgr::RefreshWorldMap(CNaviMgr::kWorldMapResults);
    LayoutSearch();
}

// While a replay plays, the row comes from the recorded event, as the list control has not been
// clicked. Row -1 still goes through FillDetailList, which empties the details, but it selects and
// records nothing.
void UINavigationV4Wnd::SelectResultRow(intptr_t recorded) {
    const int row = ReplayPlaying() ? static_cast<int>(recorded) : (resultList ? resultList->selectedRow : -1);
    FillDetailList(row);
    if (row != -1) {
        // A newly chosen row starts at its first item.
        source->SetSelectedItem(0);
        if (!source->SelectResult()) {
            source->SetSelectedItem(0);
            source->SelectResult();
        }
        if (detailList) {
            detailList->selectedRow = source->GetSelectedItem();
            detailList->Invalidate();
        }
        CNaviMgr::RefreshWorldMap(CNaviMgr::kWorldMapSelection);
        Invalidate();
        RecordWindowEvent(kResultListId, row, 0, 0);
    }
    Invalidate();
}

// Takes its item in the same way as SelectResultRow takes its row. Without an item nothing is
// selected or recorded, only redrawn.
void UINavigationV4Wnd::SelectDetailRow(intptr_t recorded) {
    const int item = ReplayPlaying() ? static_cast<int>(recorded) : (detailList ? detailList->selectedRow : -1);
    if (item != -1) {
        SelectDetail(item);
        RecordWindowEvent(kDetailListId, item, 0, 0);
    }
    Invalidate();
}

// With a guided target, back switches between the guide and search views. Without one it has an
// effect only in the share view, where the guidance state decides which view returns.
void UINavigationV4Wnd::GoBack() {
    const NaviTarget guided = source->GetGuidedTarget();
    const int view = source->GetWindowView();
    const bool guiding = source->GetGuidanceState() == 2;
    if (guided.entry) {
        // The guide view leads to search, and so does the share view when no guidance runs. The
        // search view, or the share view during guidance, leads to the guide.
        if (view == kViewGuide || (view == kViewShare && !guiding)) {
            source->SetWindowView(kViewSearch);
            source->SelectResult();
        } else {
            source->SetWindowView(kViewGuide);
            source->SelectRouteStep(source->GetRouteStepIndex());
        }
        UpdateLayout();
        return;
    }
    if (view != kViewShare) return;
    if (guiding) {
        LayoutGuide();
        source->SetWindowView(kViewGuide);
        source->SelectRouteStep(source->GetRouteStepIndex());
    } else {
        LayoutSearch();
        source->SetWindowView(kViewSearch);
        source->SelectResult();
    }
}

// Closing takes two steps while guidance runs: the first close ends the guidance after a question
// and leaves the window open, and the next one closes it.
void UINavigationV4Wnd::CloseNavigation() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (source->GetGuidanceState() == 2) {
        // Any answer other than yes returns before anything has changed, so the route goes on.
        if (mgr.MessageBox(MsgStr(2239), 2, 1, 0, 0, kMessageBoxCaption, 280, 120) != kNaviAnswerYes) return;
        source->SetGuidanceState(1);
        source->SetWindowView(kViewSearch);
        source->ClearGuidance();
        mgr.DeleteWindow(314);
        UpdateLayout();
        CNaviMgr::RefreshWorldMap(CNaviMgr::kWorldMapClearRoute);
        return;
    }
    if (mgr.GetWindow(140)) SendMsg(this, 6, kMinimiseId);
    source->SetWindowView(kViewSearch);
    source->SetSimpleMode(0);
    source->Reset(true);
    CNaviMgr::RefreshWorldMap(CNaviMgr::kWorldMapClearMarks);
    mgr.DeleteWindow(314);
    // Comes last because it removes this very window by its id; no member may be used after it.
    mgr.DeleteWindow(kWindowId);
}

// Code 0 from UseSelectedAsTarget lets the route search run, and the search's own code then
// replaces it. The view changes only when that code is zero or more, but ShowResult gets the code
// in either case, so a failure is reported as well.
void UINavigationV4Wnd::GuideToTarget() {
    Invalidate();
    int code = source->UseSelectedAsTarget();
    if (code == 0) {
        const NaviTarget guided = source->GetGuidedTarget();
        code = source->Search(guided.x, guided.y);
        if (code >= 0) {
            source->SetWindowView(kViewGuide);
            source->SelectRouteStep(source->GetRouteStepIndex());
            CNaviMgr::RefreshWorldMap(CNaviMgr::kWorldMapRoute);
        }
    }
    source->ShowResult(code, 1);
    UpdateLayout();
    if (UIWindow* guide = UIWindowMgr::GetInstance().GetWindow(314)) guide->SendMsg(this, 60);
}

// Kinds 0 and 1 name a whole map, so the share view opens and the link waits for a click that
// picks the cell. Other kinds send their link at once.
void UINavigationV4Wnd::ShareTarget() {
    const std::string mapName = source->GetSelectedMapName();
    if (mapName.empty()) return;
    const NaviTarget target = source->GetSelectedTarget();
    if (target.kind == 0 || target.kind == 1) {
        LayoutGuide();
        source->SetWindowView(kViewShare);
        shareHintEnd = tal::platform::TimeGetTime() + kShareHintMs;
        return;
    }
    // Kept for a target that has no object position, so both coordinates become "g8" in the link.
    int sx = kNaviNoCoordinate, sy = kNaviNoCoordinate;
    if (target.kind == 2 && target.Object()) std::tie(sx, sy) = target.Object()->GetPos();
    SharePosition(mapName, sx, sy);
}

// Brings the keyboard focus to a control that can take the link and sends the text there. The
// search box does not count as one, because the link would end up in the search text.
bool UINavigationV4Wnd::SharePosition(const std::string& mapName, int px, int py) {
    const std::string text = MakeNaviLink(mapName, px, py);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    tal::ui::ChatWindowAccess* chat = mgr.ChatAccess();
    UIWindow* focus = mgr.GetFocus();
    if (focus && focus != searchEdit) {
        if (mgr.IsChatInputFocused() && !mgr.m_chatMode && chat) chat->ToggleInput();
    } else if (mgr.m_chatMode) {
        mgr.FocusChatEdit();
    } else if (chat) {
        chat->ToggleInput();
    }
    // The focus is read again since the calls above may have moved it. If it is still missing or
    // in the search box, nothing is sent and the result is false.
    focus = mgr.GetFocus();
    if (!focus || focus == searchEdit) return false;
    // The pointer belongs to a local string and is valid only during this call, so a receiver that
    // keeps the text must copy it.
    focus->SendMsg(this, 153, reinterpret_cast<intptr_t>(text.c_str()));
    return true;
}

// In simple mode a click only starts the fade. In the share view it picks the cell to share; a
// click outside the map area sends nothing.
void UINavigationV4Wnd::OnLBtnUp(int px, int py) {
    UIFrameWnd::OnLBtnUp(px, py);
    if (!source) return;
    if (source->GetSimpleMode() == 1) {
        StartFade(kNaviFadeClick);
        return;
    }
    if (source->GetWindowView() != kViewShare) return;
    const NaviTarget target = source->GetSelectedTarget();
    const std::string mapName = source->GetSelectedMapName();
    const CNavi_Map* map = source->FindMap(mapName);
    if (!map) return;
    int cx = 0, cy = 0;
    if (ShareClickToCell(px, py, map->GetWidth(), map->GetHeight(), cx, cy)) SharePosition(mapName, cx, cy);
    (void)target;
}

// Numbers outside 1 to 8 are ignored. The icon number is part of the picture names, so 3 loads the
// names ending in "3_normal", "3_over" and "3_press" as button states 0, 1 and 2.
void UINavigationV4Wnd::SetRoadIcon(int number) {
    if (number < 1 || number > 8 || !source) return;
    source->SetRoadIcon(number);
    if (roadIconButton) {
        const std::string stem =
            std::string(TAL_UI_FOLDER "navigation_interface3\\btn_roadIocn_select") + std::to_string(number);
        const std::string names[] = {stem + "_normal.bmp", stem + "_over.bmp", stem + "_press.bmp"};
        for (int state = 0; state < 3; ++state) {
            // The name is kept even while its picture is missing.
            roadIconButton->SetBitmapName(names[state], state);
            roadIconButton->bitmapNames[state] = names[state];
        }
        roadIconButton->Invalidate();
    }
    // Runs even without a button, because the source's own icon number has changed.
    source->ReloadGridNames();
}

void UINavigationV4Wnd::OpenAirshipTrip() {
    if (source) UIPrivateAirplaneWnd::Open(*source);
}
