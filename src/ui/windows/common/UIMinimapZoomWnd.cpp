/*
 * Lays a row of buttons over the minimap and adds a marker button for each facility the town table
 * lists for the current map. Clicks and marker updates both arrive as message 6, with the control
 * or command id in the first argument. A facility's number ties it all together: it is the key in
 * markers, the offset of its button's id and the index used to look it up again when navigation
 * starts. The cell shown is polled in OnProcess and redrawn when it differs from the one last
 * drawn.
 */
#include "ui/windows/common/UIMinimapZoomWnd.h"

#include "gamestate/CGameState.h"
#include "script/CTownInfoMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/CCreateLineInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>
#include <cstring>
#include <string>

uint8_t UIMinimapZoomWnd::markersShown = 0;
std::function<bool(int&, int&)> UIMinimapZoomWnd::playerCell;

namespace {

constexpr int kMinimapPanelRowY = 128;
constexpr int kMinimapNoMapMsg = 2767;
constexpr int kMinimapMapWnd = 273;
constexpr int kMinimapWorldMapWnd = 140;
const char* const kMinimapCaption = kMessageBoxCaption;

struct MinimapPanelButton {
    int id;
    int fromRight;  // 0: x is 1 from the left
    const char* base;
    int toolTipMsg;
};

// The four buttons counted from the right edge stand 14 pixels apart, at 55, 41, 27 and 13.
constexpr MinimapPanelButton kMinimapPanelButtons[] = {
    {UIMinimapZoomWnd::kMarkersId, 0, "object", 2855},   {UIMinimapZoomWnd::kZoomInId, 55, "plus", 2856},
    {UIMinimapZoomWnd::kZoomOutId, 41, "minus", 2857},   {UIMinimapZoomWnd::kMapId, 27, "mini", 2858},
    {UIMinimapZoomWnd::kWorldMapId, 13, "viewon", 2859},
};

// The map the player is on, as the game state keeps it (no extension).
std::string MinimapCurrentMap() {
    const auto& current = GetGameState().m_serverClock.currentMap;
    // strnlen stops at the array's end, so a name that fills it without a terminator is still read
    // within bounds.
    std::string name(current.data(), strnlen(current.data(), current.size()));
    // Cuts at the first dot, so "town.rsw" becomes "town". With no dot, find returns npos and the
    // whole name stays.
    return name.substr(0, name.find('.'));
}

void MinimapToggle(int id) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (!mgr.DeleteWindow(id)) mgr.MakeWindow(id);
}

}  // namespace

// The sum comes to zoom * 4 / 3. From 1 the steps are about 1.33, 1.78, 2.37 and 3.16, and the
// next, about 4.21, is held at 4.
float UIMinimapZoomWnd::ZoomIn(float zoom) {
    const float next = (zoom / 3.0f + zoom) * 0.25f + zoom;
    return next > kMaxZoom ? kMaxZoom : next;
}

// Takes three quarters, which undoes one ZoomIn step unless a limit was hit. From 4 the steps are
// 3, 2.25, about 1.69 and 1.27, then 1.
float UIMinimapZoomWnd::ZoomOut(float zoom) {
    const float next = zoom - zoom * 0.25f;
    return next < kMinZoom ? kMinZoom : next;
}

void UIMinimapZoomWnd::OnCreate(int, int) {
    for (const MinimapPanelButton& b : kMinimapPanelButtons) {
        const std::string base = std::string("minimap\\i_") + b.base;
        const std::string tip = MsgStr(b.toolTipMsg);
        const int bx = b.fromRight ? width - b.fromRight : 1;
        if (UIWindow* made = MakeBitmapButton(b.id, bx, kMinimapPanelRowY, base.c_str(), tip.c_str(), true))
            buttons.push_back(made);
    }
    // Applies the game state's button flag to the buttons just made, so it has to follow the loop
    // that fills the list.
    SendMsg(this, 6, kPanelButtonsId);

    const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    if (!towns) return;
    const std::string map = MinimapCurrentMap();
    // The table gives no count: numbers are tried from 0 until an entry without an icon marks the
    // end.
    for (int n = 0;; ++n) {
        const CTownInfoMgr::lcTownInfo info = towns->GetTownInfo(map, n);
        if (info.icon.empty()) break;
        UIBitmapButton* marker =
            AddBitmapButton(*this, kFirstFacilityId + n, 0, 0, SamePictures(info.icon), kPressableSize);
        marker->SetToolTip(info.name.c_str());
        // Markers start disabled at 0, 0; a kShowMarkerId message gives them their place.
        marker->SetEnabled(false);
        markers[n] = marker;
    }
}

void UIMinimapZoomWnd::CurrentCell(int& cellX, int& cellY) {
    // Both values are reset when the callback is unset or fails, even if it had already written
    // one of them.
    if (!playerCell || !playerCell(cellX, cellY)) cellX = cellY = 0;
}

void UIMinimapZoomWnd::OnProcess() {
    int cx = 0, cy = 0;
    CurrentCell(cx, cy);
    if (cx != drawnCellX_ || cy != drawnCellY_) Invalidate();
}

void UIMinimapZoomWnd::OnDraw() {
    ClearDC(0xFFFF00FF);
    int cx = 0, cy = 0;
    CurrentCell(cx, cy);
    // Remembered for OnProcess, which compares against it; without this the panel would be
    // invalidated again on each pass.
    drawnCellX_ = cx;
    drawnCellY_ = cy;
    char text[48];
    std::snprintf(text, sizeof text, " %d  %d", cx, cy);
    // The black copy one pixel to the left serves as a shadow for the white text drawn over it.
    TextOut(19, kMinimapPanelRowY, text, 0, 0, 12, 0x000000, false, false);
    TextOut(20, kMinimapPanelRowY, text, 0, 0, 12, 0xFFFFFF, false, false);
}

// Looks the facility up again by number on the map the player is on now, and does nothing if that
// map has no such entry.
void UIMinimapZoomWnd::StartFacilityNavi(int facility) {
    const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    if (!towns) return;
    const std::string map = MinimapCurrentMap();
    const CTownInfoMgr::lcTownInfo info = towns->GetTownInfo(map, facility);
    if (info.icon.empty()) return;
    // Target kind 0, options 5 ("101"), no guide window ("0"), target 1002.
    RunLink(tagged::kNavi, {map, std::to_string(info.x), std::to_string(info.y), "0", "101", "0", "1002"});
}

int UIMinimapZoomWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Other messages go directly to UIWindow, passing over the frame class's own handling.
    if (msg != 6) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (a) {
        case kMarkersId:
            markersShown = markersShown ? 0 : 1;
            for (auto& [n, marker] : markers) marker->SetEnabled(markersShown != 0);
            Invalidate();
            return 0;
        // The zoom lives in the window manager, so it does not depend on this panel staying open.
        case kZoomInId: mgr.m_minimapZoomWnd = ZoomIn(mgr.m_minimapZoomWnd); return 0;
        case kZoomOutId: mgr.m_minimapZoomWnd = ZoomOut(mgr.m_minimapZoomWnd); return 0;
        case kMapId:
            if (GetGameState().HasMinimap())
                MinimapToggle(kMinimapMapWnd);
            else
                mgr.MessageBox(MsgStr(kMinimapNoMapMsg), 0, 1, 0, 0, kMinimapCaption, 280, 120);
            return 0;
        case kWorldMapId: MinimapToggle(kMinimapWorldMapWnd); return 0;
        // b is the facility number, c and d a screen position. Subtracting the panel's corner
        // makes it relative: 700 on the screen with the panel at 650 gives 50. The qualified call
        // runs the base Move even if the button class overrides it.
        case kShowMarkerId: {
            const auto it = markers.find(static_cast<int>(b));
            if (it == markers.end()) return 0;
            it->second->SetEnabled(true);
            it->second->UIWindow::Move(static_cast<int>(c) - x, static_cast<int>(d) - y);
            Invalidate();
            return 0;
        }
        case kHideMarkerId: {
            const auto it = markers.find(static_cast<int>(b));
            if (it == markers.end()) return 0;
            it->second->SetEnabled(false);
            Invalidate();
            return 0;
        }
        case kPanelButtonsId: {
            const bool on = GetGameState().m_minimapPanelButtons != 0;
            // Covers the panel's own row; the facility markers are kept in a separate map and are
            // not touched.
            for (UIWindow* button : buttons)
                if (auto* asButton = dynamic_cast<UIButton*>(button)) asButton->SetEnabled(on);
            Invalidate();
            return 0;
        }
        default:
            // The command ids above are all below 1000, so they cannot clash with facilities. Id
            // 1003 starts navigation to facility 3.
            if (a >= kFirstFacilityId) StartFacilityNavi(static_cast<int>(a - kFirstFacilityId));
            return 0;
    }
}
