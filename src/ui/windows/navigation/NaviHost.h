#pragma once
// What navigation needs of the world, which it does not reach into: the game
// mode implements this and installs it with CNaviMgr::SetHost. Without a host
// (tests, login) navigation sees no map and no player.
#include <cstdint>
#include <string>

class NaviHost {
public:
    virtual ~NaviHost() = default;
    // The name of the map the player is on; empty outside a map.
    virtual std::string CurrentMapName() = 0;
    // False when there is no player.
    virtual bool PlayerCell(int& x, int& y) = 0;

    // ---- path searches on a map's cell grid --------------------------------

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
