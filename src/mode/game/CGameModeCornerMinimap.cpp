// The minimap in the top-right corner: the map's picture under window 14,
// zoomed by the panel's buttons around the player, a mark for the player,
// and the facility markers the panel shows over it.
#include "mode/game/CGameModeCornerMinimap.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ModeDrawing.h"
#include "mode/game/CGameMode.h"
#include "resource/CResMgr.h"
#include "script/CTownInfoMgr.h"
#include "script/UiPath.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMinimapZoomWnd.h"
#include "ui/controls/UIButton.h"

#include <algorithm>
#include <cmath>

namespace {

// The corner map is drawn here and the panel's facility markers are kept in step with it.
// MakeCornerMinimapView works out which part of the map is visible, and CornerCellToScreen places
// cells through that view. UpdateCornerMinimap first drops marker records that belong to an older
// panel or map, then sends the panel the marker changes, and draws the picture and the player's
// mark last. A message may close the panel, so it is looked up again after each one before its
// pointer is used further.
constexpr int kCornerPanelId = UIMinimapZoomWnd::kWindowId;
constexpr float kCornerDepth = 0.99999f;
constexpr uint32_t kCornerPlayerRim = 0xFFFFFFFF;
constexpr uint32_t kCornerPlayerDot = 0xFFE03020;
// Marker indexes the panel can hold; a longer list is cut.
constexpr int kCornerMaxFacilities = 256;

// A name without a dot is kept whole, because substr takes npos as up to the end.
std::string CornerMapBase(const std::string& mapName) { return mapName.substr(0, mapName.find('.')); }

// The box is 2 * half + 1 pixels wide, so x, y is its exact middle: half 2 gives 5 pixels.
void CornerBox(int x, int y, int half, uint32_t colour) {
    tal::DrawTexturedQuad({x - half, y - half, x + half + 1, y + half + 1}, 0, kCornerDepth, colour, nullptr, 0.0f,
                          0.0f, 1.0f, 1.0f);
}

}  // namespace

namespace tal {

// The view is filled only when the result is true; a map without a size is refused before anything
// is written or divided.
bool MakeCornerMinimapView(int mapWidth, int mapHeight, int playerX, int playerY, float zoom, int areaX, int areaY,
                           CornerMinimapView& view) {
    if (mapWidth <= 0 || mapHeight <= 0) return false;
    if (!(zoom >= UIMinimapZoomWnd::kMinZoom)) zoom = UIMinimapZoomWnd::kMinZoom;  // NaN too
    zoom = std::min(zoom, UIMinimapZoomWnd::kMaxZoom);
    // The picture is treated as a square with the map centred in it: a map of 200 by 100 cells
    // gives a side of 200, offsetX 0 and offsetY 50.
    const int square = std::max(mapWidth, mapHeight);
    const double side = square;
    const double shown = side / zoom;
    view.areaX = areaX;
    view.areaY = areaY;
    view.squareCells = square;
    view.offsetX = static_cast<float>((side - mapWidth) * 0.5);
    view.offsetY = static_cast<float>((side - mapHeight) * 0.5);
    // The player's cell centre in the middle, unless that would show past the picture.
    const double cx = std::clamp(static_cast<double>(playerX) + view.offsetX + 0.5, shown / 2, side - shown / 2);
    // With side 200 and 50 cells shown, the centre stays between 25 and 175, so a player at 10.5
    // gives 25 and the view ends at the picture's edge. std::clamp needs its lower bound not above
    // the upper, which holds while zoom is at least 1.
    const double cy = std::clamp(static_cast<double>(playerY) + view.offsetY + 0.5, shown / 2, side - shown / 2);
    view.left = static_cast<float>(cx - shown / 2);
    // Cell rows count upward and screen rows downward, so the top edge is the larger cell
    // coordinate.
    view.top = static_cast<float>(cy + shown / 2);
    view.pixelsPerCell = static_cast<float>(CornerMinimapView::kSide / shown);
    view.u0 = static_cast<float>(view.left / side);
    view.u1 = static_cast<float>((view.left + shown) / side);
    // The picture's v runs downward from the map's highest row: with side 200, shown 50 and top
    // 50, v0 is 0.75 and v1 is 1.
    view.v0 = static_cast<float>((side - view.top) / side);
    view.v1 = static_cast<float>((side - view.top + shown) / side);
    return true;
}

bool CornerCellToScreen(const CornerMinimapView& view, int cellX, int cellY, int& screenX, int& screenY) {
    if (view.squareCells <= 0) return false;
    // The offset moves the cell into the padded square and the half aims at its centre, matching
    // how the view was built.
    const double px = (static_cast<double>(cellX) + view.offsetX + 0.5 - view.left) * view.pixelsPerCell;
    const double py = (view.top - (static_cast<double>(cellY) + view.offsetY + 0.5)) * view.pixelsPerCell;
    // Cells from the scripts or the server may be absurd: decided before any int conversion.
    if (!(px >= 0.0 && px < CornerMinimapView::kSide && py >= 0.0 && py < CornerMinimapView::kSide)) return false;
    screenX = view.areaX + static_cast<int>(px);
    screenY = view.areaY + static_cast<int>(py);
    return true;
}

}  // namespace tal

bool CGameMode::UpdateCornerMinimap() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* panel = windows.GetWindow(kCornerPanelId);
    const std::string map = CornerMapBase(mapName);
    // The serial tells a reopened panel from the one the records describe, even if the window id
    // is the same.
    if (!panel || panel->serial != cornerPanelSerial) {
        // A new panel's markers start hidden.
        cornerPanelSerial = panel ? panel->serial : 0;
        cornerMarks.clear();
    }
    if (!panel) return false;
    if (map != cornerMarksMap) {
        // The old map's markers go; the new map has other facilities.
        cornerMarksMap = map;
        std::vector<CornerMarkSent> old;
        // The records are emptied before any message goes out, so an early return below leaves
        // none of the old map's marks behind.
        old.swap(cornerMarks);
        for (size_t n = 0; n < old.size(); ++n) {
            if (!old[n].shown) continue;
            panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kHideMarkerId, static_cast<intptr_t>(n));
            if (windows.GetWindow(kCornerPanelId) != panel) return false;
        }
    }

    tal::CornerMinimapView view;
    int playerX = 0, playerY = 0;
    // The order matters: GetPlayerCell has to fill the player's cell before the view is built from
    // it. A false result does not return yet, since markers still on the panel must first be
    // hidden in the loop below.
    const bool shown = windowFlags.minimapShown != 0 && GetPlayerCell(playerX, playerY) &&
                       tal::MakeCornerMinimapView(GetMapWidth(), GetMapHeight(), playerX, playerY,
                                                  windows.m_minimapZoomWnd, panel->x, panel->y, view);

    // Markers: only what changed since the panel was last told.
    auto* zoomPanel = dynamic_cast<UIMinimapZoomWnd*>(panel);
    const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    for (int n = 0; towns && n < kCornerMaxFacilities; ++n) {
        const CTownInfoMgr::lcTownInfo info = towns->GetTownInfo(map, n);
        // The first entry without an icon ends the town's list.
        if (info.icon.empty()) break;
        if (static_cast<int>(cornerMarks.size()) <= n) cornerMarks.resize(static_cast<size_t>(n) + 1);
        CornerMarkSent& sent = cornerMarks[static_cast<size_t>(n)];
        int sx = 0, sy = 0;
        const bool inside = shown && UIMinimapZoomWnd::markersShown != 0 &&
                            tal::CornerCellToScreen(view, info.x, info.y, sx, sy);
        if (inside) {
            // The marker's middle over the cell.
            if (zoomPanel) {
                if (const auto it = zoomPanel->markers.find(n); it != zoomPanel->markers.end() && it->second) {
                    // Half the size is taken off before the comparison below, so the stored
                    // position is the marker's corner: a marker 16 wide over x 100 is recorded at
                    // 92.
                    sx -= it->second->width / 2;
                    sy -= it->second->height / 2;
                }
            }
            if (sent.shown && sent.x == sx && sent.y == sy) continue;
            sent = {true, sx, sy};
            panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kShowMarkerId, n, sx, sy);
        } else {
            if (!sent.shown) continue;
            sent = {};
            panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kHideMarkerId, n);
        }
        // The message may have closed the panel.
        if (windows.GetWindow(kCornerPanelId) != panel) return false;
    }
    if (!shown) return false;

    if (map != cornerPictureMap) {
        cornerPictureMap = map;
        const std::string picture = ResolveUiPath(std::string(TAL_UI_FOLDER "map\\") + map + ".bmp");
        // The lookup runs once per map; a missing picture is remembered as an empty path, so it is
        // not searched for again until the map changes.
        cornerPicturePath = !map.empty() && CResMgr::GetInstance().ExistsByName(picture) ? picture : std::string();
    }
    if (cornerPicturePath.empty()) return false;
    CTexture* texture = CTexMgr::GetInstance().GetTexture(cornerPicturePath.c_str(), 1, 0);
    if (!texture) return false;
    const int side = tal::CornerMinimapView::kSide;
    tal::DrawTexturedQuad({view.areaX, view.areaY, view.areaX + side, view.areaY + side}, 0, kCornerDepth,
                          windows.m_minimapArgb, texture, view.u0, view.v0, view.u1, view.v1);
    int px = 0, py = 0;
    if (tal::CornerCellToScreen(view, playerX, playerY, px, py)) {
        // The 5-pixel rim goes first and the 3-pixel dot over it, leaving a border one pixel wide.
        CornerBox(px, py, 2, kCornerPlayerRim);
        CornerBox(px, py, 1, kCornerPlayerDot);
    }
    return true;
}
