// The attendance event end to end through the practice server: the notice
// at map entry opens the calendar with today open and shows the mileage
// badge; a click on today's slot checks in, puts the day's reward in the bag
// and raises the badge's points; a second check-in the same day is refused
// and closes the calendar; the menu bar's request opens it again, checked;
// a click on the badge fetches its status anew.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "SampleAttendanceAssets.h"
#include "SampleScripts.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/CCheckAttendanceMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMenuIconWnd.h"
#include "ui/windows/progress_events_options/events/attendance/AttendanceWindows.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd.h"
#include "ui/windows/progress_events_options/events/attendance/UIMileageWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace attendance_session_test {

using tal::test::GameModeSession;

class AttendanceSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterAttendanceWindows();
        dir.Write("System/CheckAttendance.lub", tal::tools::BuildSampleScripts().at("System/CheckAttendance.lub"));
        CCheckAttendanceMgr::DestroyInstance();
        ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
        UIMileageWnd::status = MileageStatus{};
    }
    void TearDown() override {
        LeaveProgramConnection();
        CCheckAttendanceMgr::DestroyInstance();
        UIMileageWnd::status = MileageStatus{};
        GameModeSession::TearDown();
    }
    static int Held(int32_t itemId) {
        int count = 0;
        for (const ItemInfo& item : GetGameState().m_itemLists.inventory)
            if (item.GetItemId() == itemId) count += item.count;
        return count;
    }
    static UICheckAttendanceWnd* Calendar() {
        return dynamic_cast<UICheckAttendanceWnd*>(UIWindowMgr::GetInstance().GetWindow(UICheckAttendanceWnd::kWindowId));
    }
};

TEST_F(AttendanceSession, CheckInForTodayThroughThePracticeServer) {
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    UICheckAttendanceWnd* calendar = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] { return (calendar = Calendar()) != nullptr; })) << "the event's notice";
    EXPECT_EQ(calendar->daysChecked, 0);
    EXPECT_TRUE(calendar->canCheckToday);
    UIMileageWnd* badge = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        badge = dynamic_cast<UIMileageWnd*>(windows.GetWindow(UIMileageWnd::kWindowId));
        return badge && badge->shown;
    })) << "the badge's status";
    const int32_t pointsBefore = badge->points;
    EXPECT_GT(badge->secondsLeft, 0);

    const int32_t rewardId = tal::tools::SampleAttendanceReward(1).first;
    const int32_t rewardCount = tal::tools::SampleAttendanceReward(1).second;
    const int heldBefore = Held(rewardId);
    const int px = 26 + 30, py = 95 + calendar->BannerShift() + 30;
    calendar->OnLBtnDown(px, py);
    calendar->OnLBtnUp(px, py);
    ASSERT_TRUE(RunUntil(*game, [&] { return calendar->daysChecked == 1; })) << "the check-in's answer";
    EXPECT_FALSE(calendar->canCheckToday);
    EXPECT_EQ(calendar->StatusText().empty(), false);
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(rewardId) == heldBefore + rewardCount; })) << "day 1's reward";
    ASSERT_TRUE(RunUntil(*game, [&] { return badge->points > pointsBefore; })) << "mileage for the check-in";

    // The same day again, sent past the window: refused, and the calendar closes.
    const uint8_t checkIn[2] = {0xEF, 0x0A};
    CTalConnection::GetInstance().Send(2, checkIn);
    ASSERT_TRUE(RunUntil(*game, [&] { return Calendar() == nullptr; }));
    EXPECT_EQ(Held(rewardId), heldBefore + rewardCount) << "no second reward";

    // The menu bar's request opens it again, today checked.
    const std::vector<uint8_t> open = UIMenuIconWnd::BuildAttendanceRequest();
    CTalConnection::GetInstance().Send(static_cast<int>(open.size()), open.data());
    ASSERT_TRUE(RunUntil(*game, [&] { return (calendar = Calendar()) != nullptr; }));
    EXPECT_EQ(calendar->daysChecked, 1);
    EXPECT_FALSE(calendar->canCheckToday);

    // The badge's click asks for the status anew.
    const int32_t pointsNow = badge->points;
    badge->points = 0;
    badge->OnLBtnUp(5, 5);
    ASSERT_TRUE(RunUntil(*game, [&] { return badge->points == pointsNow; }));
    EXPECT_TRUE(badge->shown);
    tal::test::ExpectTableRowsSent(f.server, "attendance: the daily check-in and mileage");
}

}  // namespace attendance_session_test
