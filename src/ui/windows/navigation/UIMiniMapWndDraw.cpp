// The mini map's canvas: the title with the map and the player's cell, the
// darkened map picture, portal points and, while shown, the member points.
// The buttons (player, boss, facilities, quests, memos) draw themselves over it.
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include "3dlib/CDCBitmap.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"

#include <cstdio>

namespace {

constexpr uint32_t kMiniMapAreaGrey = 0xFFAAAAAA;
constexpr int kMiniMapDarken = -50;

// The points are already window pixels and go to DrawBitmap unconverted. With placedOnly a point
// counts as placed only if both values are above zero, so (0, 0) and (-100, 50) are skipped.
void DrawMiniMapPoints(UIMiniMapWnd& window, const std::vector<std::pair<int, int>>& points, const char* picture,
                       bool placedOnly) {
    CBitmapRes* bitmap = tal::ui::GetUiBitmap(picture);
    if (!bitmap) return;
    for (const auto& [px, py] : points) {
        if (placedOnly && (px <= 0 || py <= 0)) continue;
        window.DrawBitmap(px, py, bitmap, true);
    }
}

}  // namespace

void UIMiniMapWnd::OnDraw() {
    const std::string map = CurrentMapName();
    int cellX = 0, cellY = 0;
    // Without a host the title shows cell 0 0.
    if (NaviHost* host = CNaviMgr::GetInstance().GetHost()) host->PlayerCell(cellX, cellY);
    // The lookup wants the file name, while CurrentMapName gives it without the extension.
    const std::string display = map.empty() ? std::string() : GetGameState().GetMapInfoByName(map + ".rsw");
    char title[256];
    // A longer title is cut to 255 characters and still ends in a null.
    std::snprintf(title, sizeof title, "%s ( %s ) %d %d", display.c_str(), map.c_str(), cellX, cellY);
    ClearDC(kColourKey);
    const int top = DrawTitleBar(false, title);
    // Falls back to 17 when the title bar reports no height.
    DrawBody(top > 0 ? top : 17, 0, nullptr);
    DrawButtonBar(0, 0, 1);

    // The grey stays visible when there is no map or its picture cannot be loaded.
    FillBox(kAreaX, kAreaY, kAreaSide, kAreaSide, kMiniMapAreaGrey);
    if (!map.empty()) {
        const std::string picture = std::string(TAL_UI_FOLDER "map\\") + map + ".bmp";
        if (CBitmapRes* bitmap = tal::ui::GetUiBitmap(picture)) {
            DrawBitmap(kAreaX, kAreaY, bitmap, true);
            // Done before the points are drawn, so they keep their full brightness over the
            // darkened map.
            if (canvas) canvas->AdjustBrightness(kAreaX, kAreaY, kAreaSide, kAreaSide, kMiniMapDarken);
        }
    }
    DrawMiniMapPoints(*this, MarkPoints[kWarpKind], TAL_UI_FOLDER "minimap\\warp.bmp", false);
    // Member points are left out too when the check box is missing. Party points come after guild
    // points and so lie on top where they overlap.
    if (MemberCheck && MemberCheck->state != 0) {
        DrawMiniMapPoints(*this, MarkPoints[kGuildKind], TAL_UI_FOLDER "minimap\\guild.bmp", true);
        DrawMiniMapPoints(*this, MarkPoints[kPartyKind], TAL_UI_FOLDER "minimap\\Party.bmp", true);
    }
    // The store the store search asked to open.
    const StoreSearch& found = GetGameState().m_storeSearch;
    // The two ids are used as cell x and y; a negative one means there is no store to mark.
    if (found.ids[0] >= 0 && found.ids[1] >= 0) {
        if (CBitmapRes* mark = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\search_store.bmp")) {
            // Half the picture's width serves as k on both axes: a mark 24 wide is moved 12 pixels
            // left and 12 up.
            const auto [sx, sy] = CellToPixel(found.ids[0], found.ids[1], mark->width / 2);
            DrawBitmap(sx, sy, mark, true);
        }
    }
}
