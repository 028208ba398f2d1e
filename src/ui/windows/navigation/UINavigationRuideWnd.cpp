/*
 * Lists the current route as text rows, taken from the navigation source that the constructor
 * fetches. Creation fills the list once, and later messages rebuild it from scratch, so no row
 * outlives a route change once a refresh arrives. The window keeps no copy of the route besides
 * the rows.
 */
#include "ui/windows/navigation/UINavigationRuideWnd.h"

#include "foundation/StringUtils.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/NaviWindowSource.h"
#include "ui/windows/navigation/UIListBox_NaviSearch.h"

#include <algorithm>
#include <string>

namespace {

// Cuts by bytes, not characters: a text of 60 bytes keeps its first 49.
std::string RuideRowText(std::string text) {
    if (text.size() > UINavigationRuideWnd::kRowLimit) text.resize(UINavigationRuideWnd::kRowLimit);
    return text;
}

}  // namespace

UINavigationRuideWnd::UINavigationRuideWnd() {
    windowId = kWindowId;
    source = GetNaviWindowSource();
}

void UINavigationRuideWnd::OnCreate(int w, int) {
    MakeCloseButton(MsgStr(3045).c_str());
    list = new UIListBox_NaviSearch;
    list->Create(w - 4, 293);
    list->Move(2, 20);
    list->windowId = kListId;
    list->selectedRow = -1;
    AddChild(list);
    FillRouteList();
}

void UINavigationRuideWnd::FillRouteList() {
    if (!list) return;
    // The reset comes before the source test, so a missing source leaves an empty list, not old
    // rows.
    list->Reset();
    if (!source) return;
    const int length = source->GetRouteLength();
    for (int i = 0; i < length; ++i) {
        const CNavi_Link* link = source->GetRouteLink(i);
        if (!link) continue;
        const CNavi_Map* map = link->GetMap();
        const auto [lx, ly] = link->GetPos();
        list->AddRow(i == 0 ? UIListBox_NaviSearch::kIconStart : UIListBox_NaviSearch::kIconStep,
                     RuideRowText(FormatString("%s (%d %d)", map ? map->GetName().c_str() : "", lx, ly)));
    }
    // The target row follows the links even when the route has none. A goal x below 1 means no
    // position is shown: x 0 gives the bare name, 120 and 80 give the name with (120 80).
    const CNavi_Map* goal = source->GetGoalMap();
    const auto [gx, gy] = source->GetGoalPos();
    const std::string name = goal ? goal->GetName() : std::string();
    list->AddRow(UIListBox_NaviSearch::kIconTarget,
                 RuideRowText(gx < 1 ? name : FormatString("%s (%d %d)", name.c_str(), gx, gy)));
}

void UINavigationRuideWnd::OnDraw() {
    ClearDC(kColourKey);
    FillBox(0, 0, std::min(width, 272), std::min(height, 338), 0xCCCCCC);
    DrawBody(17, 0, nullptr);
    DrawTitleBar(false, MsgStr(3204).c_str());
    DrawButtonBar(0, 0, 1);
}

int UINavigationRuideWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == 6 && a == kCloseId) {
        // Commands other than close fall through to the refill, just as kMsgRefresh does.
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    } else if (msg == 6 || msg == kMsgRefresh) {
        FillRouteList();
        Invalidate();
    }
    return 0;
}
