// The navigation windows drawn on the real device from the sample pictures:
// the guide view with the map preview, route dots and texts; the search
// view with results, details, the route guide and the road icons; and the
// airship trip window with a notice.
#include "NaviWindowFakes.h"
#include "SampleInterface.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "resource/CResMgr.h"
#include "script/CPrivateAirplaneMgr.h"
#include "script/ItemTablesState.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/navigation/UINavigationRuideWnd.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"
#include "ui/windows/navigation/UINavigationroadiconWnd.h"
#include "ui/windows/navigation/UIPrivateAirplaneWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace navi_draw_test {

using navi_window_fakes::FakeNaviSource;

// A little map (16-bit, as map pictures load): grass, a river across and a road down the middle.
std::vector<uint32_t> NaviDrawMapPixels(int side) {
    // For a side of 64 the river is five rows thick and slopes from row 21 at the left edge to row
    // 36 at the right.
    std::vector<uint32_t> pixels(static_cast<size_t>(side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint32_t c = 0xFF3C7A3A;
            if (std::abs(y - side / 3 - x / 4) < 3) c = 0xFF3A64B4;
            // Tested after the river, so the road covers it where they cross. At a side of 64 it
            // takes columns 31 to 33.
            if (std::abs(x - side / 2) < 2) c = 0xFFC8B080;
            pixels[static_cast<size_t>(y * side + x)] = c;
        }
    return pixels;
}

// Sets up the sample pictures and a fake navigation source, then each test fills the source, opens
// its window inside Play and compares the last frame with a stored picture.
class UINavigationV4WndDrawTest : public tal::test::UIHarnessTest {
protected:
    UINavigationV4WndDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so it has to be checked here
        // before anything that needs the device.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        SetNaviWindowSource(&fake);
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // The caches are emptied once the files are written, so the windows load these pictures
        // and not ones kept from an earlier test.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the source and the preview texture they draw from still
        // exist.
        UIWindowMgr::ResetInstance();
        delete preview;
        SetNaviWindowSource(nullptr);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    void MakePreview() {
        const std::vector<uint32_t> pixels = NaviDrawMapPixels(64);
        preview = CTexMgr::GetInstance().CreateTextureFromPixels(64, 64, pixels.data(), kTexARGB1555, 0, 1);
        // The source merely borrows the texture. The fixture owns it and deletes it in TearDown,
        // and a test that never calls this leaves the pointer null, which delete accepts.
        fake.previewTexture = preview;
    }
    tal::test::TempDir dir{true};
    FakeNaviSource fake;
    CTexture* preview = nullptr;
};

TEST_F(UINavigationV4WndDrawTest, TheGuideViewWithItsPreviewMatchesItsGolden) {
    MakePreview();
    // The source is filled before the window is made, so the window opens straight in the guide
    // view and no button has to be pressed.
    fake.view = UINavigationV4Wnd::kViewGuide;
    fake.guidance = 2;
    fake.stepMapText = "Mirefen Field";
    fake.stepText = "mirefen01 120 80";
    fake.destinationText = "[Goal] -> ostvale 44 55";
    fake.dots = {{20, 100}, {30, 90}, {40, 80}, {50, 70}, {60, 62}, {70, 55}, {80, 50}, {90, 40}};
    fake.hasPlayer = true;
    fake.playerX = 60;
    fake.playerY = 200;
    fake.goalMap = fake.Map(0);
    Play([&] {
        UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(UINavigationV4Wnd::kWindowId);
        // A failed ASSERT here leaves just this lambda. The test goes on to the comparison below,
        // which then reports a failure of its own.
        ASSERT_NE(window, nullptr);
        window->Move(20, 20);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "navi_window", 8, 600));
}

TEST_F(UINavigationV4WndDrawTest, TheSearchViewWithTheRouteGuideMatchesItsGolden) {
    MakePreview();
    fake.results = {fake.WholeMap(1), fake.Cell(1, 20, 30, " Gate"), fake.Npc(), fake.Monster(), fake.WholeMap(0)};
    // Each row lists indexes into results. Row 0 joins the whole map and its gate cell, so the
    // details of that row show two entries.
    fake.rows = {{0, 1}, {2}, {3}, {4}};
    fake.selectedRow = 0;
    fake.selected = fake.WholeMap(1);
    fake.previewMode = 1;
    fake.labels = {{1, 141, 46, "Ostvale Town", 0xDCDCDC, 0x546BCB}};
    fake.goalMap = fake.Map(1);
    fake.goalPos = {44, 55};
    // Three links at x 10, 50 and 90 on the same y. The route must not be empty, because the route
    // list button opens its window for a route alone.
    for (int i = 0; i < 3; ++i)
        fake.route.push_back(std::make_unique<CNavi_Link>(kNaviKindWarp, 0, "gate", "", 10 + 40 * i, 20, fake.Map(0),
                                                          fake.Map(1), 30, 40));
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* window = dynamic_cast<UINavigationV4Wnd*>(windows.MakeWindow(UINavigationV4Wnd::kWindowId));
        ASSERT_NE(window, nullptr);
        window->Move(20, 20);
        window->searchEdit->SetText("ost");
        // The details are filled directly, with no click on the list, so the selection stays the
        // one set in the source above.
        window->FillDetailList(0);
        // Message 6 is a press of the control whose id follows. These two presses open the route
        // guide and the road icon window beside the main one.
        window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRouteListId);
        window->SendMsg(nullptr, 6, UINavigationV4Wnd::kRoadIconId);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "navi_route_guide", 8, 600));
}

TEST_F(UINavigationV4WndDrawTest, TheAirshipWindowWithANoticeMatchesItsGolden) {
    CPrivateAirplaneMgr airplane;
    airplane.AddStartableMap("mirefen01.gat");
    airplane.AddEndableMap("ostvale.gat");
    airplane.AddNeedItem(7002);
    airplane.AddNeedItem(7003);
    ItemTables().items[7002].identifiedName = "Skyward Coupon";
    ItemTables().items[7003].identifiedName = "Cloud Pass";
    // The current map ends in .rsw while the start map was added as .gat, so the two agree in the
    // base name and differ in the ending.
    fake.currentMap = "mirefen01.rsw";
    // This target stands on ostvale, the map added above as a place to land.
    fake.selected = fake.Npc();
    Play([&] {
        UIPrivateAirplaneWnd::Prepare(fake, 640, 480, &airplane);
        Frames(2);
        Frame(true);
    });
    // The item table is shared by the whole run, so the two names must be taken out again or later
    // tests would find them.
    ItemTables().items.erase(7002);
    ItemTables().items.erase(7003);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "navi_airship", 8, 600));
}

}  // namespace navi_draw_test
