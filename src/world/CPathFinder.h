#pragma once
// The walking route between two cells of an attribute grid: an A* search
// over the eight neighbours with step costs 10 and 14 and an estimate of ten
// times the Manhattan distance, written as a timed path. The process-wide
// finder of the current map works from a pool of 149 nodes, so a click far
// away or behind a long wall fails quickly; the navigation's own finder may
// search the whole grid and loads other maps' grids by name.
#include "world/PathRecord.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C3dAttr;

struct PathNode {
    int32_t x = 0;
    int32_t y = 0;
    PathNode* parent = nullptr;
    int32_t g = 0;
    int32_t f = 0;
    int32_t state = 0;  // 0 new, 1 open, 2 closed
    int32_t dir = 0;
};

class CPathFinder {
public:
    static constexpr int kPoolNodes = 149;
    // The walker kind that may enter type-5 cells.
    static constexpr int kMoveTypeWaterWalker = 12;

    CPathFinder();
    ~CPathFinder();
    CPathFinder(const CPathFinder&) = delete;
    CPathFinder& operator=(const CPathFinder&) = delete;

    void SetAttr(const C3dAttr* grid) { attr = grid; }
    // The grid of that map (name + ".gat"), cached by exact name; a grid that
    // fails to load stays cached and selected, empty.
    bool SetMap(const std::string& name);
    bool CanMove(int x, int y, int nx, int ny, int moveType) const;
    bool IsPassable(int x, int y) const;
    PathNode* GetNode(int x, int y);
    bool RelaxNeighbour(PathNode* node, int stepCost, int nx, int ny, int dir);
    void Reset();
    // Fills path on success (index 0, cells from the start to the
    // destination with their times); false when start and destination
    // coincide (path untouched), the destination cannot be reached or the
    // node pool runs out (only path.index reset).
    bool FindPath(uint32_t startTime, int startX, int startY, int subX, int subY, int destX, int destY, int speed,
                  PathRecord& path, int moveType);

    const C3dAttr* attr = nullptr;
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t nodeCount = 0;
    std::array<PathNode, kPoolNodes + 1> pool{};
    std::map<std::string, std::unique_ptr<C3dAttr>> attrCache;
    std::vector<PathNode> nodes;
    // The node of a cell: 1 + its index for cells of the grid (0: none),
    // the cells touched by the search (to empty them again), and the nodes of
    // cells off the grid by key y x width + x.
    std::vector<int32_t> cellSlots;
    std::vector<int32_t> touchedCells;
    std::map<int32_t, PathNode*> cellNodes;
    std::vector<PathNode*> open;
    uint8_t wholeGrid = 0;

private:
    PathNode* NodeAt(int32_t index) { return wholeGrid ? &nodes[static_cast<size_t>(index)] : &pool[static_cast<size_t>(index)]; }
    void Push(PathNode* node);
    PathNode* Pop();
    void SiftUp(size_t at);
    void FillPath(PathNode* destination, uint32_t startTime, int startX, int startY, int subX, int subY, int speed,
                  PathRecord& path) const;
};

// The finder of the current map; the game mode gives it the world's grid.
CPathFinder& GetPathFinder();
