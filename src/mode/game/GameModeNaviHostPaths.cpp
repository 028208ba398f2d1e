// Path searches for navigation on any map's grid: the loaded world's, or
// another map's grid loaded by name, with the last two kept.
#include "mode/game/GameModeNaviHost.h"

#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "resource/C3dAttr.h"
#include "world/CWorld.h"
#include "world/PathRecord.h"

#include <algorithm>

namespace tal {

namespace {

constexpr size_t kNaviHostKeptGrids = 2;
// Walkers that stop at water.
constexpr int kNaviHostMoveType = 14;

// An empty grid is answered as null as well, so one null test covers no mode, no world, no
// attributes and a zero width or height.
const C3dAttr* NaviHostWorldGrid() {
    CGameMode* mode = GetGameMode();
    if (!mode || !mode->world || !mode->world->attr) return nullptr;
    const C3dAttr* grid = mode->world->attr;
    return grid->width > 0 && grid->height > 0 ? grid : nullptr;
}

// Map names come from data and the server: never a path out of the folder.
bool NaviHostPlainName(const std::string& name) {
    // An embedded zero is refused because code that reads the name as a C string would stop there
    // and see a different name. The ".." test covers the whole name, so "a..b" is refused too.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

CPathFinder& GameModeNaviHost::PathFinder() {
    // Set again on each access, so that no search runs without it; reach finder_ through here
    // rather than directly.
    finder_.wholeGrid = 1;
    return finder_;
}

// Without a usable world grid the finder is left with none, so later searches fail instead of
// running on the grid chosen before.
bool GameModeNaviHost::UseWorldGrid() {
    const C3dAttr* grid = NaviHostWorldGrid();
    PathFinder().SetAttr(grid);
    onWorldGrid_ = grid != nullptr;
    return onWorldGrid_;
}

bool GameModeNaviHost::UseMapGrid(const std::string& mapName) {
    // Cleared before anything else, or the next search would put the world's grid back in place of
    // the map chosen here.
    onWorldGrid_ = false;
    CPathFinder& finder = PathFinder();
    if (!NaviHostPlainName(mapName)) {
        finder.SetAttr(nullptr);
        return false;
    }
    finder.SetMap(mapName);
    // Taking the name out before putting it in front keeps it in the list once. With {b, a} kept,
    // asking for a gives {a, b}; asking for c gives {c, b, a}, and a is dropped from both the
    // cache and the list. The map just chosen is at the front, so trimming from the back cannot
    // drop it.
    keptGrids_.erase(std::remove(keptGrids_.begin(), keptGrids_.end(), mapName), keptGrids_.end());
    keptGrids_.push_front(mapName);
    while (keptGrids_.size() > kNaviHostKeptGrids) {
        finder.attrCache.erase(keptGrids_.back());
        keptGrids_.pop_back();
    }
    return finder.attr && finder.attr->width > 0 && finder.attr->height > 0;
}

bool GameModeNaviHost::IsCellPassable(int x, int y) {
    CPathFinder& finder = PathFinder();
    if (onWorldGrid_) finder.SetAttr(NaviHostWorldGrid());
    return finder.IsPassable(x, y);
}

bool GameModeNaviHost::FindGridPath(int startTime, int sx, int sy, int dx, int dy, int speed,
                                    std::vector<NaviPathCell>& cells) {
    CPathFinder& finder = PathFinder();
    if (onWorldGrid_) finder.SetAttr(NaviHostWorldGrid());
    if (!finder.attr) return false;
    PathRecord path;
    const bool found = finder.FindPath(static_cast<uint32_t>(startTime), sx, sy, 8, 8, dx, dy, speed, path,
                                       kNaviHostMoveType);
    // Reset after each search, found or not, before the result is looked at. The caller's cells
    // are cleared only after a success, so a failed search leaves them as they were.
    finder.Reset();
    if (!found) return false;
    cells.clear();
    cells.reserve(path.cells.size());
    for (const PathCell& c : path.cells) cells.push_back({c.x, c.y, c.dir});
    return true;
}

}  // namespace tal
