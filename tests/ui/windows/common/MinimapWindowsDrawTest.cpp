// The minimap button panel drawn on the real device over a stand-in for the
// corner minimap (a corner of the sample map's picture): its five buttons,
// the player's cell and two facility markers. And the older cash shop, which
// no caller opens in play, drawn with a page of goods and a cart.
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "platform/Registry.h"
#include "script/CTownInfoMgr.h"
#include "script/ItemTablesState.h"
#include "support/ChromeFixtures.h"
#include "support/ConfigHome.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMinimapZoomWnd.h"
#include "ui/windows/common/UInCashWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace minimap_draw_test {

// The corner minimap is the scene's to draw; here a window shows the
// sample map's picture where it stands, 128 x 128 under the panel.
class CornerMapStandIn : public UIFrameWnd {
public:
    // The grey fill comes first, so the window still has a defined background when the picture is
    // not found. The part drawn starts at the picture's top left corner and has the window's own
    // size.
    void OnDraw() override {
        ClearDC(0x202020);
        if (CBitmapRes* map = tal::ui::GetUiBitmap(TAL_UI_FOLDER "map\\sample.bmp"))
            DrawBitmapPart(0, 0, width, height, map, false);
    }
};

// Sets up a real device, sample pictures on disk, a current map with two facilities and a fixed
// player cell, so that a drawn frame depends on known input. Tests draw inside Play and compare
// lastFrame after it has returned.
class MinimapWindowsDrawTest : public tal::test::UIHarnessTest {
protected:
    MinimapWindowsDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone; without this check
        // the rest would run on a harness that did not start.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // The folder has no message file: the built-in texts, whatever an earlier test loaded.
        LoadMsgStringTable(0);
        // Both caches are emptied once the files are written, so that pictures kept from an
        // earlier test do not stand in for the ones in this folder.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        auto& current = GetGameState().m_serverClock.currentMap;
        // Clearing the whole array first leaves no tail of a longer map name behind the new one.
        current.fill('\0');
        std::strcpy(current.data(), "mossgate");
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        // Both facilities are filed under the same name as the current map set above.
        CTownInfoMgr::GetInstance()->AddFacility("mossgate", "Tool shop", 120, 88, 0);
        CTownInfoMgr::GetInstance()->AddFacility("mossgate", "Old inn", 64, 140, 5);
        UIMinimapZoomWnd::markersShown = 0;
        // The panel asks this hook for the player's cell, so no player is needed in the test.
        UIMinimapZoomWnd::playerCell = [](int& x, int& y) {
            x = 143, y = 97;
            return true;
        };
    }
    void TearDown() override {
        // The windows go first, while the hook, the town information and the pictures they draw
        // from are still there.
        UIWindowMgr::ResetInstance();
        UIMinimapZoomWnd::playerCell = nullptr;
        CTownInfoMgr::DestroyInstance();
        GetGameState().m_serverClock.currentMap.fill('\0');
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(MinimapWindowsDrawTest, ThePanelOverTheCornerMapMatchesItsGolden) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* corner = new CornerMapStandIn;
        corner->Create(128, 128);
        // 145 is the width of 128 plus a margin of 17, the same as the margin at the top: the map
        // covers x 879 to 1007 on the 1024 wide screen.
        corner->Move(1024 - 145, 17);
        windows.AddWindow(corner);
        auto* panel = dynamic_cast<UIMinimapZoomWnd*>(windows.MakeWindow(UIMinimapZoomWnd::kWindowId));
        ASSERT_NE(panel, nullptr);
        // The marker positions are worked out from the panel's own place, so they keep their spot
        // on it wherever the panel opens.
        panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kShowMarkerId, 0, panel->x + 40, panel->y + 30);
        panel->SendMsg(nullptr, 6, UIMinimapZoomWnd::kShowMarkerId, 1, panel->x + 80, panel->y + 90);
        // Two frames run before the one that is kept for the comparison.
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_minimap_panel", 8, 600));
}

// The panel's cell numbers follow the player: after a step the panel shows
// what a panel made at the new cell shows, and not the old numbers.
TEST_F(MinimapWindowsDrawTest, TheCellNumbersFollowThePlayer) {
    // Static variables can be used by the lambda without a capture, and changed later while the
    // panel is open.
    static int cellX = 143, cellY = 97;
    // The initial values are set once per process, and the test leaves 40, 44 behind; this line
    // puts the first cell back when the test is repeated.
    cellX = 143, cellY = 97;
    UIMinimapZoomWnd::playerCell = [](int& x, int& y) {
        x = cellX, y = cellY;
        return true;
    };
    tal::test::RgbImage before, after, fresh;
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        ASSERT_NE(windows.MakeWindow(UIMinimapZoomWnd::kWindowId), nullptr);
        Frames(2);
        Frame(true);
        before = lastFrame;
        // The player moves while the panel stays open, so the next picture shows whether it asks
        // for the cell again.
        cellX = 40, cellY = 44;
        Frames(2);
        Frame(true);
        after = lastFrame;
        windows.DeleteWindow(UIMinimapZoomWnd::kWindowId);
        // One frame passes without the panel, so the next one is built from nothing at the new
        // cell.
        Frame();
        ASSERT_NE(windows.MakeWindow(UIMinimapZoomWnd::kWindowId), nullptr);
        Frames(2);
        Frame(true);
        fresh = lastFrame;
    });
    ASSERT_EQ(after.pixels.size(), fresh.pixels.size());
    // Two checks are needed. A panel stuck on 143, 97 would give the same picture twice and fail
    // here; one that drew the new numbers over the old would differ from the fresh panel and fail
    // below.
    EXPECT_NE(after.pixels, before.pixels) << "the numbers changed";
    EXPECT_EQ(after.pixels, fresh.pixels) << "to those of the new cell";
}

TEST_F(MinimapWindowsDrawTest, TheCashShopMatchesItsGolden) {
    ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    // The registry is read again so that it follows the configuration folder just set.
    tal::platform::ReloadRegistry();
    const std::pair<int, const char*> names[] = {
        {15010, "Dew lamp"}, {15011, "Moss cloak"}, {15012, "Ember tonic"}, {15013, "Slate charm"}, {15014, "Reed hat"}};
    // The goods get names in the shared item table for this test; they are erased again below.
    for (const auto& [id, name] : names) ItemTables().items[id].identifiedName = name;
    CGameState& state = GetGameState();
    for (const auto& [id, name] : names) {
        ItemInfo item;
        item.Clear();
        item.SetItemId(id);
        item.index = -1, item.identified = 1, item.type = 4, item.count = 1;
        // The prices rise by 250 from one item to the next: 15010 costs 250 and 15014 costs 1250.
        item.price = item.secondPrice = 250 * (id - 15009);
        item.bindWord = 1;
        item.SetExtraText(name);
        state.AddCashTabItem(1, item);
    }
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* shop = dynamic_cast<UInCashWnd*>(windows.MakeWindow(UInCashWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        shop->SendMsg(nullptr, UInCashWnd::kMsgOpen, 12345, 300);
        // Switches to tab 1, where the goods were put.
        shop->SendMsg(nullptr, 6, UInCashWnd::kFirstTabId + 1);
        ItemInfo first, second;
        // Positions 0 and 2 are the Dew lamp at 250 and the Ember tonic at 750.
        state.GetCashTabItemAt(first, 1, 0);
        state.GetCashTabItemAt(second, 1, 2);
        first.count = 2;
        state.AddPurchaseItem(first);
        state.AddPurchaseItem(second);
        // The purchases go straight into the game state, so the test sets the shop's total and
        // selection to match: 2 * 250 + 750 = 1250.
        shop->total = 2 * first.secondPrice + second.secondPrice;
        shop->selection = {first, second};
        // Fields written from outside do not ask for a redraw, so the test does.
        shop->Invalidate();
        Frames(2);
        Frame(true);
    });
    // An ASSERT that fails inside Play ends its lambda alone, so this clearing of the shared
    // tables and lists still runs.
    for (const auto& [id, name] : names) ItemTables().items.erase(id);
    for (int tab = 0; tab <= UInCashWnd::kSearchTab; ++tab) state.ClearCashTab(tab);
    state.ClearPurchaseList();
    // The folder setting must be back before the registry is read again, or the reload would take
    // the test's folder once more.
    tal::test::RestoreConfigHome();
    tal::platform::ReloadRegistry();
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_cash_shop", 8, 600));
}

}  // namespace minimap_draw_test
