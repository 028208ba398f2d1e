// Paths on an attribute grid: the search's rules, its node pool and the
// timed path record actors walk.
#include "world/CPathFinder.h"

#include "resource/C3dAttr.h"
#include "support/TempDir.h"
#include "GatWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A grid from rows of text: '.' open, '#' blocked (1), '~' type 5.
void Fill(C3dAttr& grid, const std::vector<std::string>& rows) {
    grid.SetSize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            grid.GetCell(static_cast<int>(x), static_cast<int>(y))->type =
                rows[y][x] == '#' ? 1 : (rows[y][x] == '~' ? 5 : 0);
}

std::vector<std::string> Open(int w, int h) { return std::vector<std::string>(h, std::string(w, '.')); }

// GoogleTest builds a new fixture for each test, so no path or node carries over. The finder keeps
// a pointer to the grid; declaring the grid first means it is destroyed last.
struct PathFinderTest : ::testing::Test {
    C3dAttr grid;
    CPathFinder finder;
    PathRecord path;
};

TEST_F(PathFinderTest, StartEqualToDestinationLeavesThePathAlone) {
    Fill(grid, Open(10, 10));
    finder.SetAttr(&grid);
    path.cells = {{9, 9, 0, 5}};
    path.index = 3;
    // The arguments are the start time, start cell, offset within that cell in sixteenths,
    // destination cell, time per orthogonal step, the record to fill and the move type. False here
    // means there is nothing to walk, and the old cells and index both survive.
    EXPECT_FALSE(finder.FindPath(1000, 4, 4, 8, 8, 4, 4, 150, path, 0));
    ASSERT_EQ(path.cells.size(), 1u);
    EXPECT_EQ(path.cells[0].x, 9);
    EXPECT_EQ(path.index, 3);
}

TEST_F(PathFinderTest, StraightAndDiagonalTimes) {
    Fill(grid, Open(10, 10));
    finder.SetAttr(&grid);
    // Three orthogonal steps from the centre of the start cell.
    ASSERT_TRUE(finder.FindPath(1000, 2, 5, 8, 8, 5, 5, 150, path, 14));
    ASSERT_EQ(path.cells.size(), 4u);
    const uint32_t want[] = {1000, 1150, 1300, 1450};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(path.cells[i].x, 2 + static_cast<int>(i));
        EXPECT_EQ(path.cells[i].time, want[i]) << i;
        // No step leads into the start cell, so its direction is 0. Direction 6 is a step toward
        // larger x, and 7 below is one toward larger x and y.
        EXPECT_EQ(path.cells[i].dir, i == 0 ? 0 : 6);
    }
    EXPECT_EQ(path.GetArrivalTime(), 1450u);
    EXPECT_EQ(path.GetLastDirection(), 6);
    // Duration is the last time minus the first: 1450 - 1000.
    EXPECT_EQ(path.GetDuration(), 450u);
    EXPECT_EQ(path.index, 0);

    // Two diagonal steps: the second adds 150 x 1.414 truncated.
    ASSERT_TRUE(finder.FindPath(0, 2, 2, 8, 8, 4, 4, 150, path, 14));
    ASSERT_EQ(path.cells.size(), 3u);
    EXPECT_EQ(path.cells[2].dir, 7);
    EXPECT_EQ(path.cells[2].time - path.cells[1].time, 212u);
}

TEST_F(PathFinderTest, TheStartPositionTakesTheSixteenths) {
    Fill(grid, Open(20, 20));
    finder.SetAttr(&grid);
    ASSERT_TRUE(finder.FindPath(1, 10, 3, 8, 0, 12, 3, 100, path, 0));
    EXPECT_FLOAT_EQ(path.startX, 10.0f);  // 10 - 0.5 + 8/16
    // The offset is 0 here, so 3 - 0.5 + 0/16 gives 2.5.
    EXPECT_FLOAT_EQ(path.startY, 2.5f);
    ASSERT_TRUE(finder.FindPath(1, 0, 3, 8, 8, 2, 3, 100, path, 0));
    // The half cell is not subtracted on column 0: 8/16 alone gives 0.5, where the usual sum would
    // give 0.
    EXPECT_FLOAT_EQ(path.startX, 0.5f);  // a start on column 0 takes the sixteenths alone
}

TEST_F(PathFinderTest, CornerAndTypeFiveRules) {
    // (1,1) -> (2,2): the side cell (2,1) is of type 5.
    Fill(grid, {"....", ".~..", "....", "...."});
    // The type-5 cell is at column 1, row 1. CanMove takes the cell left, the cell entered and the
    // move type.
    finder.SetAttr(&grid);
    EXPECT_FALSE(finder.CanMove(1, 0, 2, 1, 0)) << "onto type 5";
    EXPECT_TRUE(finder.CanMove(1, 0, 1, 1, 12)) << "orthogonally onto type 5 for move type 12";
    // The two side cells of this diagonal are (1, 0) and (0, 1), both open, so only the cell
    // entered is of type 5.
    EXPECT_TRUE(finder.CanMove(0, 0, 1, 1, 12)) << "diagonally onto it between open sides";
    EXPECT_FALSE(finder.CanMove(2, 1, 1, 2, 12)) << "a diagonal whose side is of type 5";
    EXPECT_FALSE(finder.CanMove(0, 1, 1, 2, 12)) << "a diagonal past a type-5 side, even for type 12";
    EXPECT_TRUE(finder.CanMove(2, 1, 3, 2, 0));
    EXPECT_FALSE(finder.CanMove(3, 3, 4, 3, 0)) << "off the grid";
    EXPECT_FALSE(finder.CanMove(0, 0, -1, 0, 0));

    // A wall with a one-cell gap: the path goes through the gap.
    Fill(grid, {"..#..", "..#..", ".....", "..#..", "..#.."});
    // Fill has resized and rewritten the same grid object, so the finder sees the new map without
    // another SetAttr.
    ASSERT_TRUE(finder.FindPath(1, 0, 0, 8, 8, 4, 0, 150, path, 0));
    bool throughGap = false;
    for (const PathCell& c : path.cells) {
        EXPECT_NE(grid.GetCell(c.x, c.y)->type, 1);
        // Column 2 is open only in row 2 and a step moves at most one column, so a valid route has
        // to include (2, 2).
        throughGap = throughGap || (c.x == 2 && c.y == 2);
    }
    EXPECT_TRUE(throughGap);
    EXPECT_FALSE(finder.FindPath(1, 0, 0, 8, 8, 2, 0, 150, path, 0)) << "a wall cell is no destination";
}

TEST_F(PathFinderTest, ThePoolEndsFarSearchesThatTheWholeGridFinderCompletes) {
    // A 40 x 40 maze of long walls with gaps at alternating ends.
    std::vector<std::string> rows = Open(40, 40);
    // Walls stand at x = 2, 6, ... 38, ten in all, each spanning the full height until the next
    // loop opens one end.
    for (int x = 2; x < 40; x += 4)
        for (int y = 0; y < 40; ++y) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    // Even walls open at row 39 and odd ones at row 0. From (0, 0) to (39, 0) the walker must
    // cross the full height ten times, at least 390 steps.
    for (int i = 0, x = 2; x < 40; x += 4, ++i) rows[i % 2 ? 0 : 39][static_cast<size_t>(x)] = '.';
    Fill(grid, rows);
    finder.SetAttr(&grid);
    path.cells = {{1, 1, 0, 1}};
    EXPECT_FALSE(finder.FindPath(1, 0, 0, 8, 8, 39, 0, 150, path, 0));
    // The count shows that the search stopped because the pool ran out, not because the maze has
    // no route; the second finder proves there is one.
    EXPECT_EQ(finder.nodeCount, CPathFinder::kPoolNodes);
    EXPECT_EQ(path.cells.size(), 1u) << "a failed search leaves the cells";

    CPathFinder navigation;
    navigation.wholeGrid = 1;
    navigation.SetAttr(&grid);
    ASSERT_TRUE(navigation.FindPath(1, 0, 0, 8, 8, 39, 0, 150, path, 0));
    EXPECT_GT(path.cells.size(), 149u);
    EXPECT_EQ(path.cells.back().x, 39);
    // Every step is a neighbour.
    for (size_t i = 1; i < path.cells.size(); ++i) {
        EXPECT_LE(std::abs(path.cells[i].x - path.cells[i - 1].x), 1);
        EXPECT_LE(std::abs(path.cells[i].y - path.cells[i - 1].y), 1);
    }
}

TEST_F(PathFinderTest, ANegativeSpeedFromTheServerWalksAtOnce) {
    Fill(grid, Open(5, 5));
    finder.SetAttr(&grid);
    ASSERT_TRUE(finder.FindPath(10, 0, 0, 8, 8, 3, 0, -150, path, 0));
    // A negative step time must not put later cells before the start, so they all share the start
    // time of 10.
    for (const PathCell& c : path.cells) EXPECT_EQ(c.time, 10u);
}

// Nodes asked for by cell: one per cell and search, cells beside the grid
// included, in both modes.
TEST_F(PathFinderTest, ANodePerCellEvenBesideTheGrid) {
    Fill(grid, Open(10, 4));
    finder.SetAttr(&grid);
    CPathFinder navigation;
    navigation.wholeGrid = 1;
    navigation.SetAttr(&grid);
    for (CPathFinder* f : {&finder, &navigation}) {
        f->Reset();
        // GetNode is called here without FindPath, so the test itself clears the nodes and the
        // count, as for a new search.
        f->nodeCount = 0;
        PathNode* inside = f->GetNode(3, 2);
        ASSERT_NE(inside, nullptr);
        EXPECT_EQ(f->GetNode(3, 2), inside);
        PathNode* beside = f->GetNode(20, 0);
        ASSERT_NE(beside, nullptr);
        EXPECT_EQ(beside->x, 20);
        EXPECT_EQ(f->GetNode(20, 0), beside);
        if (f == &finder) {
            // Cells whose row-major index would coincide stay apart.
            PathNode* other = f->GetNode(10, 1);
            ASSERT_NE(other, nullptr);
            EXPECT_NE(other, beside);
            EXPECT_EQ(other->y, 1);
        } else {
            // The cell (20, 0) has already taken that place, so a second cell outside the grid
            // gets null.
            EXPECT_EQ(f->GetNode(10, 1), nullptr) << "the whole grid has room for one start beside it";
        }
        f->Reset();
        f->nodeCount = 0;
        EXPECT_EQ(f->GetNode(20, 0)->state, 0) << "a new search starts afresh";
    }
}

TEST(PathRecordTest, PositionsAndStepsByTime) {
    PathRecord path;
    path.cells = {{2, 5, 0, 1000}, {3, 5, 6, 1150}, {4, 6, 7, 1362}};
    path.startX = 2.0f;
    path.startY = 5.0f;
    float x = 0, y = 0;
    int32_t dir = -1;
    // The return value is the index of the cell last reached, and -1 once the path is over. Before
    // the start time it is 0, with the position held at startX and startY.
    EXPECT_EQ(path.GetPosition(900, x, y, dir), 0);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(dir, 6) << "before the start: the first step's direction";
    EXPECT_EQ(path.GetPosition(1150, x, y, dir), 1);
    EXPECT_EQ(x, 3.0f) << "exactly at a cell's time: that cell";
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(dir, 6);
    // The segment from 1150 to 1362 lasts 212, so its middle is 106 after 1150. The index stays 1
    // although the direction already belongs to the next cell.
    EXPECT_EQ(path.GetPosition(1150 + 106, x, y, dir), 1);
    EXPECT_EQ(dir, 7) << "from the middle of the segment on: the next direction";
    EXPECT_EQ(path.GetPosition(1075, x, y, dir), 0);
    // 1075 is halfway from 1000 to 1150, so x is halfway from 2 to 3.
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(path.GetPosition(5000, x, y, dir), -1);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(y, 6.0f);

    uint32_t next = 0;
    int32_t cx = 0, cy = 0;
    // FindStep reports the step under way, the time it ends and the cell it leads to. Before the
    // start that is the first step, ending at 1150.
    EXPECT_EQ(path.FindStep(500, next, cx, cy), 0);
    EXPECT_EQ(next, 1150u);
    EXPECT_EQ(path.FindStep(1200, next, cx, cy), 1);
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(path.FindStep(1400, next, cx, cy), -1);
    // Past the end, the time given is still that of the last cell.
    EXPECT_EQ(next, 1362u);

    // Short paths have defined answers.
    PathRecord one;
    one.cells = {{7, 8, 2, 100}};
    EXPECT_EQ(one.GetPosition(50, x, y, dir), 0);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(one.FindStep(50, next, cx, cy), 0);
    EXPECT_EQ(cx, 7);
    EXPECT_EQ(one.FindStep(150, next, cx, cy), -1);
    PathRecord empty;
    x = 42.0f;
    // An empty path writes no position, so callers keep the x they passed in.
    EXPECT_EQ(empty.GetPosition(1, x, y, dir), 0);
    EXPECT_EQ(x, 42.0f);
    EXPECT_EQ(empty.FindStep(1, next, cx, cy), -1);
    EXPECT_EQ(empty.GetLastDirection(), -1);
    PathRecord unstarted = path;
    // A first time of 0 marks a path that has not started. With the original 1000, time 1200 gave
    // step 1 above.
    unstarted.cells[0].time = 0;
    EXPECT_EQ(unstarted.FindStep(1200, next, cx, cy), -1);
}

TEST(PathFinderMaps, ANameAlreadyCachedIsNotLoadedAgain) {
    tal::test::TempDir dir{true};
    tal::tools::GatFile gat;
    gat.width = gat.height = 4;
    gat.cells.resize(16);
    dir.Write("data/fld_a.gat", tal::tools::BuildGat(gat));
    CPathFinder finder;
    ASSERT_TRUE(finder.SetMap("fld_a"));
    const C3dAttr* first = finder.attr;
    EXPECT_EQ(first->width, 4);
    // Loading this content would not give a 4 x 4 grid, so the unchanged pointer and width below
    // show that the cached grid was used.
    dir.Write("data/fld_a.gat", std::string("broken"));
    ASSERT_TRUE(finder.SetMap("fld_a"));
    EXPECT_EQ(finder.attr, first);
    EXPECT_EQ(finder.attr->width, 4);
    ASSERT_TRUE(finder.SetMap("fld_missing")) << "a grid that fails to load stays selected, empty";
    EXPECT_EQ(finder.attr->width, 0);
    // The failed name has its own cache entry beside fld_a.
    EXPECT_EQ(finder.attrCache.size(), 2u);
}

}  // namespace
