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
#include <utility>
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
    int32_t heapAt = -1;  // its place in the open list, -1 when not in it
};

class CPathFinder {
public:
    static constexpr int kPoolNodes = 149;
    // The walker kind that may enter type-5 cells.
    static constexpr int kMoveTypeWaterWalker = 12;
    // The pool's searches told apart before their marks are all cleared.
    static constexpr uint32_t kNearStamps = 65535;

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

    // Pool searches answered from an earlier one in open ground (see
    // OpenGroundSearch); for tests.
    uint64_t OpenGroundAnswers() const { return openGroundAnswers_; }

    const C3dAttr* attr = nullptr;
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t nodeCount = 0;
    std::array<PathNode, kPoolNodes + 1> pool{};
    std::map<std::string, std::unique_ptr<C3dAttr>> attrCache;
    std::vector<PathNode> nodes;
    // Nodes of cells beside the grid (only ever a start), by cell.
    std::map<std::pair<int32_t, int32_t>, PathNode*> cellNodes;
    uint8_t wholeGrid = 0;

private:
    // A node found by its cell in this search only: entries of earlier
    // searches carry an older stamp, so nothing is cleared between searches.
    // Both modes keep one entry per cell of the grid; the pool's limit is
    // kept by the node count alone.
    struct CellSlot {
        uint32_t stamp = 0;
        int32_t node = 0;
    };
    // Only a start can lie beside the grid: no step leads off it.
    static constexpr size_t kOffGridNodes = 1;
    // The pool's search asks only for cells this close to its start (in
    // steps either way): the n-th node handed out lies at most n steps from
    // the start, and only the neighbours of nodes handed out are asked for.
    static constexpr int kNearReach = kPoolNodes;
    static constexpr int kNearSide = 2 * kNearReach + 1;
    struct GridCells;
    struct NearCells;

    PathNode* NewNode(int x, int y);
    // The node of the on-grid cell (x, y) at index at of the grid, made on
    // first use; nullptr when the pool is used up. Needs PrepareStore().
    PathNode* CellNode(int x, int y, size_t at);
    PathNode* OffGridNode(int x, int y);
    // Sizes the cell entries, the open list (and the whole grid's store) for
    // the grid.
    void PrepareStore();
    // Bit i set: the i-th of the eight steps may be taken from (x, y).
    unsigned StepsFrom(int x, int y, int moveType) const;
    void RelaxFound(PathNode* node, PathNode* n, int stepCost, int nx, int ny, int dir);
    void Push(PathNode* node);
    PathNode* Pop();
    void SiftUp(size_t at);
    // The search proper from the open start; cells finds and records a
    // cell's node by an index that one step changes by a constant.
    template <class Cells>
    bool Search(Cells cells, uint32_t startTime, int startX, int startY, int subX, int subY, int speed,
                PathRecord& path, int moveType);
    void FillPath(PathNode* destination, uint32_t startTime, int startX, int startY, int subX, int subY, int speed,
                  PathRecord& path) const;

    // A pool search whose every expanded cell had open ground all around
    // reads nothing else from the grid, and costs, estimates and ties all
    // depend on cells relative to the start: the same step from any start
    // whose surroundings are open ground hands out the same nodes, moved.
    // Most moves are short hops over open ground, so the nodes of the first
    // such search of each short step are kept (cells from the start) and
    // handed out again wherever every cell that search read is open ground.
    struct OpenGroundSearch {
        // The cells the search read, from the start.
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        int32_t destination = -1;  // its node; -1: nothing kept
        int32_t first = 0, count = 0;  // its nodes in keptNodes_
    };
    static constexpr int kOpenGroundReach = 16;
    static constexpr int kOpenGroundSide = 2 * kOpenGroundReach + 1;
    static constexpr int32_t kOpenGroundMostNodes = 64;
    // The kept searches' nodes share one store, made whole on the first
    // keep: a walk never allocates for it after that, and once it is full
    // the steps not kept yet are searched every time.
    static constexpr size_t kKeptNodes = 16384;
    // The kept search of the step from start to destination; null when the
    // step is too long to keep.
    OpenGroundSearch* OpenGroundOf(int stepX, int stepY);
    // True when every cell of the rectangle lies on the grid and is open ground.
    bool AllOpenGround(int x0, int y0, int x1, int y1) const;

    uint32_t stamp_ = 1;
    std::vector<OpenGroundSearch> openGround_;
    std::vector<PathNode> keptNodes_;
    uint64_t openGroundAnswers_ = 0;
    std::vector<CellSlot> cellSlots_;
    // The pool's search finds its nodes in a square around the start, one
    // entry per cell: the search's stamp (1 to 65,535) in the high half, the
    // node's place in the pool in the low one. It is the same memory for
    // every search, near the start most of all, so it stays in the cache
    // from one search to the next where the grid-wide entries of a big map
    // would not.
    std::vector<uint32_t> near_;
    uint32_t nearStamp_ = 0;
    // The open list, a binary heap on f in the first openSize_ entries. A
    // node enters it at most once, so it is sized once for the most nodes a
    // search can hand out and never grows during one.
    std::vector<PathNode*> open_;
    size_t openSize_ = 0;
};

// The finder of the current map; the game mode gives it the world's grid.
CPathFinder& GetPathFinder();
