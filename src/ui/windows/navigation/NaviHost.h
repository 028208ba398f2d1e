#pragma once
// What navigation needs of the world, which it does not reach into: the game
// mode implements this and installs it with CNaviMgr::SetHost. Without a host
// (tests, login) navigation sees no map and no player.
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
};
