// Cells on the sample map as the windows and actors ask about them.
#include "3dlib/C3dModelRes.h"
#include "SampleMap.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

TEST(CGameModeCells, OnTheSampleMap) {
    tal::test::TempDir dir(true);
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();
    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    EXPECT_EQ(mode.GetMapWidth(), 0) << "no world";
    int x = 0, y = 0;
    EXPECT_FALSE(mode.GetPlayerCell(x, y));
    // The start position and the map name are set before EnterWorld, since the player's cell and
    // the map size read back below come from them.
    GetGameState().SetStartPos(40, 44, 0);
    mode.mapName = "sample.rsw";
    mode.EnterWorld();
    // A ground cell spans two map cells along each side, hence the factor of 2.
    EXPECT_EQ(mode.GetMapWidth(), tal::tools::kSampleGroundCells * 2);
    EXPECT_EQ(mode.GetMapHeight(), tal::tools::kSampleGroundCells * 2);
    ASSERT_TRUE(mode.GetPlayerCell(x, y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 44);

    // The wall column is blocked in row 30 but open in its gap row, and a cell with a negative
    // coordinate is answered with false.
    const struct {
        int x, y;
        bool reachable;
    } cells[] = {
        {45, 44, true},
        {40, 44, false},                                 // the player's own cell
        {tal::tools::kSampleWallColumn, 30, false},      // the wall
        {tal::tools::kSampleWallColumn, tal::tools::kSampleWallGapRow, true},  // its gap
        {-1, 3, false},
        {80, 3, false},
    };
    for (const auto& c : cells) EXPECT_EQ(mode.IsReachableCell(c.x, c.y), c.reachable) << c.x << "," << c.y;

    // Both variables go in as the wanted cell and come back as the reachable one found.
    int tx = tal::tools::kSampleWallColumn, ty = 30;
    ASSERT_TRUE(mode.FindReachableCellToward(tx, ty));
    EXPECT_TRUE(mode.IsReachableCell(tx, ty));
    EXPECT_LE(std::abs(tx - tal::tools::kSampleWallColumn), 1) << "right beside the wall cell";
    // The world is left before the resources are unloaded; the resource manager is shared by the
    // whole process, so the sample map would otherwise stay loaded for later tests.
    mode.LeaveWorld();
    CResMgr::GetInstance().UnloadAll();
}

TEST(CGameModeCells, DistancesAndSteps) {
    // The distance is measured on each axis by itself: (13,7) is 3 away on both and counts as
    // within 3, although the straight line is about 4.2 cells long.
    EXPECT_TRUE(CGameMode::IsWithinCells(10, 10, 13, 7, 3));
    EXPECT_FALSE(CGameMode::IsWithinCells(10, 10, 14, 10, 3));
    const struct {
        int fx, fy, tx, ty, sx, sy;
    } steps[] = {{5, 5, 9, 1, 6, 4}, {5, 5, 5, 5, 5, 5}, {5, 5, 0, 5, 4, 5}};
    // A step moves each axis by at most one toward its target: from (5,5) toward (9,1) it gives
    // (6,4), and an axis already there stays put.
    for (const auto& s : steps) {
        int x = 0, y = 0;
        CGameMode::StepToward(s.fx, s.fy, s.tx, s.ty, x, y);
        EXPECT_EQ(x, s.sx);
        EXPECT_EQ(y, s.sy);
    }
}

TEST(CGameModeCells, ViewLongitude) {
    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    mode.view->longitude = 135.0f;
    EXPECT_FLOAT_EQ(mode.GetViewLongitude(), 135.0f);
    // The current and the wanted longitude are separate values, so setting the target must leave
    // the current 135 alone.
    mode.view->destLongitude = 200.0f;
    const tal::WorldHost& effects = mode;  // what the effect kinds ask: where the camera turns to
    EXPECT_FLOAT_EQ(effects.GetViewDestLongitude(), 200.0f);
    EXPECT_FLOAT_EQ(mode.GetViewLongitude(), 135.0f);
    EXPECT_EQ(effects.GetMinCameraDistance(), 230.0f);
    mode.view.reset();
    EXPECT_EQ(mode.GetViewLongitude(), 0.0f) << "no view";
    EXPECT_EQ(effects.GetViewDestLongitude(), 0.0f);
}
