#include "world/CPathFinder.h"

#include "resource/C3dAttr.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Cells a path keeps room for once it has held any.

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

namespace {

// The steps allowed by the eight neighbours' types (in step order, -1 off
// the grid) when they are not all open ground.
[[gnu::noinline]] unsigned StepMask(const int32_t (&t)[8], int moveType) {
    // Off the grid, negative types and type 1 stop every walker; type 5 all
    // but water walkers ((type | 4) == 5 only for 1 and 5).
    unsigned side = 0;
    for (unsigned i = 0; i < 8; ++i) side |= static_cast<unsigned>(t[i] >= 0 && (t[i] | 4) != 5) << i;
    unsigned enter = side;
    if (moveType == CPathFinder::kMoveTypeWaterWalker) {
        enter = 0;
        for (unsigned i = 0; i < 8; ++i) enter |= static_cast<unsigned>(t[i] >= 0 && t[i] != 1) << i;
    }
    // The steps alternate diagonal (even) and straight (odd): a diagonal
    // passes between the straight steps on either side of it, and both of
    // those cells must be open to walkers of every kind.
    const unsigned besides = ((side << 1) | (side >> 7)) & (side >> 1);
    return enter & (0xAAu | (besides & 0x55u));
}

}  // namespace

// Inline in the search's loop: most cells lie in open ground, whose answer
// needs only the eight reads.
inline unsigned CPathFinder::StepsFrom(int x, int y, int moveType) const {
    // The eight neighbours' types in step order, -1 off the grid, read once
    // for all eight steps instead of up to three times per step.
    int32_t t[8];
    const int32_t w = attr->width, h = attr->height;
    if (x >= 1 && y >= 1 && x + 1 < w && y + 1 < h) {
        const AttrCell* mid = &attr->cells[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        const AttrCell* up = mid - w;
        const AttrCell* down = mid + w;
        t[0] = up[1].type;
        t[1] = mid[1].type;
        t[2] = down[1].type;
        t[3] = down[0].type;
        t[4] = down[-1].type;
        t[5] = mid[-1].type;
        t[6] = up[-1].type;
        t[7] = up[0].type;
        // Open ground all around, the usual case, allows every step.
        if ((t[0] | t[1] | t[2] | t[3] | t[4] | t[5] | t[6] | t[7]) == 0) return 0xFFu;
    } else {
        for (unsigned i = 0; i < 8; ++i) {
            const AttrCell* cell = attr->GetCell(x + kSteps[i].dx, y + kSteps[i].dy);
            t[i] = cell ? cell->type : -1;
        }
    }
    return StepMask(t, moveType);
}

void CPathFinder::PrepareStore() {
    const size_t cells = attr ? static_cast<size_t>(attr->width) * static_cast<size_t>(attr->height) : 0;
    if (cellSlots_.size() < cells) cellSlots_.resize(cells);
    // Node pointers stay valid: the whole grid's store is sized before the
    // search, with room for every cell and for a start beside the grid, so
    // that start never takes a cell's node and the whole grid can always be
    // searched.
    if (wholeGrid && nodes.size() < cells + kOffGridNodes) nodes.resize(cells + kOffGridNodes);
    const size_t most = wholeGrid ? cells + kOffGridNodes : static_cast<size_t>(kPoolNodes);
    if (open_.size() < most) open_.resize(most);
}

inline PathNode* CPathFinder::NewNode(int x, int y) {
    PathNode* node = wholeGrid ? &nodes[static_cast<size_t>(nodeCount)] : &pool[static_cast<size_t>(nodeCount)];
    ++nodeCount;
    // The rest is written when the node is opened, which follows at once.
    node->x = x;
    node->y = y;
    node->state = 0;
    node->heapAt = -1;
    return node;
}

inline PathNode* CPathFinder::CellNode(int x, int y, size_t at) {
    CellSlot& slot = cellSlots_[at];
    if (slot.stamp == stamp_)
        return wholeGrid ? &nodes[static_cast<size_t>(slot.node)] : &pool[static_cast<size_t>(slot.node)];
    if (!wholeGrid && nodeCount >= kPoolNodes) return nullptr;
    slot = {stamp_, nodeCount};
    return NewNode(x, y);
}

PathNode* CPathFinder::OffGridNode(int x, int y) {
    if (auto it = cellNodes.find({x, y}); it != cellNodes.end()) return it->second;
    if (wholeGrid ? cellNodes.size() >= kOffGridNodes : nodeCount >= kPoolNodes) return nullptr;
    PathNode* node = NewNode(x, y);
    cellNodes[{x, y}] = node;
    return node;
}

PathNode* CPathFinder::GetNode(int x, int y) {
    PrepareStore();
    if (attr && x >= 0 && y >= 0 && x < attr->width && y < attr->height)
        return CellNode(x, y, static_cast<size_t>(y) * static_cast<size_t>(attr->width) + static_cast<size_t>(x));
    return OffGridNode(x, y);
}

void CPathFinder::SiftUp(size_t at) {
    PathNode** const heap = open_.data();
    PathNode* node = heap[at];
    while (at > 0) {
        const size_t parent = (at - 1) / 2;
        if (!(heap[parent]->f > node->f)) break;
        heap[at] = heap[parent];
        heap[at]->heapAt = static_cast<int32_t>(at);
        at = parent;
    }
    heap[at] = node;
    node->heapAt = static_cast<int32_t>(at);
}

inline void CPathFinder::Push(PathNode* node) {
    open_[openSize_] = node;
    SiftUp(openSize_++);
}

PathNode* CPathFinder::Pop() {
    PathNode** const heap = open_.data();
    PathNode* top = heap[0];
    top->heapAt = -1;
    // Move the hole down along the smaller child (the right one on a tie),
    // then put the last element there and let it rise.
    size_t hole = 0;
    const size_t last = --openSize_;
    for (;;) {
        const size_t l = 2 * hole + 1, r = l + 1;
        if (l >= last) break;
        size_t child = l;
        if (r < last && heap[r]->f <= heap[l]->f) child = r;
        heap[hole] = heap[child];
        heap[hole]->heapAt = static_cast<int32_t>(hole);
        hole = child;
    }
    if (hole < last) {
        heap[hole] = heap[last];
        SiftUp(hole);
    }
    return top;
}

void CPathFinder::Reset() {
    if (++stamp_ == 0) {
        // Once in four billion searches: forget every old entry for real.
        std::fill(cellSlots_.begin(), cellSlots_.end(), CellSlot{});
        stamp_ = 1;
    }
    cellNodes.clear();
    openSize_ = 0;
}

inline void CPathFinder::RelaxFound(PathNode* node, PathNode* n, int stepCost, int nx, int ny, int dir) {
    const int32_t g = node->g + stepCost;
    if (n->state == 0) {
        n->parent = node;
        n->state = 1;
        n->g = g;
        n->f = g + 10 * (std::abs(nx - destX) + std::abs(ny - destY));
        n->dir = dir;
        Push(n);
        return;
    }
    if (g < n->g) {
        n->parent = node;
        n->g = g;
        n->f = g + 10 * (std::abs(nx - destX) + std::abs(ny - destY));
        n->dir = dir;
        if (n->state == 1) {
            // A node opened again after it was closed has no place in the
            // open list and stays out of it, as the search always did.
            if (n->heapAt >= 0) SiftUp(static_cast<size_t>(n->heapAt));
        } else if (n->state == 2) {
            n->state = 1;
        }
    }
}

bool CPathFinder::RelaxNeighbour(PathNode* node, int stepCost, int nx, int ny, int dir) {
    PathNode* n = GetNode(nx, ny);
    if (!n) return false;
    RelaxFound(node, n, stepCost, nx, ny, dir);
    return true;
}

// A cell's node through the grid-wide entries of this search (the whole
// grid's store), by row-major grid index.
struct CPathFinder::GridCells {
    static constexpr bool kPool = false;
    CellSlot* slots;
    uint32_t stamp;
    ptrdiff_t stride;
    ptrdiff_t At(int x, int y) const { return static_cast<ptrdiff_t>(y) * stride + x; }
    // The node's index, -1 when the cell has none yet.
    int32_t Find(ptrdiff_t at) const { return slots[at].stamp == stamp ? slots[at].node : -1; }
    void Claim(ptrdiff_t at, int32_t node) { slots[at] = {stamp, node}; }
};

// A cell's node through the square around the pool's start.
struct CPathFinder::NearCells {
    static constexpr bool kPool = true;
    static constexpr ptrdiff_t stride = kNearSide;
    uint32_t* near;
    // This search's stamp in the high half.
    uint32_t base;
    int originX, originY;
    ptrdiff_t At(int x, int y) const {
        return static_cast<ptrdiff_t>(y - originY) * stride + static_cast<ptrdiff_t>(x - originX);
    }
    int32_t Find(ptrdiff_t at) const {
        const uint32_t node = near[at] - base;
        return node < 65536 ? static_cast<int32_t>(node) : -1;  // the stamp's low half
    }
    void Claim(ptrdiff_t at, int32_t node) { near[at] = base + static_cast<uint32_t>(node); }
};

bool CPathFinder::FindPath(uint32_t startTime, int startX, int startY, int subX, int subY, int dx, int dy,
                           int speed, PathRecord& path, int moveType) {
    destX = dx;
    destY = dy;
    if (startX == dx && startY == dy) return false;
    path.index = 0;
    Reset();
    nodeCount = 0;
    if (!attr) return false;
    PrepareStore();
    if (wholeGrid) {
        GridCells cells{cellSlots_.data(), stamp_, attr->width};
        return Search(cells, startTime, startX, startY, subX, subY, speed, path, moveType);
    }
    if (OpenGroundSearch* kept = OpenGroundOf(dx - startX, dy - startY);
        kept && kept->destination >= 0 &&
        AllOpenGround(startX + kept->minX, startY + kept->minY, startX + kept->maxX, startY + kept->maxY)) {
        nodeCount = kept->count;
        const auto from = keptNodes_.begin() + kept->first;
        std::copy(from, from + kept->count, pool.begin());
        for (int32_t i = 0; i < nodeCount; ++i) {
            pool[static_cast<size_t>(i)].x += startX;
            pool[static_cast<size_t>(i)].y += startY;
        }
        ++openGroundAnswers_;
        FillPath(&pool[static_cast<size_t>(kept->destination)], startTime, startX, startY, subX, subY, speed, path);
        return true;
    }
    if (near_.empty()) near_.resize(static_cast<size_t>(kNearSide) * kNearSide);
    if (++nearStamp_ > kNearStamps) {
        // Once in so many searches: forget every old entry for real.
        std::fill(near_.begin(), near_.end(), 0u);
        nearStamp_ = 1;
    }
    const NearCells cells{near_.data(), nearStamp_ << 16, startX - kNearReach, startY - kNearReach};
    return Search(cells, startTime, startX, startY, subX, subY, speed, path, moveType);
}

template <class Cells>
bool CPathFinder::Search(Cells cells, uint32_t startTime, int startX, int startY, int subX, int subY, int speed,
                         PathRecord& path, int moveType) {
    const int dx = destX, dy = destY;
    PathNode* start = nullptr;
    if constexpr (Cells::kPool) {
        cells.Claim(cells.At(startX, startY), 0);
        start = NewNode(startX, startY);
    } else {
        const bool startOnGrid = startX >= 0 && startY >= 0 && startX < attr->width && startY < attr->height;
        start = startOnGrid ? CellNode(startX, startY, static_cast<size_t>(cells.At(startX, startY)))
                            : OffGridNode(startX, startY);
        if (!start) return false;
    }
    start->state = 1;
    start->parent = nullptr;
    start->g = 0;
    start->f = (std::abs(startY - dy) * 5 + std::abs(startX - dx) * 5) * 2;
    start->dir = 0;
    Push(start);

    // Kept at hand instead of read back through this for every neighbour.
    PathNode* const store = Cells::kPool ? pool.data() : nodes.data();
    const int32_t limit = Cells::kPool ? kPoolNodes : std::numeric_limits<int32_t>::max();
    int32_t count = nodeCount;
    // What the pool's search read of the grid: whether every expanded cell
    // allowed all eight steps, and the cells those were.
    bool openGround = true;
    int readMinX = startX, readMinY = startY, readMaxX = startX, readMaxY = startY;
    while (openSize_ != 0) {
        PathNode* c = Pop();
        const int cx = c->x, cy = c->y;
        if (cx == dx && cy == dy) {
            nodeCount = count;
            if constexpr (Cells::kPool) {
                OpenGroundSearch* kept = openGround && count <= kOpenGroundMostNodes
                                             ? OpenGroundOf(dx - startX, dy - startY)
                                             : nullptr;
                if (kept && kept->destination < 0) {
                    if (keptNodes_.capacity() == 0) keptNodes_.reserve(kKeptNodes);
                    if (keptNodes_.size() + static_cast<size_t>(count) <= kKeptNodes) {
                        *kept = {readMinX - 1 - startX, readMinY - 1 - startY, readMaxX + 1 - startX,
                                 readMaxY + 1 - startY, static_cast<int32_t>(c - store),
                                 static_cast<int32_t>(keptNodes_.size()), count};
                        for (const PathNode* node = store; node != store + count; ++node) {
                            keptNodes_.push_back(*node);
                            keptNodes_.back().x -= startX;
                            keptNodes_.back().y -= startY;
                        }
                    }
                }
            }
            FillPath(c, startTime, startX, startY, subX, subY, speed, path);
            return true;
        }
        // Every step leads onto the grid and to a cell whose entry is the
        // current one's plus the step's offset (also from a start beside the
        // grid).
        const ptrdiff_t at = cells.At(cx, cy);
        const unsigned steps = StepsFrom(cx, cy, moveType);
        if constexpr (Cells::kPool) {
            openGround = openGround && steps == 0xFFu;
            readMinX = std::min(readMinX, cx);
            readMinY = std::min(readMinY, cy);
            readMaxX = std::max(readMaxX, cx);
            readMaxY = std::max(readMaxY, cy);
        }
        // One copy per step, in the steps' order, so that each step's offset,
        // cost and direction are constants; false when the pool runs out.
        auto relax = [&]<unsigned I>(std::integral_constant<unsigned, I>) {
            constexpr Step s = kSteps[I];
            if (!(steps & (1u << I))) return true;
            const int nx = cx + s.dx, ny = cy + s.dy;
            const ptrdiff_t next = at + s.dy * cells.stride + s.dx;
            if (const int32_t found = cells.Find(next); found >= 0) {
                // A node of this search is opened already: only a shorter
                // way to it changes anything.
                PathNode* n = &store[found];
                if (c->g + s.cost < n->g) RelaxFound(c, n, s.cost, nx, ny, s.dir);
                return true;
            }
            if (count >= limit) return false;
            cells.Claim(next, count);
            PathNode* n = &store[count++];
            n->x = nx;
            n->y = ny;
            n->parent = c;
            n->g = c->g + s.cost;
            n->f = n->g + 10 * (std::abs(nx - dx) + std::abs(ny - dy));
            n->state = 1;
            n->dir = s.dir;
            Push(n);
            return true;
        };
        const bool pooled = [&]<unsigned... I>(std::integer_sequence<unsigned, I...>) {
            return (relax(std::integral_constant<unsigned, I>{}) && ...);
        }(std::make_integer_sequence<unsigned, 8>{});
        if (!pooled) break;
        c->state = 2;
    }
    nodeCount = count;
    return false;
}

CPathFinder::OpenGroundSearch* CPathFinder::OpenGroundOf(int stepX, int stepY) {
    if (std::abs(stepX) > kOpenGroundReach || std::abs(stepY) > kOpenGroundReach) return nullptr;
    if (openGround_.empty()) openGround_.resize(static_cast<size_t>(kOpenGroundSide) * kOpenGroundSide);
    return &openGround_[static_cast<size_t>((stepY + kOpenGroundReach) * kOpenGroundSide + stepX + kOpenGroundReach)];
}

bool CPathFinder::AllOpenGround(int x0, int y0, int x1, int y1) const {
    const int32_t w = attr->width, h = attr->height;
    if (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h) return false;
    for (int y = y0; y <= y1; ++y) {
        const AttrCell* row = &attr->cells[static_cast<size_t>(y) * static_cast<size_t>(w)];
        for (int x = x0; x <= x1; ++x)
            if (row[x].type != 0) return false;
    }
    return true;
}

void CPathFinder::FillPath(PathNode* destination, uint32_t startTime, int startX, int startY, int subX, int subY,
                           int speed, PathRecord& path) const {
    path.startX = startX <= 0 ? static_cast<float>(subX) * 0.0625f
                              : static_cast<float>(startX) - 0.5f + static_cast<float>(subX) * 0.0625f;
    path.startY = startY <= 0 ? static_cast<float>(subY) * 0.0625f
                              : static_cast<float>(startY) - 0.5f + static_cast<float>(subY) * 0.0625f;
    size_t n = 0;
    for (const PathNode* node = destination; node; node = node->parent) ++n;
    // Room for a usual walk from the first one on: the walks that follow,
    // most of them a few cells long, then take no memory.
    if (path.cells.capacity() < PathRecord::kUsualCells) path.cells.reserve(std::max(n, PathRecord::kUsualCells));
    path.cells.resize(n);
    size_t k = n;
    for (const PathNode* node = destination; node; node = node->parent) {
        PathCell& cell = path.cells[--k];
        cell.x = node->x;
        cell.y = node->y;
        cell.dir = node->dir;
    }
    path.SetTimes(startTime, speed);
}
