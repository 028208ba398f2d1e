// The world map's navigation drawing: the player's place, the route and labels.
#include "ui/framework/UINavigationWnd.h"

namespace {

constexpr int kNaviMapLabelSize = 12;

}  // namespace

// Gives false, with nothing drawn, when there is no source or it has no player cell. The source
// turns the cell into a map pixel at this zoom.
bool UINavigationWnd::DrawPlayerMarker(int mapX, int mapY, int scale) {
    int cx = 0, cy = 0;
    if (!navi || !navi->PlayerCell(cx, cy)) return false;
    int px = 0, py = 0;
    navi->CellToMapPixel(cx, cy, scale, px, py);
    // Colours are 0x00BBGGRR: a red 3 x 3 box centred on the pixel, then its middle in yellow, so
    // the order matters.
    FillBox(mapX + px - 1, mapY + py - 1, 3, 3, 0x0000FF);
    FillBox(mapX + px, mapY + py, 1, 1, 0x00FFFF);
    return true;
}

void UINavigationWnd::DrawRoutePoints(int mapX, int mapY, int scale) {
    if (!navi) return;
    // Points come at zoom 128, so at scale 64 a point at 100 lands on 50.
    for (const auto& [px, py] : navi->RoutePoints())
        FillBox(mapX + static_cast<int>(static_cast<float>(px) * static_cast<float>(scale) / 128.0f),
                mapY + static_cast<int>(static_cast<float>(py) * static_cast<float>(scale) / 128.0f), 2, 2,
                0xF0F00A);
}

void UINavigationWnd::DrawLabels(int pageKey) {
    if (!navi) return;
    for (const NaviLabel& label : navi->Labels()) {
        if (label.pageKey != pageKey) continue;
        // The dark copy goes first, one pixel down and right, to lie under the light one.
        TextOut(label.x + 1, label.y + 1, label.text.c_str(), 0, 0, kNaviMapLabelSize, 0x1E1E1E, false, false);
        TextOut(label.x, label.y, label.text.c_str(), 0, 0, kNaviMapLabelSize, 0xE6E6E6, false, false);
    }
}
