// The found store's mark on the mini map: drawn at the store search's cell
// while both coordinates are 0 or more, and not at all without one.
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/MiniMapHost.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minimap_store_mark_test {

// The map name and the player's cell are fixed. The player at 10, 10 is far from the marked cell
// at 120, 80, so the two do not meet on the map.
class StoreMarkNaviHost : public NaviHost {
public:
    std::string CurrentMapName() override { return "mossgate"; }
    bool PlayerCell(int& x, int& y) override {
        x = 10, y = 10;
        return true;
    }
};

class StoreMarkMiniMapHost : public tal::minimap::MiniMapHost {
public:
    bool MapCells(int& w, int& h) override {
        w = h = 256;
        return true;
    }
    void SendQuestMarks(UIWindow*) override {}
};

// The colour is shared by the bitmap that is written and by the pixel check, so the two cannot
// drift apart.
constexpr uint32_t kStoreMarkRgb = 0x10E0F0;

// The drawing path may round a channel by a few steps.
bool NearStoreMark(uint32_t rgb) {
    // Each of the three low bytes is compared by itself and may differ by up to 12, so 0x10
    // accepts 4 to 28. The top byte is not looked at.
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(rgb >> shift & 0xFF), b = static_cast<int>(kStoreMarkRgb >> shift & 0xFF);
        if (a - b > 12 || b - a > 12) return false;
    }
    return true;
}

class MiniMapStoreMarkTest : public tal::test::UIHarnessTest {
protected:
    MiniMapStoreMarkTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        dir.Write(ui + "basic_interface/search_store.bmp",
                  tal::test::WriteBmp24(8, 8, std::vector<uint32_t>(64, 0xFF000000u | kStoreMarkRgb)));
        // Anything loaded earlier is dropped once the fixture files are written, so the mark is
        // read from the new file and not from a cached bitmap.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        UIWindowMgr::GetInstance().GetWndInfo("MINIMAPWNDINFO").SetDefault("MINIMAPWNDINFO", 1024, 768);
        CNaviMgr::GetInstance().SetHost(&navi);
        tal::minimap::SetMiniMapHost(&host);
    }
    void TearDown() override {
        GetGameState().ResetStoreSearch();
        // The window goes before the hosts are unset, so it is not left running without them. The
        // hosts are members of the fixture and must not stay registered after it.
        UIWindowMgr::GetInstance().DeleteWindow(UIMiniMapWnd::kWindowId);
        tal::minimap::SetMiniMapHost(nullptr);
        CNaviMgr::GetInstance().SetHost(nullptr);
        tal::ui::UninstallControlKit();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    // How many pixels of the window show the mark's colour.
    int MarkPixels(const UIMiniMapWnd& map) const {
        int n = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                if (NearStoreMark(lastFrame.At(map.x + x, map.y + y))) ++n;
        return n;
    }

    tal::test::TempDir dir{true};
    StoreMarkNaviHost navi;
    StoreMarkMiniMapHost host;
};

TEST_F(MiniMapStoreMarkTest, TheFoundStoreIsMarkedAtItsCell) {
    Play([&] {
        auto* map = dynamic_cast<UIMiniMapWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIMiniMapWnd::kWindowId));
        ASSERT_NE(map, nullptr);
        StoreSearch& search = GetGameState().m_storeSearch;
        const struct {
            int x, y;
            bool marked;
        } cases[] = {{-1, -1, false}, {120, -1, false}, {120, 80, true}};
        for (const auto& c : cases) {
            // Names the failing case by one number: the cell 120, 80 shows as 120080.
            SCOPED_TRACE(c.x * 1000 + c.y);
            // The two ids hold the cell's x and y. They are written straight into the game state,
            // so the window is invalidated afterwards to have it drawn again.
            search.ids[0] = c.x, search.ids[1] = c.y;
            map->Invalidate();
            Frame(true);
            const int pixels = MarkPixels(*map);
            EXPECT_EQ(pixels > 0, c.marked);
            if (!c.marked) continue;
            // All 8 * 8 = 64 pixels of the bitmap must show, so the mark is drawn once, unscaled
            // and with nothing over it.
            EXPECT_EQ(pixels, 64);
            // The count does not tell where the mark is, so a pixel 3 in from the computed
            // position is checked as well.
            const auto [px, py] = map->CellToPixel(c.x, c.y, 4);
            EXPECT_TRUE(NearStoreMark(lastFrame.At(map->x + px + 3, map->y + py + 3)));
        }
    });
}

}  // namespace minimap_store_mark_test
