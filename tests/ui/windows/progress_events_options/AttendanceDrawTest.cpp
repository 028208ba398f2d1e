// The event windows on the real device from the sample pictures: the
// attendance calendar with its banner and its dots, seven days stamped (the
// seventh as today's), the days left to the event's end, and the mileage
// badge counting down the hour.
#include "SampleAttendanceAssets.h"
#include "SampleInterface.h"
#include "SampleRouletteAssets.h"
#include "SampleScripts.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CCheckAttendanceMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/CLuaMgr.h"
#include "script/ItemTables.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ManualClock.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd_Banner.h"
#include "ui/windows/progress_events_options/events/attendance/UIMileageWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace attendance_draw_test {

// Lays out sample pictures, scripts and message texts in a temporary directory, then renders the
// attendance calendar together with the mileage badge and compares the frame with a stored
// picture. SetUp writes the data files before it creates the managers and the Lua state that the
// windows draw on, and empties the picture caches last. The test feeds both windows by message,
// under a calendar clock that stands still, so the day count and the countdown come out the same
// on each run. TearDown undoes the shared state, starting with the windows.
const std::string kBannerScript = "data/LuaFiles514/Lua Files/DataInfo/tb_checkAttendance_banner.lua";

class AttendanceDrawTest : public tal::test::UIHarnessTest {
protected:
    AttendanceDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself when there is no device to work with.
        if (HasFatalFailure()) return;
        ::setenv("TZ", "UTC", 1);
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleRouletteAssets(files);
        tal::tools::AddSampleAttendanceAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{3465, "%s attendance"}, {3466, "Event: %d/%d to %d/%d"},
                                               {3467, "Day %d"}, {3468, "Check in: day %d"},
                                               {3469, "%d days checked"}, {3470, "Days left"}, {3471, "days"},
                                               {3045, "Close"}, {2619, "Collect %d points."}}));
        LoadMsgStringTable(0);
        dir.Write("System/CheckAttendance.lub", tal::tools::BuildSampleScripts().at("System/CheckAttendance.lub"));
        CCheckAttendanceMgr::DestroyInstance();
        ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
        std::string items;
        // One AddItem call per prize, joined into a single script. The texts go between single
        // quotes as they are, so a sample name or resource with an apostrophe in it would break
        // the whole item script.
        for (const tal::tools::SampleRoulettePrize& p : tal::tools::kSampleRoulettePrizes)
            items += "AddItem(" + std::to_string(p.itemId) + ", '" + p.kind + "', '" + p.resource + "', '" + p.name +
                     "', '" + p.resource + "', 0, 0) ";
        dir.Write("System/iteminfo_true.lub", items + "function main() return true, 'good' end");
        CItemInfoMgr::DestroyInstance();
        if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
        lua.Init();
        // The main manager is a pointer to this fixture's own member, so TearDown has to clear it
        // before the fixture is destroyed.
        SetMainLuaMgr(&lua);
        const std::vector<uint8_t>& script = files.at(kBannerScript);
        // Running the file as text defines what the calendar later calls for its banner. A result
        // other than 0 means a Lua error, and the test stops here instead of failing later with an
        // empty banner.
        ASSERT_EQ(luaL_dostring(lua.GetState(), std::string(script.begin(), script.end()).c_str()), 0);
        GetGameState().m_serverName = "Fernwood";
        UIMileageWnd::status = MileageStatus{};
        // Pictures cached by an earlier test would hide the files just written under the same
        // names.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        SetMainLuaMgr(nullptr);
        GetGameState().m_serverName.clear();
        UIMileageWnd::status = MileageStatus{};
        CCheckAttendanceMgr::DestroyInstance();
        CItemInfoMgr::DestroyInstance();
        LoadItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        ::unsetenv("TZ");
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
};

TEST_F(AttendanceDrawTest, TheCalendarWithItsBannerAndTheMileageBadgeMatchTheirGolden) {
    // 2026-12-16 00:00 UTC: 746 whole days before the sample event ends.
    tal::test::ManualCalendarClock calendar(1797379200);
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* attendance = dynamic_cast<UICheckAttendanceWnd*>(windows.MakeWindow(UICheckAttendanceWnd::kWindowId));
        ASSERT_NE(attendance, nullptr);
        // 71 splits into 7 days checked and a last digit of 1, which says that today's check-in is
        // done; 70 would leave the eighth slot open.
        attendance->SendMsg(nullptr, 34, 71);
        ASSERT_EQ(attendance->banner->entries.size(), 2u);
        // 16 December 2026 plus 365, 366 and 15 days is 31 December 2028: 746 days.
        EXPECT_EQ(attendance->daysLeft, 746);
        auto* badge = dynamic_cast<UIMileageWnd*>(windows.MakeWindow(UIMileageWnd::kWindowId));
        ASSERT_NE(badge, nullptr);
        badge->SendMsg(nullptr, 34, 1, 185, 1234, 2);
        Frames(2);
        Frame(true);
        EXPECT_TRUE(badge->shown);
        // 1234 seconds of the hour are gone: 3600 - 1234 = 2366, which is 39 minutes and 26
        // seconds.
        EXPECT_EQ(badge->TimeText(), "39 : 26");
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "events_attendance_mileage", 8, 600));
}

}  // namespace attendance_draw_test
