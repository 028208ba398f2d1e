// The path finder against a plain search written straight from the rules:
// nodes found through a map by cell, the open list a hand-kept heap, a
// decrease-key found by scanning. Over many seeded grids, starts and goals
// both must give the same answer, the same cells in the same order, and hand
// out the same nodes, so that every tie-break and every limit is kept.
#include "world/CPathFinder.h"

#include "resource/C3dAttr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct RefNode {
    int x = 0, y = 0, parent = -1, g = 0, f = 0, state = 0, dir = 0;
};

struct RefCell {
    int x, y, dir;
};

class ReferenceSearch {
public:
    ReferenceSearch(const C3dAttr* grid, bool wholeGrid) : grid_(grid), wholeGrid_(wholeGrid) {}

    bool Run(int sx, int sy, int dx, int dy, int moveType, std::vector<RefCell>& cells) {
        destX_ = dx;
        destY_ = dy;
        if (sx == dx && sy == dy) return false;
        nodes.clear();
        byCell_.clear();
        open_.clear();
        if (!grid_) return false;
        const int s = Node(sx, sy);
        if (s < 0) return false;
        nodes[s].state = 1;
        nodes[s].f = 10 * (std::abs(sx - dx) + std::abs(sy - dy));
        Push(s);
        static const int kSteps[8][4] = {{1, -1, 14, 5}, {1, 0, 10, 6},  {1, 1, 14, 7},   {0, 1, 10, 0},
                                         {-1, 1, 14, 1}, {-1, 0, 10, 2}, {-1, -1, 14, 3}, {0, -1, 10, 4}};
        while (!open_.empty()) {
            const int c = Pop();
            const int cx = nodes[c].x, cy = nodes[c].y;
            if (cx == dx && cy == dy) {
                cells.clear();
                for (int n = c; n >= 0; n = nodes[n].parent) cells.insert(cells.begin(), {nodes[n].x, nodes[n].y, nodes[n].dir});
                return true;
            }
            for (const auto& st : kSteps) {
                const int nx = cx + st[0], ny = cy + st[1];
                if (!CanMove(cx, cy, nx, ny, moveType)) continue;
                if (!Relax(c, st[2], nx, ny, st[3])) return false;
            }
            nodes[c].state = 2;
        }
        return false;
    }

    std::vector<RefNode> nodes;

private:
    // -1 off the grid.
    int TypeAt(int x, int y) const {
        const AttrCell* cell = grid_->GetCell(x, y);
        return cell ? cell->type : -1;
    }

    bool CanMove(int x, int y, int nx, int ny, int moveType) const {
        const int t = TypeAt(nx, ny);
        if (t < 0 || t == 1 || (t == 5 && moveType != 12)) return false;
        if (x == nx || y == ny) return true;
        auto side = [](int type) { return type >= 0 && type != 1 && type != 5; };
        return side(TypeAt(x, ny)) && side(TypeAt(nx, y));
    }

    int Node(int x, int y) {
        if (auto it = byCell_.find({x, y}); it != byCell_.end()) return it->second;
        // The whole-grid search never runs out: every cell has its node, and
        // a start beside the grid is one more.
        if (!wholeGrid_ && nodes.size() >= static_cast<size_t>(CPathFinder::kPoolNodes)) return -1;
        RefNode n;
        n.x = x;
        n.y = y;
        nodes.push_back(n);
        byCell_[{x, y}] = static_cast<int>(nodes.size() - 1);
        return static_cast<int>(nodes.size() - 1);
    }

    bool Relax(int from, int cost, int nx, int ny, int dir) {
        const int n = Node(nx, ny);
        if (n < 0) return false;
        const int g = nodes[from].g + cost;
        const int f = g + 10 * (std::abs(nx - destX_) + std::abs(ny - destY_));
        RefNode& node = nodes[n];
        if (node.state == 0) {
            node = {nx, ny, from, g, f, 1, dir};
            Push(n);
        } else if (g < node.g) {
            node.parent = from;
            node.g = g;
            node.f = f;
            node.dir = dir;
            if (node.state == 2) {
                node.state = 1;  // not put back into the open list
            } else {
                for (size_t i = 0; i < open_.size(); ++i)
                    if (nodes[open_[i]].x == nx && nodes[open_[i]].y == ny) {
                        Up(i);
                        break;
                    }
            }
        }
        return true;
    }

    int F(size_t at) const { return nodes[open_[at]].f; }

    void Up(size_t at) {
        while (at > 0 && F((at - 1) / 2) > F(at)) {
            std::swap(open_[(at - 1) / 2], open_[at]);
            at = (at - 1) / 2;
        }
    }

    void Push(int n) {
        open_.push_back(n);
        Up(open_.size() - 1);
    }

    int Pop() {
        const int top = open_[0];
        const size_t last = open_.size() - 1;
        size_t hole = 0;
        while (2 * hole + 1 < last) {
            const size_t l = 2 * hole + 1, r = l + 1;
            const size_t child = r < last && F(r) <= F(l) ? r : l;
            open_[hole] = open_[child];
            hole = child;
        }
        const int moved = open_[last];
        open_.pop_back();
        if (hole < open_.size()) {
            open_[hole] = moved;
            Up(hole);
        }
        return top;
    }

    const C3dAttr* grid_;
    bool wholeGrid_;
    int destX_ = 0, destY_ = 0;
    std::map<std::pair<int, int>, int> byCell_;
    std::vector<int> open_;
};

// Scattered walls and water, or long walls with a few gaps (which make the
// search double back, reopen cells and run out of nodes).
void MakeGrid(std::mt19937& rng, C3dAttr& grid, int w, int h, int style) {
    grid.SetSize(w, h);
    const int walls = static_cast<int>(rng() % 45), water = static_cast<int>(rng() % 15);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int roll = static_cast<int>(rng() % 100);
            int type = roll < walls ? 1 : (roll < walls + water ? 5 : 0);
            if (style == 1) type = roll < 3 ? 1 : (roll < 6 ? 5 : 0);
            if (style == 1 && x % 6 == 3 && rng() % 12 != 0) type = 1;
            if (style == 1 && y % 9 == 4 && rng() % 10 != 0) type = (rng() % 3) ? 1 : 5;
            grid.GetCell(x, y)->type = type;
        }
}

struct Counts {
    int found = 0, failed = 0, exhausted = 0, longest = 0, searches = 0;
};

void Compare(CPathFinder& finder, const C3dAttr* grid, int sx, int sy, int dx, int dy, int moveType, Counts& counts,
             const std::string& what) {
    ReferenceSearch ref(grid, finder.wholeGrid != 0);
    std::vector<RefCell> want;
    const bool wantFound = ref.Run(sx, sy, dx, dy, moveType, want);

    PathRecord path;
    path.cells = {{-7, -7, 3, 77}};
    path.index = 5;
    const bool found = finder.FindPath(100, sx, sy, 8, 8, dx, dy, 150, path, moveType);
    const std::string where = what + " from (" + std::to_string(sx) + "," + std::to_string(sy) + ") to (" +
                              std::to_string(dx) + "," + std::to_string(dy) + ") move type " +
                              std::to_string(moveType);
    ++counts.searches;
    ASSERT_EQ(found, wantFound) << where;
    EXPECT_EQ(path.index, sx == dx && sy == dy ? 5 : 0) << where;
    if (!found) {
        ++counts.failed;
        ASSERT_EQ(path.cells.size(), 1u) << where;
        EXPECT_EQ(path.cells[0].x, -7) << where;
    } else {
        ++counts.found;
        counts.longest = std::max(counts.longest, static_cast<int>(want.size()));
        ASSERT_EQ(path.cells.size(), want.size()) << where;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(path.cells[i].x, want[i].x) << where << " cell " << i;
            ASSERT_EQ(path.cells[i].y, want[i].y) << where << " cell " << i;
            ASSERT_EQ(path.cells[i].dir, want[i].dir) << where << " cell " << i;
        }
    }
    if (sx == dx && sy == dy) return;
    // The nodes handed out, in order, with their costs and states.
    ASSERT_EQ(finder.nodeCount, static_cast<int>(ref.nodes.size())) << where;
    if (!finder.wholeGrid && finder.nodeCount == CPathFinder::kPoolNodes && !found) ++counts.exhausted;
    for (int i = 0; i < finder.nodeCount; ++i) {
        const PathNode& got = finder.wholeGrid ? finder.nodes[static_cast<size_t>(i)] : finder.pool[static_cast<size_t>(i)];
        const RefNode& n = ref.nodes[static_cast<size_t>(i)];
        ASSERT_EQ(got.x, n.x) << where << " node " << i;
        ASSERT_EQ(got.y, n.y) << where << " node " << i;
        ASSERT_EQ(got.g, n.g) << where << " node " << i;
        ASSERT_EQ(got.f, n.f) << where << " node " << i;
        ASSERT_EQ(got.state, n.state) << where << " node " << i;
        ASSERT_EQ(got.dir, n.dir) << where << " node " << i;
    }
}

// One finder for every search, so that what one search leaves behind (on a
// grid of another size, or a cell changed in place) cannot leak into the next.
TEST(PathSearchEquivalence, SameAnswersAsThePlainSearchOnSeededGrids) {
    std::mt19937 rng(20261217);
    CPathFinder pooled, whole;
    whole.wholeGrid = 1;
    Counts counts;
    static const int kMoveTypes[] = {0, 12, 14};
    for (int g = 0; g < 100; ++g) {
        C3dAttr grid;
        const int style = static_cast<int>(rng() % 2);
        const bool big = g % 10 == 0;
        const int w = big ? 70 + static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 40);
        const int h = big ? 70 + static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 40);
        MakeGrid(rng, grid, w, h, style);
        pooled.SetAttr(&grid);
        whole.SetAttr(&grid);
        for (int s = 0; s < 24; ++s) {
            // Mostly on the grid; now and then a cell beside it.
            auto coord = [&](int size) {
                return rng() % 8 == 0 ? static_cast<int>(rng() % (size + 4)) - 2 : static_cast<int>(rng() % size);
            };
            const int sx = coord(w), sy = coord(h);
            int dx = coord(w), dy = coord(h);
            if (s % 6 == 0) {  // a short hop, as most server moves are
                dx = sx + static_cast<int>(rng() % 9) - 4;
                dy = sy + static_cast<int>(rng() % 9) - 4;
            }
            if (s == 7) {
                dx = sx;
                dy = sy;
            }
            const int moveType = kMoveTypes[rng() % 3];
            const std::string what = "grid " + std::to_string(g) + " (" + std::to_string(w) + "x" + std::to_string(h) + ")";
            ASSERT_NO_FATAL_FAILURE(Compare(pooled, &grid, sx, sy, dx, dy, moveType, counts, what + " pooled"));
            if (!big || s % 8 == 0) {
                ASSERT_NO_FATAL_FAILURE(Compare(whole, &grid, sx, sy, dx, dy, moveType, counts, what + " whole"));
            }
            if (s % 5 == 4) {  // the map changes a cell between searches
                AttrCell* cell = grid.GetCell(static_cast<int>(rng() % w), static_cast<int>(rng() % h));
                cell->type = cell->type == 0 ? 1 : 0;
            }
        }
    }
    // The seeds reach every outcome, long paths among them.
    EXPECT_GT(counts.found, 1200);
    EXPECT_GT(counts.failed, 2000);
    EXPECT_GT(counts.exhausted, 300);
    EXPECT_GT(counts.longest, 80);
}

// One finder whose mode and grid change between searches: its per-cell
// entries of one search must never answer for the next, whether the grid is
// swapped for one of the same cell count in another shape, grows, shrinks or
// the finder turns from the pool to the whole grid and back.
TEST(PathSearchEquivalence, OneFinderAcrossModesAndGridShapes) {
    std::mt19937 rng(4040);
    CPathFinder finder;
    Counts counts;
    static const int kShapes[][2] = {{12, 30}, {30, 12}, {30, 12}, {5, 72}, {60, 60}, {7, 7}, {72, 5}, {60, 60}};
    for (int round = 0; round < 3; ++round)
        for (const auto& shape : kShapes) {
            const int w = shape[0], h = shape[1];
            C3dAttr grid;
            MakeGrid(rng, grid, w, h, static_cast<int>(rng() % 2));
            finder.SetAttr(&grid);
            for (int s = 0; s < 12; ++s) {
                finder.wholeGrid = static_cast<uint8_t>(rng() % 2);
                const int sx = static_cast<int>(rng() % (w + 2)) - 1, sy = static_cast<int>(rng() % (h + 2)) - 1;
                const int dx = static_cast<int>(rng() % w), dy = static_cast<int>(rng() % h);
                const std::string what = "round " + std::to_string(round) + " " + std::to_string(w) + "x" +
                                         std::to_string(h) + (finder.wholeGrid ? " whole" : " pooled");
                ASSERT_NO_FATAL_FAILURE(Compare(finder, &grid, sx, sy, dx, dy, 0, counts, what));
            }
        }
    // The seed reaches found paths, failures and an exhausted pool.
    EXPECT_GT(counts.found, 25);
    EXPECT_GT(counts.failed, 100);
    EXPECT_GT(counts.exhausted, 5);
}

// The navigation's long searches: a wide grid of walls with two gaps each,
// crossed from side to side, one after another on the same finder.
TEST(PathSearchEquivalence, LongWholeGridSearches) {
    std::mt19937 rng(77);
    C3dAttr grid;
    grid.SetSize(200, 200);
    for (int x = 40; x < 200; x += 40) {
        const int gapA = static_cast<int>(rng() % 200), gapB = static_cast<int>(rng() % 200);
        for (int y = 0; y < 200; ++y)
            if (std::abs(y - gapA) > 3 && std::abs(y - gapB) > 3) grid.GetCell(x, y)->type = 1;
    }
    CPathFinder whole;
    whole.wholeGrid = 1;
    whole.SetAttr(&grid);
    Counts counts;
    for (int i = 0; i < 3; ++i) {
        const int sx = static_cast<int>(rng() % 30), sy = static_cast<int>(rng() % 200);
        const int dx = 170 + static_cast<int>(rng() % 30), dy = static_cast<int>(rng() % 200);
        ASSERT_NO_FATAL_FAILURE(Compare(whole, &grid, sx, sy, dx, dy, 14, counts, "search " + std::to_string(i)));
        whole.Reset();
    }
    EXPECT_GT(counts.found, 0);
    EXPECT_GT(counts.longest, 170);
}

// The ends of the grid: tiny and empty grids, no grid, starts beside the
// grid, and whole-grid searches whose start beside the grid takes one node
// more than the grid has cells, so that every cell is still reached.
TEST(PathSearchEquivalence, EdgesOfTheGrid) {
    struct Case {
        std::vector<std::string> rows;
        int sx, sy, dx, dy, moveType;
        bool wholeGrid;
        bool found;
    };
    const std::vector<Case> cases = {
        {{"."}, 0, 0, 0, 0, 0, false, false},
        {{".."}, 0, 0, 1, 0, 0, false, true},
        {{".."}, -1, 0, 1, 0, 0, false, true},
        {{"...", "...", "..."}, -1, -1, 2, 2, 0, false, false},
        {{"...", "...", "..."}, 3, 1, 0, 1, 0, true, true},  // the last cell still gets its node
        {{"..", ".."}, -1, 0, 1, 1, 0, true, true},
        {{"...", "...", "..."}, -1, 1, 5, 1, 0, true, false},  // every cell searched, the goal beside the grid
        {{"...", ".#.", "..."}, 1, 1, 0, 0, 0, false, true},
        {{"~~~", "~.~", "~~~"}, 1, 1, 2, 2, 0, false, false},
        {{"~~~", "~.~", "~~~"}, 1, 1, 2, 2, 12, true, true},
        {{".~.", "~.~", ".~."}, 0, 0, 2, 2, 12, false, true},
        {{"..........", "#########.", ".........."}, 0, 0, 0, 2, 14, false, true},
        {{}, 0, 0, 1, 1, 0, false, false},
        {{}, 0, 0, 1, 1, 0, true, false},
    };
    Counts counts;
    CPathFinder pooled, whole;
    whole.wholeGrid = 1;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        C3dAttr grid;
        grid.SetSize(c.rows.empty() ? 0 : static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
        for (size_t y = 0; y < c.rows.size(); ++y)
            for (size_t x = 0; x < c.rows[y].size(); ++x)
                grid.GetCell(static_cast<int>(x), static_cast<int>(y))->type =
                    c.rows[y][x] == '#' ? 1 : (c.rows[y][x] == '~' ? 5 : 0);
        CPathFinder& finder = c.wholeGrid ? whole : pooled;
        finder.SetAttr(&grid);
        const int before = counts.found;
        ASSERT_NO_FATAL_FAILURE(Compare(finder, &grid, c.sx, c.sy, c.dx, c.dy, c.moveType, counts,
                                        "case " + std::to_string(i)));
        EXPECT_EQ(counts.found > before, c.found) << "case " << i;
    }
    pooled.SetAttr(nullptr);
    PathRecord path;
    EXPECT_FALSE(pooled.FindPath(1, 0, 0, 8, 8, 1, 1, 150, path, 0)) << "no grid";
}

// Corridors one cell wide and longer than the pool, walked from either end
// in each direction: the pool's search hands out its last nodes as far from
// the start as it ever can, and asks for the cell one step further still. A
// search far beside the grid follows, which must not see any of it.
TEST(PathSearchEquivalence, ThePoolReachesAsFarAsItsNodesAllow) {
    struct Case {
        int w, h, sx, sy, dx, dy;
    };
    const int n = CPathFinder::kPoolNodes + 40;
    const Case cases[] = {
        {n, 1, 0, 0, n - 1, 0}, {n, 1, n - 1, 0, 0, 0}, {1, n, 0, 0, 0, n - 1}, {1, n, 0, n - 1, 0, 0},
        {n, 1, 30, 0, n - 1, 0},  // the pool runs out before the goal on one side only
        {n, 1, -500, 0, 3, 0},    // far beside the grid: no step at all
    };
    CPathFinder pooled;
    Counts counts;
    for (const Case& c : cases) {
        C3dAttr grid;
        grid.SetSize(c.w, c.h);
        pooled.SetAttr(&grid);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " corridor";
        ASSERT_NO_FATAL_FAILURE(Compare(pooled, &grid, c.sx, c.sy, c.dx, c.dy, 0, counts, what));
        if (c.sx >= 0) {
            const int dx = std::abs(c.dx - c.sx) + std::abs(c.dy - c.sy);
            EXPECT_EQ(pooled.nodeCount, dx < CPathFinder::kPoolNodes ? dx + 1 : CPathFinder::kPoolNodes) << what;
        }
    }
    EXPECT_GE(counts.exhausted, 4);
}

// The pool's marks of one search must not answer for a search as many
// searches later as there are stamps: the filler searches start beside the
// grid and mark nothing but their start, so the first search's marks around
// the start are left for the last one to trip over.
TEST(PathSearchEquivalence, TheStampsComeRoundWithoutOldMarks) {
    C3dAttr grid;
    grid.SetSize(5, 5);
    CPathFinder pooled;
    pooled.SetAttr(&grid);
    Counts counts;
    ASSERT_NO_FATAL_FAILURE(Compare(pooled, &grid, 2, 2, 4, 4, 0, counts, "first"));
    grid.GetCell(3, 3)->type = 1;
    PathRecord path;
    for (uint32_t i = 1; i < CPathFinder::kNearStamps; ++i) pooled.FindPath(1, -9, -9, 8, 8, 0, 0, 150, path, 0);
    ASSERT_NO_FATAL_FAILURE(Compare(pooled, &grid, 2, 2, 4, 4, 0, counts, "as many searches later"));
    ASSERT_NO_FATAL_FAILURE(Compare(pooled, &grid, 2, 2, 4, 4, 0, counts, "one more"));
    EXPECT_EQ(counts.found, 3);
}


// Short hops over wide open ground with a few walls and water, the way most
// moves go: the pool answers many of them from an earlier hop of the same
// step elsewhere. Hops that end or pass next to a wall, at the grid's edge,
// or where a cell has just turned into a wall must still get what a search
// of their own would give.
TEST(PathSearchEquivalence, HopsOverOpenGroundAnswerAsTheirOwnSearch) {
    std::mt19937 rng(1712);
    CPathFinder pooled;
    Counts counts;
    for (int g = 0; g < 12; ++g) {
        C3dAttr grid;
        const int w = 40 + static_cast<int>(rng() % 30), h = 40 + static_cast<int>(rng() % 30);
        grid.SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int roll = static_cast<int>(rng() % 100);
                grid.GetCell(x, y)->type = roll < 2 ? 1 : (roll < 3 ? 5 : 0);
            }
        pooled.SetAttr(&grid);
        for (int s = 0; s < 300; ++s) {
            const int sx = static_cast<int>(rng() % w), sy = static_cast<int>(rng() % h);
            // Mostly the few steps of a hop; now and then a longer one.
            const int reach = s % 10 == 0 ? 20 : 4;
            const int dx = sx + static_cast<int>(rng() % (2 * reach + 1)) - reach;
            const int dy = sy + static_cast<int>(rng() % (2 * reach + 1)) - reach;
            const int moveType = s % 7 == 0 ? 12 : 0;
            ASSERT_NO_FATAL_FAILURE(
                Compare(pooled, &grid, sx, sy, dx, dy, moveType, counts, "grid " + std::to_string(g) + " hop"));
            if (s % 3 == 0) {  // a wall rises (or falls) in the middle of the hop's ground
                AttrCell* cell = grid.GetCell(std::clamp((sx + dx) / 2, 0, w - 1), std::clamp((sy + dy) / 2, 0, h - 1));
                cell->type = cell->type == 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(pooled.OpenGroundAnswers(), 800u);
    EXPECT_GT(counts.found, 2500);
    EXPECT_GT(counts.failed, 20);
}

}  // namespace
