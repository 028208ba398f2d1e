#pragma once
// The game mode's side of navigation: the current map, the player's cell,
// path searches on any map's cell grid and the ground markers, over the
// world and the path finder. Program-wide; without a game mode it answers
// "nothing".
#include "ui/windows/navigation/NaviHost.h"
#include "world/CPathFinder.h"

#include <deque>
#include <string>
#include <vector>

class CView;

namespace tal {

class GameModeNaviHost : public NaviHost {
public:
    std::string CurrentMapName() override;
    bool PlayerCell(int& x, int& y) override;

    // ---- path searches on a map's cell grid (GameModeNaviHostPaths.cpp) ----
    bool UseWorldGrid() override;
    bool UseMapGrid(const std::string& mapName) override;
    bool IsCellPassable(int x, int y) override;
    bool FindGridPath(int startTime, int sx, int sy, int dx, int dy, int speed,
                      std::vector<NaviPathCell>& cells) override;
    // The map grids kept loaded, the last used first.
    const std::deque<std::string>& KeptGrids() const { return keptGrids_; }

private:
    // Searches the whole grid: routes cross maps far beyond the actors' pool.
    CPathFinder& PathFinder();
    // The world's grid is asked for again at every search: the world may have
    // been replaced since it was chosen.
    bool onWorldGrid_ = false;
    CPathFinder finder_;
    std::deque<std::string> keptGrids_;

public:
    // ---- ground decals and markers (GameModeNaviHostGround.cpp) ------------
    // The context is the scene drawing's view matrix.
    bool DrawCellDecal(void* context, int x, int y, uint32_t argb, const std::string& texture) override;
    bool DrawCellMarker(void* context, int x, int y, const std::string& texture) override;
};

// Sets the camera's per-frame route drawing to the navigation's ground markers.
void InstallNaviGroundMarkers(CView& view);

}  // namespace tal
