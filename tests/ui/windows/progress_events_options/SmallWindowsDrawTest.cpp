// The small windows on the real device from the sample pictures: the note
// with the shop text, the lantern keeper's framed picture under its title
// bar, the camera information over a running world, and the dress room with
// its lists.
#include "SampleInterface.h"
#include "SampleSmallWindowAssets.h"
#include "SampleWhisperAssets.h"
#include "actor/CPlayer.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/FakeWorldHost.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"
#include "ui/windows/progress_events_options/utility/small/UINoteWnd.h"
#include "ui/windows/progress_events_options/utility/small/UISecondCostumeWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIViewCameraInfoWnd.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace small_windows_draw_test {

// The fixture writes generated pictures and a message table into a temporary folder, then empties
// the resource and bitmap caches so the windows load from it. The test opens four windows inside
// Play, sets their state by messages or by direct field writes, places them apart on one 1024x768
// screen, and compares the last drawn frame with a stored picture. The window manager, resource
// manager, bitmap cache, control kit and camera switch are shared by the whole process, so state
// left by one test would reach the next.
class SmallWindowsDrawTest : public tal::test::UIHarnessTest {
protected:
    SmallWindowsDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the rest would run on a harness that never came up.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleSmallWindowAssets(files);
        tal::tools::AddSampleWhisperAssets(files);  // the frames' close buttons
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText(
                      {{3045, "Close"},
                       {3221, "Shop info: a stall sells what you put on its shelf at the price you write beside "
                              "it. Sales above 10,000,000 Florin pay 5% tax. Close the stall to take back what is "
                              "left. ^0000FFKeep an eye on your stall.^000000 Every sale is written in your log."},
                       {2763, "Head colour"},
                       {2764, "Head style"},
                       {2765, "Body colour"},
                       {2766, "Dress"}}));
        LoadMsgStringTable(0);
        // The caches are emptied after the files are written, so a picture loaded by an earlier
        // test under the same name cannot be drawn here.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        // The switch is static and outlives its window. Left on by another test, the single Toggle
        // below would turn it off.
        UIViewCameraInfoWnd::SetOn(false);
    }
    void TearDown() override {
        // Windows go first, while the bitmaps, resources and control kit they were built from
        // still exist.
        UIWindowMgr::ResetInstance();
        UIViewCameraInfoWnd::SetOn(false);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(SmallWindowsDrawTest, TheSmallWindowsMatchTheirGolden) {
    CWorld world;
    CView view;
    // These fractions are exact in binary, so the numbers handed to the camera window carry no
    // rounding error of their own.
    view.distance = 312.5f;
    view.longitude = 47.25f;
    view.latitude = -41.125f;
    tal::test::FakeWorldHost host(&world);
    host.view = &view;
    // The factory has to be in place before CreatePlayer, and the assertion after that call stops
    // the test if no player came out.
    host.makePlayer = [] { return new CPlayer; };
    world.CreatePlayer();
    ASSERT_NE(world.GetPlayer(), nullptr);
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* note = dynamic_cast<UINoteWnd*>(windows.MakeWindow(UINoteWnd::kWindowId));
        ASSERT_NE(note, nullptr);
        note->Move(20, 30);

        auto* illust = dynamic_cast<UIIllustWnd*>(windows.MakeWindow(UIIllustWnd::kWindowId));
        ASSERT_NE(illust, nullptr);
        // The message carries a bare pointer to the characters, so the string needs a name that
        // outlives the call.
        const std::string portrait = std::string(tal::tools::kSampleKeeperPortrait) + ".bmp";
        illust->SendMsg(nullptr, UIIllustWnd::kMsgLook, UIIllustWnd::kTitled);
        illust->SendMsg(nullptr, UIIllustWnd::kMsgPicture, reinterpret_cast<intptr_t>(portrait.c_str()));
        illust->SendMsg(nullptr, UIIllustWnd::kMsgLook, 3);
        EXPECT_EQ(illust->width, 120);
        EXPECT_GT(illust->height, 150) << "the picture under a title bar";
        illust->Move(420, 30);

        UIViewCameraInfoWnd::Toggle();
        UIWindow* camera = windows.GetWindow(UIViewCameraInfoWnd::kWindowId);
        ASSERT_NE(camera, nullptr);
        camera->Move(600, 40);

        auto* dress = dynamic_cast<UISecondCostumeWnd*>(windows.MakeWindow(UISecondCostumeWnd::kWindowId));
        ASSERT_NE(dress, nullptr);
        // A row pairs a name with an id, while chosen holds a row index: chosen[0] = 1 picks
        // "Ember". The fields are written directly, so RefillList must follow to bring them into
        // the visible list.
        dress->lists[0] = {{"Natural", 0}, {"Ember", 1}, {"Frost", 2}};
        dress->lists[1] = {{"Short", 1}, {"Braided", 2}};
        dress->chosen[0] = 1;
        dress->RefillList(0);
        dress->direction = 2;
        dress->Move(20, 360);
        Frames(2);
        Frame(true);
    });
    // A failed ASSERT inside the lambda leaves only the lambda, so this comparison still runs and
    // may report a second failure.
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "small_windows", 8, 600));
}

}  // namespace small_windows_draw_test
