// Cells as the windows, actors and handlers ask about them: the map's size,
// the player's cell, distances, steps, directions and reachable cells.
#include "actor/CPlayer.h"
#include "mode/game/CGameMode.h"
#include "resource/C3dAttr.h"
#include "world/CGameObject.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/PathRecord.h"

#include <cmath>
#include <cstdlib>

// Cell questions are answered here from the current world, whose attribute grid gives the map's
// size and the cell types. Without a world or a grid the size is 0 by 0, so no cell lies inside
// the map. The player's cell comes from the actor's world position through WorldToCell.
// IsReachableCell starts its path search from that cell, and FindReachableCellToward probes
// candidates with IsReachableCell.
int CGameMode::GetMapWidth() const { return world && world->attr ? world->attr->width : 0; }

int CGameMode::GetMapHeight() const { return world && world->attr ? world->attr->height : 0; }

bool CGameMode::WorldToCell(float x, float z, int& cellX, int& cellY) {
    int subX = 0, subY = 0;
    return WorldToCellSub(x, z, cellX, cellY, subX, subY);
}

bool CGameMode::GetPlayerCell(int& cellX, int& cellY) {
    CPlayer* player = world ? world->GetPlayer() : nullptr;
    float at[3] = {};
    return player && player->GetWorldPosition(at) && WorldToCell(at[0], at[2], cellX, cellY);
}

float CGameMode::GetViewLongitude() const { return view ? view->longitude : 0.0f; }

float CGameMode::GetViewDestLongitude() const { return view ? view->destLongitude : 0.0f; }

// The axes are tested separately, so n spans a square: with n = 2, (5,5) and (7,3) are within
// reach, (5,5) and (8,5) are not.
bool CGameMode::IsWithinCells(int ax, int ay, int bx, int by, int n) {
    return std::abs(ax - bx) <= n && std::abs(ay - by) <= n;
}

// Each comparison counts as 0 or 1, so an axis moves by at most one cell: from (10,10) toward
// (14,7) the step is (11,9).
void CGameMode::StepToward(int fromX, int fromY, int towardX, int towardY, int& stepX, int& stepY) {
    stepX = fromX + (towardX > fromX) - (towardX < fromX);
    stepY = fromY + (towardY > fromY) - (towardY < fromY);
}

bool CGameMode::IsReachableCell(int x, int y) {
    if (!world || !world->attr || x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return false;
    const AttrCell* cell = world->attr->GetCell(x, y);
    if (!cell || cell->type == 1 || cell->type == 5) return false;
    int px = 0, py = 0;
    // The player's own cell counts as not reachable, and so does every cell while the player's
    // position is unknown.
    if (!GetPlayerCell(px, py) || (px == x && py == y)) return false;
    PathRecord path;
    return GetPathFinder().FindPath(0, px, py, 8, 8, x, y, 150, path, 0);
}

bool CGameMode::FindReachableCellToward(int& x, int& y) {
    int px = 0, py = 0;
    if (!GetPlayerCell(px, py)) return false;
    // Step by step along the line toward the player; the nine cells around
    // each step are tried.
    const int steps = std::max(std::abs(px - x), std::abs(py - y));
    for (int i = 0; i <= steps; ++i) {
        // Starting on the player's cell gives 0 steps; t then stays 0 instead of dividing by zero,
        // and that cell's neighbours are still tried.
        const float t = steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
        // From (10,10) with the player at (16,13) there are 6 steps; step 2 has t = 1/3 and gives
        // (12,11).
        const int cx = x + static_cast<int>(std::lround((px - x) * t));
        const int cy = y + static_cast<int>(std::lround((py - y) * t));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsReachableCell(cx + dx, cy + dy)) {
                    x = cx + dx;
                    y = cy + dy;
                    return true;
                }
    }
    return false;
}
