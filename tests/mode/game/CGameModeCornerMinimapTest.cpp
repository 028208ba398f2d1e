// The corner minimap under window 14: where cells land on the screen at the
// zooms, the markers the panel is told of as the player walks or the zoom
// or the flags change, and the corner drawn headless with the panel over it.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CTexMgr.h"
#include "SampleInterface.h"
#include "SampleMap.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/CGameModeCornerMinimap.h"
#include "network/CConnection.h"
#include "resource/CResMgr.h"
#include "script/CTownInfoMgr.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFrame.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMinimapZoomWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <ostream>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace corner_minimap_test {

// With the sample map's 80 cells on a side, a cell is 1.6 pixels wide at zoom 1, as the area is
// 128 pixels across. The marker positions in the tests below rest on these numbers.
constexpr int kCells = 2 * tal::tools::kSampleGroundCells;  // the sample map's side in cells

// Each expected pixel is the cell's centre scaled and cut to a whole number, with y counted down
// from the map's top. At zoom 1, cell (40, 44) gives 40.5 * 1.6 = 64.8 and (80 - 44.5) * 1.6 =
// 56.8, so 164, 76 from the corner (100, 20). At zoom 4 a cell is 6.4 pixels and 20 cells fit:
// around a player at 40 the view runs from 30.5 to 50.5, so cell 49 lands at 19 * 6.4 = 121.6 and
// cell 50 at 128, just outside.
TEST(CornerMinimapView, CellsLandWhereTheZoomAndThePlayerPutThem) {
    struct Case {
        const char* what;
        int mapW, mapH, playerX, playerY;
        float zoom;
        int cellX, cellY;
        bool inside;
        int x, y;
    };
    // The area's corner is (100, 20); a cell lands at its centre's pixel.
    const Case cases[] = {
        {"whole map at 1: player's cell", 80, 80, 40, 44, 1.0f, 40, 44, true, 164, 76},
        {"whole map at 1: the foot's first cell", 80, 80, 40, 44, 1.0f, 0, 0, true, 100, 147},
        {"whole map at 1: the top's last cell", 80, 80, 40, 44, 1.0f, 79, 79, true, 227, 20},
        {"whole map at 1: past the right edge", 80, 80, 40, 44, 1.0f, 80, 40, false, 0, 0},
        {"whole map at 1: left of the map", 80, 80, 40, 44, 1.0f, -1, 0, false, 0, 0},
        {"at 4 the player is centred", 80, 80, 40, 44, 4.0f, 40, 44, true, 164, 84},
        {"at 4: the area's left column", 80, 80, 40, 44, 4.0f, 30, 44, true, 100, 84},
        {"at 4: one cell further left", 80, 80, 40, 44, 4.0f, 29, 44, false, 0, 0},
        {"at 4: the area's right column", 80, 80, 40, 44, 4.0f, 49, 44, true, 221, 84},
        {"at 4: one cell further right", 80, 80, 40, 44, 4.0f, 50, 44, false, 0, 0},
        {"at 4 near the corner the view stops at the edge", 80, 80, 2, 3, 4.0f, 2, 3, true, 116, 125},
        {"at 4 near the corner: the map's first cell", 80, 80, 2, 3, 4.0f, 0, 0, true, 103, 144},
        {"at 4 near the corner: past the shown part", 80, 80, 2, 3, 4.0f, 20, 0, false, 0, 0},
        {"at 4 at the far corner", 80, 80, 79, 79, 4.0f, 79, 79, true, 224, 23},
        {"a narrow map sits in the middle", 40, 80, 10, 10, 1.0f, 0, 0, true, 132, 147},
        {"an absurd cell", 80, 80, 40, 44, 4.0f, INT_MAX, INT_MIN, false, 0, 0},
        {"a zoom past 4 is 4", 80, 80, 40, 44, 9.0f, 49, 44, true, 221, 84},
        {"no zoom (NaN) is 1", 80, 80, 40, 44, std::numeric_limits<float>::quiet_NaN(), 79, 79, true, 227, 20},
    };
    for (const Case& c : cases) {
        tal::CornerMinimapView view;
        // The longer side sets the scale. The map of 40 by 80 cells is 64 pixels wide at zoom 1,
        // which leaves 32 on either side and puts its cell 0 at 32 + 0.8, pixel 132.
        ASSERT_TRUE(tal::MakeCornerMinimapView(c.mapW, c.mapH, c.playerX, c.playerY, c.zoom, 100, 20, view)) << c.what;
        int x = 0, y = 0;
        // The pixel is compared only for cells inside, so what x and y hold after a false answer
        // is left open.
        EXPECT_EQ(tal::CornerCellToScreen(view, c.cellX, c.cellY, x, y), c.inside) << c.what;
        if (c.inside) {
            EXPECT_EQ(x, c.x) << c.what;
            EXPECT_EQ(y, c.y) << c.what;
        }
    }
}

TEST(CornerMinimapView, ThePictureShowsThePartAroundThePlayer) {
    tal::CornerMinimapView view;
    EXPECT_FALSE(tal::MakeCornerMinimapView(0, 80, 1, 1, 1.0f, 0, 0, view)) << "no cells, no view";
    ASSERT_TRUE(tal::MakeCornerMinimapView(80, 80, 40, 44, 1.0f, 0, 0, view));
    EXPECT_FLOAT_EQ(view.u0, 0.0f);
    EXPECT_FLOAT_EQ(view.v0, 0.0f);
    EXPECT_FLOAT_EQ(view.u1, 1.0f);
    EXPECT_FLOAT_EQ(view.v1, 1.0f);
    // A quarter of each side, the picture's row 0 at the map's top.
    ASSERT_TRUE(tal::MakeCornerMinimapView(80, 80, 40, 44, 4.0f, 0, 0, view));
    // The view is centred on the middle of the player's cell, 40.5, and shows 20 cells, so u runs
    // from 30.5 to 50.5. Rows count from the top: the middle of row 44 lies 35.5 cells below it,
    // which gives v from 25.5 to 45.5.
    EXPECT_FLOAT_EQ(view.u0, 30.5f / 80);
    EXPECT_FLOAT_EQ(view.u1, 50.5f / 80);
    EXPECT_FLOAT_EQ(view.v0, 25.5f / 80);
    EXPECT_FLOAT_EQ(view.v1, 45.5f / 80);
}

// One message to the panel as the tests compare it: the marker control, the marker's index and its
// place on the screen.
struct Sent {
    intptr_t control, index, x, y;
    bool operator==(const Sent&) const = default;
};
// The log is global because the steps below delete the panel and make another one, and what was
// told has to outlast the window.
std::vector<Sent> g_sent;

// Lets gtest print the fields when a list of messages does not match.
std::ostream& operator<<(std::ostream& out, const Sent& s) {
    return out << "{" << s.control << ", " << s.index << ", " << s.x << ", " << s.y << "}";
}

// Window 14 as the game mode sees it: it keeps what it is told.
class MarkerLogWnd : public UIFrameWnd {
public:
    // Only message 6 for the two marker controls is logged. A hide is logged with 0, 0 whatever
    // place it carries, so the tests do not depend on it. Every message still goes on to the base
    // class.
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 6 && (a == UIMinimapZoomWnd::kShowMarkerId || a == UIMinimapZoomWnd::kHideMarkerId))
            g_sent.push_back({a, b, a == UIMinimapZoomWnd::kShowMarkerId ? c : 0, a == UIMinimapZoomWnd::kShowMarkerId ? d : 0});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
};

// Each test enters the sample map through EnterSampleMap, changes something, and asks Update what
// the panel was told about it. Window 14 is the real panel or the logging one, depending on which
// class the test registers.
class CornerMinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        UIWindowMgr::GetInstance().SetScreenSize(1024, 768);
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        // Cell (42, 46) stays in the area at zoom 1 and at zoom 4 around (40, 44). Cell (30, 30)
        // below is in it at zoom 1 only, so one marker moves and the other hides when the zoom
        // changes.
        CTownInfoMgr::GetInstance()->AddFacility("sample", "Reed mill", 42, 46, 0);
        CTownInfoMgr::GetInstance()->AddFacility("sample", "Lamp yard", 30, 30, 5);
        // A static member that outlives each window, so it is set back both before and after a
        // test.
        UIMinimapZoomWnd::markersShown = 0;
        g_sent.clear();
        SetGameMode(&mode);
    }
    void TearDown() override {
        mode.LeaveWorld();  // before its models are unloaded
        SetGameMode(nullptr);
        // Takes the test's factory out again, so that later tests do not get a logging window
        // under this id.
        UIWindowMgr::RegisterWindowClass(UIMinimapZoomWnd::kWindowId, nullptr);
        UIWindowMgr::ResetInstance();
        UIMinimapZoomWnd::markersShown = 0;
        // Another static member; it is cleared before the fixture and its mode are gone.
        UIMinimapZoomWnd::playerCell = nullptr;
        CTownInfoMgr::DestroyInstance();
        GetGameState().m_clientTables.exceptionMinimapNames.clear();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
    }
    // The start position and the map name are set before EnterWorld, which builds the world from
    // them. The width check makes sure that the sample map was really loaded, as the expected
    // pixels hold only for its size.
    void EnterSampleMap(int x, int y) {
        GetGameState().SetStartPos(x, y, 0);
        mode.mapName = "sample.rsw";
        mode.EnterWorld();
        ASSERT_NE(mode.world, nullptr);
        ASSERT_EQ(mode.GetMapWidth(), kCells);
    }
    void Walk(int x, int y) { mode.world->GetPlayer()->SendMsg(nullptr, 61, x, y); }
    // The log is emptied first, so the result holds just what this one update told. The drawn or
    // not drawn answer is dropped here; tests that need it call the mode directly.
    std::vector<Sent> Update() {
        g_sent.clear();
        mode.UpdateCornerMinimap();
        return g_sent;
    }

    tal::test::TempDir dir{true};
    CTalConnection connection;
    CGameMode mode{connection};
};

TEST_F(CornerMinimapTest, MarkersAreToldOfEachChangeOnly) {
    // Registered before the map is entered, so that a panel opened on the way in is already the
    // logging one.
    UIWindowMgr::RegisterWindowClass(UIMinimapZoomWnd::kWindowId, [] { return new MarkerLogWnd; });
    EnterSampleMap(40, 44);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* panel = windows.GetWindow(UIMinimapZoomWnd::kWindowId);
    // Entering the map may or may not have opened the panel; a second one is made only if there is
    // none.
    if (!panel) panel = windows.MakeWindow(UIMinimapZoomWnd::kWindowId);
    ASSERT_NE(panel, nullptr);
    // Copied because one step deletes the panel. The expected positions are built once from these
    // values, so the new panel has to stand in the same place.
    const intptr_t px = panel->x, py = panel->y;
    constexpr intptr_t kShow = UIMinimapZoomWnd::kShowMarkerId, kHide = UIMinimapZoomWnd::kHideMarkerId;

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<Sent> expected;
    };
    // The steps build on one another and keep their order. At zoom 1 the first facility's cell
    // gives 42.5 * 1.6 = 68 and (80 - 46.5) * 1.6 = 53.6, hence 68, 53. At zoom 4 it gives 12 *
    // 6.4 = 76.8 and 8 * 6.4 = 51.2, while the second lies 24 rows below the view's top, past the
    // 20 shown. With the player at x 45 the view starts at 35.5, and 7 * 6.4 = 44.8.
    const Step steps[] = {
        {"markers off: nothing to tell", [] {}, {}},
        {"markers on: both shown", [] { UIMinimapZoomWnd::markersShown = 1; },
         {{kShow, 0, px + 68, py + 53}, {kShow, 1, px + 48, py + 79}}},
        {"nothing changed", [] {}, {}},
        {"zoom 4: the second leaves the area, the first moves",
         [&] { windows.m_minimapZoomWnd = UIMinimapZoomWnd::kMaxZoom; },
         {{kShow, 0, px + 76, py + 51}, {kHide, 1, 0, 0}}},
        {"a step east moves the first", [&] { Walk(45, 44); }, {{kShow, 0, px + 44, py + 51}}},
        {"standing still", [] {}, {}},
        {"markers off: the shown one hides", [] { UIMinimapZoomWnd::markersShown = 0; }, {{kHide, 0, 0, 0}}},
        {"markers on again", [] { UIMinimapZoomWnd::markersShown = 1; }, {{kShow, 0, px + 44, py + 51}}},
        {"the map's minimap goes: the markers hide", [&] { mode.windowFlags.minimapShown = 0; }, {{kHide, 0, 0, 0}}},
        {"still none", [] {}, {}},
        {"back at zoom 1 with the minimap", [&] {
             // Flag, zoom and player change before a single update, so the panel hears only the
             // end result: both markers at their first places, with nothing told of the stages
             // between.
             mode.windowFlags.minimapShown = 1;
             windows.m_minimapZoomWnd = 1.0f;
             Walk(40, 44);
         },
         {{kShow, 0, px + 68, py + 53}, {kShow, 1, px + 48, py + 79}}},
        {"a new panel is told afresh", [&] {
             // No cell and no flag changes here, yet both markers are told again: a new window
             // knows nothing, so what the old one was told must not count for it.
             windows.DeleteWindow(UIMinimapZoomWnd::kWindowId);
             windows.DeleteRemovedWindows();
             ASSERT_NE(windows.MakeWindow(UIMinimapZoomWnd::kWindowId), nullptr);
         },
         {{kShow, 0, px + 68, py + 53}, {kShow, 1, px + 48, py + 79}}},
        {"on a map without facilities the old markers hide", [&] { mode.mapName = "sample_vale.rsw"; },
         {{kHide, 0, 0, 0}, {kHide, 1, 0, 0}}},
        {"and stay hidden", [] {}, {}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Update(), step.expected) << step.what;
    }

    // Without the panel nothing is drawn or told.
    windows.DeleteWindow(UIMinimapZoomWnd::kWindowId);
    windows.DeleteRemovedWindows();
    g_sent.clear();
    // False means that nothing was drawn. The log is emptied just before, so an entry could only
    // come from this call.
    EXPECT_FALSE(mode.UpdateCornerMinimap());
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(CornerMinimapTest, NothingIsDrawnOrToldWithoutAMinimapOrAPicture) {
    UIWindowMgr::RegisterWindowClass(UIMinimapZoomWnd::kWindowId, [] { return new MarkerLogWnd; });
    UIMinimapZoomWnd::markersShown = 1;
    // A map listed without a minimap.
    GetGameState().m_clientTables.exceptionMinimapNames = {"sample"};
    // The list of maps without a minimap is filled before entering, since it is looked up when the
    // map is entered and not on each update.
    EnterSampleMap(40, 44);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ASSERT_NE(windows.MakeWindow(UIMinimapZoomWnd::kWindowId), nullptr);
    EXPECT_FALSE(Update().size());
    EXPECT_FALSE(mode.UpdateCornerMinimap());

    // A minimap but no picture of it in the data: the markers still follow the cells.
    GetGameState().m_clientTables.exceptionMinimapNames.clear();
    // Runs the entry step again without loading the map anew, so that the shortened list takes
    // effect.
    mode.OnMinimapMapEntered();
    // Both facilities lie in the area, so two messages come although there is no picture: the
    // markers depend on the cells, not on the image.
    EXPECT_EQ(Update().size(), 2u);
    EXPECT_FALSE(mode.UpdateCornerMinimap()) << "a missing picture draws nothing";

    // With the picture it is drawn.
    std::map<std::string, std::vector<uint8_t>> files;
    tal::tools::AddSampleMiniMap(files);
    for (const auto& [name, bytes] : files) dir.Write(name, bytes);
    mode.mapName = "sample.rsw";
    // The map name is the same as at the failed search, so the remembered name is cleared to make
    // the next update look for the picture again.
    mode.cornerPictureMap.clear();
    EXPECT_TRUE(mode.UpdateCornerMinimap());
}

// The corner on the real device: the sample map's picture at zoom 2.37...
// around the player, the player's mark, and the panel with its two markers.
class CornerMinimapFrameTest : public CornerMinimapTest {
protected:
    // The display opens before the base SetUp and closes after the base TearDown, so textures and
    // bitmaps are unloaded while the device still exists.
    void SetUp() override {
        ASSERT_TRUE(screen.Open());
        CornerMinimapTest::SetUp();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        // The interface files were written after the base SetUp, so resources and bitmaps held
        // from before are dropped and the new files are read.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        auto& current = GetGameState().m_serverClock.currentMap;
        // The name is a fixed array of characters. Filling it with zeros leaves nothing of a
        // longer earlier name behind, and snprintf keeps to its size.
        current.fill('\0');
        std::snprintf(current.data(), current.size(), "sample");
    }
    void TearDown() override {
        CornerMinimapTest::TearDown();
        GetGameState().m_serverClock.currentMap.fill('\0');
        tal::ui::UninstallControlKit();
        screen.Close();
    }

    tal::test::HeadlessDisplay screen{1024, 768};
};

TEST_F(CornerMinimapFrameTest, TheCornerWithThePanelMatchesItsGolden) {
    EnterSampleMap(44, 40);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* panel = windows.GetWindow(UIMinimapZoomWnd::kWindowId);
    if (!panel) panel = windows.MakeWindow(UIMinimapZoomWnd::kWindowId);
    // Makes sure the real panel is on the screen; with the logging window the picture would lack
    // the panel's own drawing.
    ASSERT_NE(dynamic_cast<UIMinimapZoomWnd*>(panel), nullptr);
    windows.m_minimapArgb = 0xFFFFFFFF;
    // The zoom is reached by three ZoomIn steps and not written as a number, so a change to the
    // step size also changes the golden.
    for (int i = 0; i < 3; ++i) windows.m_minimapZoomWnd = UIMinimapZoomWnd::ZoomIn(windows.m_minimapZoomWnd);
    // The switch is thrown by message to the panel, and the static member set to 0 in SetUp must
    // now read 1. Without this the markers would be missing from the picture.
    panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kMarkersId);
    ASSERT_EQ(UIMinimapZoomWnd::markersShown, 1);

    // The corner alone: the other windows of play have goldens of their own.
    for (UIWindow* other : windows.Windows())
        if (other != panel) other->SetShow(0);

    CRenderer& renderer = *screen.renderer;
    tal::test::RgbImage frame;
    // Only the second frame is compared, by which time whatever the first one loaded or placed is
    // ready.
    for (int i = 0; i < 2; ++i) {
        renderer.ClearBackground(true);
        windows.ResetFrameState();
        // The corner is drawn before the windows, so the panel and its markers lie over the
        // picture.
        EXPECT_TRUE(mode.UpdateCornerMinimap());
        windows.Draw();
        frame = screen.DrawSceneAndReadBack();
    }
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "game_corner_minimap", 8, 600));
}

}  // namespace corner_minimap_test
