#pragma once
// What navigation needs of the world, which it does not reach into: the game
// mode implements this and installs it with CNaviMgr::SetHost. Without a host
// (tests, login) navigation sees no map and no player.
#include <cstdint>
#include <string>
#include <vector>

// One cell of a walking path: its place and the direction of the step into it (0..7).
struct NaviPathCell {
    int x = 0;
    int y = 0;
    int dir = 0;
};

class NaviHost {
public:
    virtual ~NaviHost() = default;
    // The name of the map the player is on; empty outside a map.
    virtual std::string CurrentMapName() = 0;
    // False when there is no player.
    virtual bool PlayerCell(int& x, int& y) = 0;

    // ---- path searches on a map's cell grid --------------------------------
    // Later searches run on the loaded world's grid; false without one.
    virtual bool UseWorldGrid() { return false; }
    // Later searches run on that map's grid (name without extension), loaded
    // by name; false when it cannot be loaded.
    virtual bool UseMapGrid(const std::string& /*mapName*/) { return false; }
    virtual bool IsCellPassable(int /*x*/, int /*y*/) { return false; }
    // A walking path on the grid in use, cell types 1 and 5 blocked: the
    // cells in walking order, both ends included. False when there is none,
    // also from a cell to itself.
    virtual bool FindGridPath(int /*startTime*/, int /*sx*/, int /*sy*/, int /*dx*/, int /*dy*/, int /*speed*/,
                              std::vector<NaviPathCell>& /*cells*/) {
        return false;
    }

    // ---- ground decals and markers -----------------------------------------
    // A texture (by name) over one cell of the current ground, blended with
    // the ARGB colour; the context is what the scene drawing passed. False
    // when there is no ground to draw on.
    virtual bool DrawCellDecal(void* /*context*/, int /*x*/, int /*y*/, uint32_t /*argb*/,
                               const std::string& /*texture*/) {
        return false;
    }
    // The texture as a quad standing on the cell.
    virtual bool DrawCellMarker(void* /*context*/, int /*x*/, int /*y*/, const std::string& /*texture*/) {
        return false;
    }
};
