// The mini map drawn headless: a map picture with key-coloured margins,
// portal, party and guild points, the boss, a facility, a quest mark and
// three memo marks over the darkened picture.
#include "resource/CResMgr.h"
#include "script/CTownInfoMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/MiniMapHost.h"
#include "ui/windows/navigation/MiniMapMemos.h"
#include "ui/windows/navigation/NaviHost.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minimap_draw_test {

// Draws the mini map in the UI harness from pictures made here and compares the window's pixels
// with a stored golden image. Setup writes the pictures and memos to a temporary folder, empties
// the caches, registers the windows and attaches two hosts that answer for the current map, the
// player's cell and the map's size. The test then sends points to the window as numbered messages,
// reads the memos, renders a frame and crops it. Much of this lives in singletons, so teardown
// undoes it step by step.
class DrawNaviHost : public NaviHost {
public:
    std::string CurrentMapName() override { return "mossgate"; }
    bool PlayerCell(int& x, int& y) override {
        x = 150;
        y = 90;
        return true;
    }
};

class DrawMiniMapHost : public tal::minimap::MiniMapHost {
public:
    bool MapCells(int& w, int& h) override {
        // The same two-to-one shape as the 512 x 256 land in the picture, so a cell covers 1.28
        // picture pixels both ways.
        w = 400;
        h = 200;
        return true;
    }
    // The marks are not returned but sent back to the window as a message. The 1 and 2 recur in
    // the name of the Quest_1_2 picture written in SetUp.
    void SendQuestMarks(UIWindow* miniMap) override { miniMap->SendMsg(nullptr, 470, 1, 2, 300, 150); }
};

// A flat square with a one-pixel dark frame.
std::vector<uint8_t> DrawDot(int side, uint32_t rgb) {
    std::vector<uint32_t> pixels(static_cast<size_t>(side * side), 0xFF000000u | rgb);
    // Sets one pixel on each edge per step. For side 12 these are i, 132 + i, 12 * i and 12 * i +
    // 11; the corners are simply written twice.
    for (int i = 0; i < side; ++i)
        for (size_t at : {static_cast<size_t>(i), static_cast<size_t>(side * (side - 1) + i),
                          static_cast<size_t>(side * i), static_cast<size_t>(side * i + side - 1)})
            pixels[at] = 0xFF202020;
    return tal::test::WriteBmp24(side, side, pixels);
}

// 512 x 512: key-coloured margins above and below a 512 x 256 land with a
// river and a road, as a 400 x 200 map is pictured.
std::vector<uint8_t> DrawMapPicture() {
    std::vector<uint32_t> pixels(512 * 512, 0xFFFF00FF);
    for (int y = 128; y < 384; ++y)
        for (int x = 0; x < 512; ++x) {
            uint32_t c = 0xFF5A9A4A;
            // A band 19 rows thick that falls one row for every two columns: at x 0 it covers rows
            // 149 to 167.
            if (x / 2 + 40 > y - 128 && x / 2 + 20 < y - 128) c = 0xFF3A6AC8;  // river
            // Tested after the river so that the road wins where the two cross.
            if (y >= 250 && y < 258) c = 0xFFB89A6A;                         // road
            pixels[static_cast<size_t>(y * 512 + x)] = c;
        }
    return tal::test::WriteBmp24(512, 512, pixels);
}

class UIMiniMapDrawTest : public tal::test::UIHarnessTest {
protected:
    UIMiniMapDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base setup only returns from that function, so it must be checked
        // before building on it.
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        dir.Write(ui + "map/mossgate.bmp", DrawMapPicture());
        dir.Write(ui + "minimap/warp.bmp", DrawDot(12, 0x9A4AD0));
        dir.Write(ui + "minimap/guild.bmp", DrawDot(12, 0x40C040));
        dir.Write(ui + "minimap/Party.bmp", DrawDot(12, 0xF080B0));
        dir.Write(ui + "minimap/Quest_1_2.bmp", DrawDot(12, 0xF0A020));
        dir.Write(ui + "Information/Store.bmp", DrawDot(12, 0x20B0B0));
        dir.Write(ui + "checkbox_1.bmp", DrawDot(11, 0xE0E0E0));
        dir.Write(ui + "checkbox_0.bmp", DrawDot(11, 0x808080));
        for (const char* state : {"_1", "_2", "_3"}) {
            dir.Write(ui + "minimap/boss" + state + ".bmp", DrawDot(24, 0xD03030));
            dir.Write(ui + "minimap/memopoint" + state + ".bmp", DrawDot(12, 0xF0E040));
            dir.Write(ui + "minimap/memo_ready" + state + ".bmp", DrawDot(16, 0xC0C0C0));
        }
        // The file name carries the map name the navigation host gives. Its three lines are the
        // count ReadMemos must return.
        dir.Write("Memo/$$mossgate.txt", tal::minimap::FormatMemoLine(60, 160, "herb patch") +
                                              tal::minimap::FormatMemoLine(300, 420, "old well") +
                                              tal::minimap::FormatMemoLine(450, 300, "ferry"));
        // Emptied after the files are written, so that pictures kept from an earlier test cannot
        // stand in for these.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        // Uses the screen size given to the harness in the constructor; the two have to be changed
        // together.
        UIWindowMgr::GetInstance().GetWndInfo("MINIMAPWNDINFO").SetDefault("MINIMAPWNDINFO", 1024, 768);
        // Both hosts are members of the fixture and are passed as plain pointers, so TearDown must
        // detach them before the fixture goes.
        CNaviMgr::GetInstance().SetHost(&navi);
        tal::minimap::SetMiniMapHost(&host);
        // Made anew so that the map has only the two facilities added below.
        CTownInfoMgr::DestroyInstance();
        CTownInfoMgr::CreateInstance();
        CTownInfoMgr::GetInstance()->AddFacility("mossgate", "Quill's Tools", 120, 60, 0);
        CTownInfoMgr::GetInstance()->AddFacility("mossgate", "North Gate", 200, 190, 8);
    }
    void TearDown() override {
        // The window goes first, while its hosts, controls and pictures are all still there.
        UIWindowMgr::GetInstance().DeleteWindow(UIMiniMapWnd::kWindowId);
        CTownInfoMgr::DestroyInstance();
        tal::minimap::SetMiniMapHost(nullptr);
        CNaviMgr::GetInstance().SetHost(nullptr);
        tal::ui::UninstallControlKit();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    DrawNaviHost navi;
    DrawMiniMapHost host;
};

TEST_F(UIMiniMapDrawTest, MarksAndMemosMatchTheGolden) {
    Play([&] {
        auto* map = dynamic_cast<UIMiniMapWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIMiniMapWnd::kWindowId));
        // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to keep the
        // null pointer from being used.
        ASSERT_NE(map, nullptr);
        // The same cell that DrawNaviHost reports for the player.
        map->SendMsg(nullptr, 466, 150, 90);
        map->SendMsg(nullptr, 467, 330, 60);
        // Each 469 goes out ahead of the 468 with the same first number, 0 and then 1.
        map->SendMsg(nullptr, 469, 0, 2);
        map->SendMsg(nullptr, 468, 0, 0, 160, 100);
        map->SendMsg(nullptr, 469, 1, 1);
        map->SendMsg(nullptr, 468, 1, 0, 100, 40);
        // Has to come before the frame, or the memo marks would be missing from the picture.
        EXPECT_EQ(map->ReadMemos(), 3);
        Frame(true);
        tal::test::RgbImage crop;
        crop.width = map->width;
        crop.height = map->height;
        // Copies row by row from the window's place on the screen, so that pixel (x, y) lands at y
        // * width + x in the crop.
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(lastFrame.At(map->x + x, map->y + y));
        EXPECT_TRUE(tal::test::MatchesGolden(crop, "minimap", 2, 60));
    });
}

}  // namespace minimap_draw_test
