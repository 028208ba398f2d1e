#include "world/CPathFinder.h"

#include "resource/C3dAttr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Step {
    int dx, dy, cost, dir;
};
// The order the neighbours are relaxed in.
constexpr Step kSteps[8] = {{1, -1, 14, 5}, {1, 0, 10, 6},  {1, 1, 14, 7},   {0, 1, 10, 0},
                            {-1, 1, 14, 1}, {-1, 0, 10, 2}, {-1, -1, 14, 3}, {0, -1, 10, 4}};

bool Blocks(const AttrCell* cell) { return !cell || cell->type == 1 || cell->type == 5; }

}  // namespace

CPathFinder& GetPathFinder() {
    static CPathFinder finder;
    return finder;
}

CPathFinder::CPathFinder() = default;
CPathFinder::~CPathFinder() = default;

bool CPathFinder::SetMap(const std::string& name) {
    if (auto it = attrCache.find(name); it != attrCache.end()) {
        attr = it->second.get();
        return true;
    }
    auto grid = std::make_unique<C3dAttr>();
    const std::string file = name + ".gat";
    grid->Load(file.c_str());
    attr = grid.get();
    attrCache.emplace(name, std::move(grid));
    return true;
}

bool CPathFinder::CanMove(int x, int y, int nx, int ny, int moveType) const {
    if (!attr || nx < 0 || ny < 0 || nx >= attr->width || ny >= attr->height) return false;
    const AttrCell* target = attr->GetCell(nx, ny);
    if (!target || target->type == 1) return false;
    if (target->type == 5 && moveType != kMoveTypeWaterWalker) return false;
    if (x == nx || y == ny) return true;
    return !Blocks(attr->GetCell(x, ny)) && !Blocks(attr->GetCell(nx, y));
}

bool CPathFinder::IsPassable(int x, int y) const { return attr && attr->IsPassable(x, y); }

PathNode* CPathFinder::GetNode(int x, int y) {
    const int32_t width = attr ? attr->width : 0;
    const bool onGrid = attr && x >= 0 && y >= 0 && x < attr->width && y < attr->height;
    const int32_t key = y * width + x;
    if (onGrid) {
        const size_t cells = static_cast<size_t>(attr->width) * static_cast<size_t>(attr->height);
        if (cellSlots.size() != cells) {
            cellSlots.assign(cells, 0);
            touchedCells.clear();
        }
        if (const int32_t slot = cellSlots[static_cast<size_t>(key)]) return NodeAt(slot - 1);
    } else if (auto it = cellNodes.find(key); it != cellNodes.end()) {
        return it->second;
    }
    if (!wholeGrid) {
        if (nodeCount >= kPoolNodes) return nullptr;
    } else {
        // Node pointers stay valid: the store is sized once, for every cell.
        const size_t cells = attr ? static_cast<size_t>(attr->width) * static_cast<size_t>(attr->height) : 0;
        if (static_cast<size_t>(nodeCount) >= cells) return nullptr;
        if (nodes.size() < cells + 1) nodes.resize(cells + 1);
    }
    PathNode* node = NodeAt(nodeCount);
    ++nodeCount;
    *node = PathNode{};
    node->x = x;
    node->y = y;
    if (onGrid) {
        cellSlots[static_cast<size_t>(key)] = nodeCount;
        touchedCells.push_back(key);
    } else {
        cellNodes[key] = node;
    }
    return node;
}

void CPathFinder::SiftUp(size_t at) {
    while (at > 0) {
        const size_t parent = (at - 1) / 2;
        if (!(open[parent]->f > open[at]->f)) break;
        std::swap(open[parent], open[at]);
        at = parent;
    }
}

void CPathFinder::Push(PathNode* node) {
    open.push_back(node);
    SiftUp(open.size() - 1);
}

PathNode* CPathFinder::Pop() {
    PathNode* top = open.front();
    // Move the hole down along the smaller child (the right one on a tie),
    // then put the last element there and let it rise.
    size_t hole = 0;
    const size_t size = open.size();
    for (;;) {
        const size_t l = 2 * hole + 1, r = l + 1;
        if (l >= size - 1) break;
        size_t child = l;
        if (r < size - 1 && open[r]->f <= open[l]->f) child = r;
        open[hole] = open[child];
        hole = child;
    }
    PathNode* last = open.back();
    open.pop_back();
    if (hole < open.size()) {
        open[hole] = last;
        SiftUp(hole);
    }
    return top;
}

bool CPathFinder::RelaxNeighbour(PathNode* node, int stepCost, int nx, int ny, int dir) {
    PathNode* n = GetNode(nx, ny);
    if (!n) return false;
    const int32_t g = node->g + stepCost;
    const int32_t estimate = 10 * (std::abs(nx - destX) + std::abs(ny - destY));
    if (n->state == 0) {
        n->parent = node;
        n->state = 1;
        n->g = g;
        n->f = g + estimate;
        n->dir = dir;
        Push(n);
        return true;
    }
    if (g < n->g) {
        n->parent = node;
        n->g = g;
        n->f = g + estimate;
        n->dir = dir;
        if (n->state == 1) {
            for (size_t i = 0; i < open.size(); ++i)
                if (open[i]->x == n->x && open[i]->y == n->y) {
                    SiftUp(i);
                    break;
                }
        } else if (n->state == 2) {
            // Opened again without a place in the open list, as the search always did.
            n->state = 1;
        }
    }
    return true;
}

void CPathFinder::Reset() {
    for (int32_t key : touchedCells)
        if (static_cast<size_t>(key) < cellSlots.size()) cellSlots[static_cast<size_t>(key)] = 0;
    touchedCells.clear();
    cellNodes.clear();
    open.clear();
}

bool CPathFinder::FindPath(uint32_t startTime, int startX, int startY, int subX, int subY, int dx, int dy,
                           int speed, PathRecord& path, int moveType) {
    destX = dx;
    destY = dy;
    if (startX == dx && startY == dy) return false;
    path.index = 0;
    Reset();
    nodeCount = 0;
    if (!attr) return false;

    PathNode* start = GetNode(startX, startY);
    if (!start) return false;
    start->state = 1;
    start->parent = nullptr;
    start->g = 0;
    start->f = (std::abs(startY - dy) * 5 + std::abs(startX - dx) * 5) * 2;
    Push(start);

    while (!open.empty()) {
        PathNode* c = Pop();
        if (c->x == dx && c->y == dy) {
            FillPath(c, startTime, startX, startY, subX, subY, speed, path);
            return true;
        }
        for (const Step& s : kSteps) {
            const int nx = c->x + s.dx, ny = c->y + s.dy;
            if (!CanMove(c->x, c->y, nx, ny, moveType)) continue;
            if (!RelaxNeighbour(c, s.cost, nx, ny, s.dir)) return false;
        }
        c->state = 2;
    }
    return false;
}

void CPathFinder::FillPath(PathNode* destination, uint32_t startTime, int startX, int startY, int subX, int subY,
                           int speed, PathRecord& path) const {
    path.startX = startX <= 0 ? static_cast<float>(subX) * 0.0625f
                              : static_cast<float>(startX) - 0.5f + static_cast<float>(subX) * 0.0625f;
    path.startY = startY <= 0 ? static_cast<float>(subY) * 0.0625f
                              : static_cast<float>(startY) - 0.5f + static_cast<float>(subY) * 0.0625f;
    size_t n = 0;
    for (const PathNode* node = destination; node; node = node->parent) ++n;
    path.cells.resize(n);
    size_t k = n;
    for (const PathNode* node = destination; node; node = node->parent) {
        PathCell& cell = path.cells[--k];
        cell.x = node->x;
        cell.y = node->y;
        cell.dir = node->dir;
    }
    path.cells[0].time = startTime;
    if (n < 2) return;
    // The speed comes from the server: a negative one walks at once.
    const float perCell = static_cast<float>(std::max(speed, 0));
    auto truncated = [](float ms) { return ms < 4.0e9f ? static_cast<uint32_t>(ms) : 4000000000u; };
    const float ddx = static_cast<float>(path.cells[1].x) - path.startX;
    const float ddy = static_cast<float>(path.cells[1].y) - path.startY;
    path.cells[1].time = startTime + truncated(perCell * std::sqrt(ddy * ddy + ddx * ddx));
    const uint32_t diagonal = truncated(perCell * 1.414f);
    speed = static_cast<int>(perCell);
    for (size_t i = 2; i < n; ++i)
        path.cells[i].time = path.cells[i - 1].time + ((path.cells[i].dir & 1) ? diagonal : static_cast<uint32_t>(speed));
}
