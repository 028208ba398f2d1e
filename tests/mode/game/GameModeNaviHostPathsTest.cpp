// Navigation's path searches through the game mode: on the loaded world's
// grid, and on other maps' grids loaded by name with the last two kept.
#include "mode/game/GameModeNaviHost.h"

#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "resource/C3dAttr.h"
#include "support/TempDir.h"
#include "world/CWorld.h"
#include "GatWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navihost_paths_test {

// A grid with a wall down column 5 but for row 0, and water at (2, 2).
void WallAndWater(C3dAttr& grid) {
    grid.SetSize(10, 10);
    for (int y = 1; y < 10; ++y) grid.GetCell(5, y)->type = 1;
    grid.GetCell(2, 2)->type = 5;
}

class NaviHostPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WallAndWater(grid);
        world.attr = &grid;
        mode.world = &world;
        SetGameMode(&mode);
    }
    void TearDown() override {
        mode.world = nullptr;
        SetGameMode(nullptr);
    }

    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    C3dAttr grid;
    CWorld world;
    tal::GameModeNaviHost host;
    std::vector<NaviPathCell> cells;
};

TEST_F(NaviHostPathsTest, PathsOnTheWorldGridCountBothEndsAndAvoidWallsAndWater) {
    ASSERT_TRUE(host.UseWorldGrid());
    struct Case {
        int sx, sy, dx, dy;
        bool found;
        size_t cells;
    };
    const Case cases[] = {
        {0, 0, 3, 0, true, 4},
        {4, 5, 6, 5, true, 13},  // round the wall's end at row 0
        {1, 2, 3, 2, true, 5},   // round the water, no corner cut
        {3, 3, 3, 3, false, 0},  // from a cell to itself
        {0, 0, 2, 2, false, 0},  // water is no goal for walkers
        {0, 0, 10, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy);
        cells.clear();
        EXPECT_EQ(host.FindGridPath(0, c.sx, c.sy, c.dx, c.dy, 1, cells), c.found);
        EXPECT_EQ(cells.size(), c.cells);
        if (c.found) {
            EXPECT_EQ(cells.front().x, c.sx);
            EXPECT_EQ(cells.back().x, c.dx);
            EXPECT_EQ(cells.back().y, c.dy);
        }
    }
    EXPECT_TRUE(host.IsCellPassable(0, 0));
    EXPECT_FALSE(host.IsCellPassable(5, 5));
    EXPECT_FALSE(host.IsCellPassable(2, 2));
    EXPECT_FALSE(host.IsCellPassable(-1, 0));

    // The world goes away: searches find nothing rather than an old grid.
    mode.world = nullptr;
    EXPECT_FALSE(host.FindGridPath(0, 0, 0, 3, 0, 1, cells));
    EXPECT_FALSE(host.UseWorldGrid());
    SetGameMode(nullptr);
    EXPECT_FALSE(host.UseWorldGrid());
}

TEST_F(NaviHostPathsTest, OtherMapsGridsAreLoadedByNameAndTheLastTwoKept) {
    tal::test::TempDir dir{true};
    for (const char* name : {"ashgrove", "bramwick", "coldharbour"}) {
        tal::tools::GatFile gat;
        gat.width = 6;
        gat.height = 4;
        gat.cells.resize(24);
        dir.Write(std::string("data/") + name + ".gat", tal::tools::BuildGat(gat));
    }
    ASSERT_TRUE(host.UseMapGrid("ashgrove"));
    ASSERT_TRUE(host.FindGridPath(1, 0, 0, 5, 3, 10, cells));
    EXPECT_EQ(cells.size(), 6u);
    EXPECT_FALSE(host.IsCellPassable(6, 0)) << "the loaded grid, not the world's";
    ASSERT_TRUE(host.UseMapGrid("bramwick"));
    ASSERT_TRUE(host.UseMapGrid("ashgrove"));
    ASSERT_TRUE(host.UseMapGrid("coldharbour"));
    EXPECT_EQ(host.KeptGrids(), (std::deque<std::string>{"coldharbour", "ashgrove"}));

    for (const char* bad : {"fenmarsh", "", "../ashgrove", "data/ashgrove", "data\\ashgrove", "c:ashgrove"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host.UseMapGrid(bad));
        EXPECT_FALSE(host.FindGridPath(1, 0, 0, 5, 3, 10, cells));
    }
    // Back on the world after another map's grid.
    ASSERT_TRUE(host.UseWorldGrid());
    EXPECT_TRUE(host.FindGridPath(0, 0, 0, 9, 9, 1, cells));
}

}  // namespace navihost_paths_test
