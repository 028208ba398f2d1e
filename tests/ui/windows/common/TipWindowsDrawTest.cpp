// The tip box drawn on the real device from the sample tip script: the
// ferry tip's picture with its gliding and blinking markers and a row of
// dots part lit, beside the tip of the day.
#include "SampleInterface.h"
#include "SampleTipAssets.h"
#include "app/SetupSettings.h"
#include "resource/CResMgr.h"
#include "script/CTipBoxMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UITipOfTheDayWnd.h"
#include "ui/windows/common/UITipboxWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tip_draw_test {

class TipWindowsDrawTest : public tal::test::UIHarnessTest {
protected:
    TipWindowsDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleTipAssets(files);
        tal::tools::AddSampleKeypad(files);  // the tip of the day's back and next buttons
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("System/tipbox.lua", tal::tools::SampleTipScript());
        dir.Write("tipOfTheday.txt", tal::tools::SampleTipsOfTheDay());
        std::string table;
        const std::map<int, std::string> texts = {{174, "Tip of the Day"}, {175, "^0000ffDid you know...^000000"},
                                                  {176, "Show at start"}, {3238, "Tips"},
                                                  {3253, "Search the tips"}};
        for (int n = 0; n < kMsgStringCount; ++n) table += (texts.count(n) ? texts.at(n) : std::string()) + "#\r\n";
        dir.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable(0);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        GetSetupSettings().showTipsAtStartup = 1;
        ASSERT_TRUE(CTipBoxMgr::CreateInstance());
        ASSERT_TRUE(CTipBoxMgr::GetInstance()->Load());
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CTipBoxMgr::DestroyInstance();
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(TipWindowsDrawTest, TheTipBoxWithMarkersMatchesItsGolden) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* box = dynamic_cast<UITipboxWnd*>(windows.MakeWindow(UITipboxWnd::kWindowId));
        ASSERT_NE(box, nullptr);
        box->ShowTip(1);
        box->SendMsg(nullptr, 6, UITipboxWnd::kNextId);
        auto* day = dynamic_cast<UITipOfTheDayWnd*>(windows.MakeWindow(UITipOfTheDayWnd::kWindowId));
        ASSERT_NE(day, nullptr);
        day->Move(20, 570);
        // The list loads once per program: the tip is given, whichever list came first.
        const std::vector<std::string> tip = {"Press Alt+T for the tip box, or type /tip.", "Its pages have pictures."};
        day->SendMsg(nullptr, UITipOfTheDayWnd::kMsgShowTip, reinterpret_cast<intptr_t>(&tip));
        // Past a few dot steps and part of the marker's glide.
        for (int i = 0; i < 4; ++i) {
            clock.Advance(330);
            Frame();
        }
        Frame(true);
    });
    ASSERT_NE(CTipBoxMgr::GetInstance()->m_imageKind, CTipBoxMgr::kNoImage);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_tip_box", 8, 600));
}

}  // namespace tip_draw_test
