// The ground markers: arrows along the in-map path near the player and the
// animated location marker on the goal cell, drawn through the host.
#include "foundation/MessageFormat.h"
#include "platform/Clock.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"

#include <cstdlib>
#include <string>

namespace {

// The first number is the road icon, the second the direction from 0 to 7.
constexpr const char* kMarkersGridFormat = TAL_UI_FOLDER "navigation_interface3\\navi_grid%d_%d.tga";
constexpr const char* kMarkersLocationFormat = TAL_UI_FOLDER "navigation_interface3\\location%d.tga";
constexpr uint32_t kMarkersBright = 0xEEFFFFFF;
constexpr uint32_t kMarkersDim = 0x99FFFFFF;
// Measured on each axis separately, so arrows appear in a square of 21 by 21 cells around the
// player.
constexpr int kMarkersReach = 10;
// The test is "greater than", so a frame lasts at least 150 ms.
constexpr uint32_t kMarkersFrameMs = 149;

// Shared by every draw: the marker's frame (1..4) and when it last changed.
int g_markersFrame = 1;
uint32_t g_markersFrameTime = 0;

}  // namespace

void CNaviMgr::ReloadGridNames() {
    for (int i = 0; i < 8; ++i) gridNames_[i] = tal::FormatMessageText(kMarkersGridFormat, {roadIcon_, i});
}

const std::string& CNaviMgr::GetGridName(int direction) const {
    // Names are built on first use. Testing the first slot is enough, because all eight are filled
    // together.
    if (gridNames_[0].empty())
        for (int i = 0; i < 8; ++i) gridNames_[i] = tal::FormatMessageText(kMarkersGridFormat, {roadIcon_, i});
    // The mask keeps the index in range: 8 becomes 0 and -1 becomes 7.
    return gridNames_[direction & 7];
}

void CNaviMgr::SetRoadIcon(int number) {
    // The number must be set before the reload, which builds the names from it.
    roadIcon_ = number;
    ReloadGridNames();
}

void CNaviMgr::DrawGroundMarkers(void* renderContext) {
    const uint32_t now = tal::platform::TimeGetTime();
    if (arrowFlag_) {
        const std::vector<NaviPathCell>& path = GetInMapPath();
        if (path.size() < 3) return;
        int px = 0, py = 0;
        if (!NaviGetPlayerCell(px, py)) px = py = 0;
        // Tenths of the current second, 0 to 9: a clock of 12345 gives 345 / 100 = 3.
        const int phase = static_cast<int>(now % 1000 / 100);
        bool drawn = false;
        // Takes every second cell and leaves out both ends of the path, so a path of three cells
        // shows one arrow. Writing `i + 1 < size` avoids subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < path.size(); i += 2) {
            const NaviPathCell& cell = path[i];
            if (std::abs(cell.x - px) > kMarkersReach || std::abs(cell.y - py) > kMarkersReach) continue;
            // Since i is odd, cells 3, 13 and 23 are bright in phase 3 and all arrows are dim in
            // even phases. The light thus moves along the path once a second.
            const uint32_t colour = static_cast<int>(i % 10) == phase ? kMarkersBright : kMarkersDim;
            if (host_ && host_->DrawCellDecal(renderContext, cell.x, cell.y, colour, GetGridName(cell.dir)))
                drawn = true;
        }
        if (!drawn) {
            // The player left the path: find it again from where they stand.
            const NaviPathCell last = path.back();
            FindPathInMap(px, py, last.x, last.y, true);
        }
    }
    if (locationMarker_ && GetGoalMap() && host_ && GetGoalMap()->GetName() == host_->CurrentMapName()) {
        // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps
        // round to zero.
        if (now - g_markersFrameTime > kMarkersFrameMs) {
            // Steps 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
            g_markersFrame = g_markersFrame % 4 + 1;
            g_markersFrameTime = now;
        }
        const auto [gx, gy] = GetGoalPos();
        host_->DrawCellMarker(renderContext, gx, gy,
                              tal::FormatMessageText(kMarkersLocationFormat, {g_markersFrame}));
    }
}
