// The replay windows drawn on the real device with the sample data's
// pictures and texts: the replay list with a recording chosen, the playback
// control part-way through at double speed, and the recording window with
// its options open.
#include "SampleData.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "platform/Fs.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIReplayListBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIReplayControlWnd.h"
#include "ui/windows/common/UIReplayRECControlWnd.h"
#include "ui/windows/common/UISelectReplayDataWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace replay_draw_test {

// Writes two recordings through CReplayMgr, lets CReplayFileList scan them, and draws the three
// replay windows in one frame for comparison with a stored picture. The recordings have to exist
// before the scan, and the options have to be set after a list row is chosen but before the
// recording window is made, because it reads them at that moment. The replay manager and the
// location callback are shared by the whole process, so TearDown puts them back.
class ReplayWindowsDrawTest : public tal::test::UIHarnessTest {
protected:
    ReplayWindowsDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        const tal::tools::SampleDataSet sample = tal::tools::BuildSampleData();
        // Of the whole sample archive only the pictures and the message table are written; the
        // windows drawn here need nothing else.
        for (const auto& [name, bytes] : sample.archive)
            if (name.find("texture/") != std::string::npos || name == "data/msgStringTable.txt") dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        LoadMsgStringTable(0);
        // Drops what an earlier test cached, so that the pictures just written are the ones drawn.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        CReplayMgr& replay = CReplayMgr::GetInstance();
        replay.CloseFile();
        replay.SetState(CReplayMgr::kIdle);
        replay.SetSpeed(1.0f);
        const std::array<uint8_t, 10> all{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        replay.SetExtraData(all.data(), all.size());
        // The callback is static and would otherwise answer in the next test too.
        UIReplayControlWnd::location = nullptr;
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    // A recording of 1 h 2 min 5 s of the home server's kind.
    static void WriteRecording(const std::string& path) {
        CReplayMgr& replay = CReplayMgr::GetInstance();
        // While this clock is in place, time moves only by Advance, so the length comes out the
        // same on every run.
        tal::test::ManualMillisecondClock clock(100);
        replay.ResetHeader();
        ASSERT_TRUE(replay.SetHeader(0x0C0C07EA, 0x2A0F1400, "Tamsin Reed", "mossgate.rsw", 0, 0, 40, 44, 2, 0, 0, 1));
        ASSERT_TRUE(replay.OpenFile(path, CReplayMgr::kModeWrite));
        // The steps follow the course of a recording: the file is opened, the state set, the start
        // flushed, the records begun, and only then does the clock start.
        replay.SetState(CReplayMgr::kRecording);
        replay.Flush(CReplayMgr::kFlushStart);
        replay.BeginRecords();
        replay.StartClock();
        // 3,725,000 ms are 3,725 s, that is 3,600 + 120 + 5.
        clock.Advance(3725000);
        replay.SetState(CReplayMgr::kIdle);
        // The elapsed time is taken while the file is still open and the manual clock still
        // stands.
        replay.UpdateElapsed();
        replay.CloseFile();
    }

    tal::test::TempDir dir{true};
};

TEST_F(ReplayWindowsDrawTest, TheReplayWindowsMatchTheirGolden) {
    ASSERT_TRUE(tal::platform::MakeDirectory("Replay"));
    WriteRecording("Replay\\evening patrol.trf");
    WriteRecording("Replay\\TalvenorReplay_0001.trf");
    CReplayFileList& files = CReplayFileList::GetInstance();
    files.SetReplay(&CReplayMgr::GetInstance());
    files.useName = true;
    files.refuseDuplicate = true;
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        files.Scan();
        UIWindow* list = windows.MakeWindow(UISelectReplayDataWnd::kWindowId);
        ASSERT_NE(list, nullptr);
        // The window does not fill its own list here. Names are added in the order of the scan, so
        // that row n belongs to entry n.
        for (const auto& entry : files.GetEntries())
            dynamic_cast<UISelectReplayDataWnd*>(list)->list->AddString(entry.fileName.c_str());
        list->SendMsg(nullptr, UISelectReplayDataWnd::kMsgSelectRow, 0);

        // The playback control at double speed, playing.
        CReplayMgr& replay = CReplayMgr::GetInstance();
        replay.SetSpeed(2.0f);
        // Supplies the map and cell that a running game would give. It captures nothing, so it
        // refers to nothing in this test.
        UIReplayControlWnd::location = [](std::string& map, int& cx, int& cy) {
            map = "mossgate.rsw";
            cx = 40, cy = 44;
            return true;
        };
        auto* control = dynamic_cast<UIReplayControlWnd*>(windows.MakeWindow(UIReplayControlWnd::kWindowId));
        ASSERT_NE(control, nullptr);
        control->SendMsg(nullptr, UIReplayControlWnd::kMsgSwapPlayPause);

        // Reading the chosen file's header took its options: the next recording's are set anew.
        const std::array<uint8_t, 10> options{1, 1, 1, 0, 0, 1, 1, 0, 0, 0};
        // The order counts: the boxes of the recording window take their state from these bytes
        // when it is made.
        replay.SetExtraData(options.data(), options.size());
        auto* rec = dynamic_cast<UIReplayRECControlWnd*>(windows.MakeWindow(UIReplayRECControlWnd::kWindowId));
        ASSERT_NE(rec, nullptr);
        rec->Move(40, 300);
        rec->SendMsg(nullptr, 6, UIReplayRECControlWnd::kOpenOptionsId);
        // The moved and opened windows get two frames to settle before the one that is compared.
        Frames(2);
        Frame(true);
    });
    // Runs after Play has returned, on the picture left in lastFrame.
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_replay_windows", 8, 600));
}

}  // namespace replay_draw_test
