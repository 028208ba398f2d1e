// The game mode's own messages and frame steps: the skill-targeting state,
// the quit, item use, the broadcast balloon's time, the timed jobs of the
// frame and the items that revive in place.
#include "foundation/CSchedule.h"
#include "foundation/CTimeScheduler.h"
#include "gamestate/AchievementState.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "script/MsgStr.h"
#include "support/ManualClock.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Sends messages to one game mode and calls its frame steps directly, with the time passed in or
// set on the clock. No frame loop runs, so each step happens exactly when a test asks for it.
class CGameModeMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { LoadMsgStringTable(0); }
    void TearDown() override {
        GetGameState().ClearInventoryAndEquip();
        UIWindowMgr::ResetInstance();
    }

    // The bytes one message sends, and its answer.
    Bytes Send(int message, intptr_t a = 0, intptr_t b = 0, int* answer = nullptr) {
        // The old length of the queue marks where this message's bytes begin. The answer is stored
        // just when the caller gave an address for it.
        const size_t before = queued.Sent().size();
        const int result = asMode.SendMsg(message, a, b, 0, 0);
        if (answer) *answer = result;
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    tal::test::ManualMillisecondClock clock{700000};
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    CMode& asMode = mode;  // as the windows reach it
};

TEST_F(CGameModeMessagesTest, TheSkillTargetingStateAndItsTargets) {
    mode.targetId = 41;
    mode.heldActorId = 42;
    // Starts at a value that no check expects, so the 3 and the 0 below must come from the
    // messages.
    int answer = -1;
    // Message 26 sets the state and 95 reads it back. Both stay on the client, so no bytes are
    // expected.
    EXPECT_EQ(Send(26, 3), Bytes{});
    EXPECT_EQ(Send(95, 0, 0, &answer), Bytes{});
    EXPECT_EQ(answer, 3) << "the state is answered as set";
    EXPECT_EQ(mode.targetId, 41u) << "a state other than 0 keeps the targets";
    EXPECT_EQ(mode.heldActorId, 42u);
    Send(26, 0);
    Send(95, 0, 0, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(mode.targetId, 0u) << "0 clears both targets";
    EXPECT_EQ(mode.heldActorId, 0u);
    EXPECT_EQ(Send(5, 0, 0, &answer), Bytes{}) << "the player's death asks nothing of the server";
    EXPECT_EQ(answer, 0);
}

TEST_F(CGameModeMessagesTest, UsingAnItemAndQuitting) {
    // The account id is part of the item-use packet: after the type 39 04 come the index 0x0105 as
    // 05 01 and the id as 04 03 02 01.
    GetGameState().m_identity.accountId = 0x01020304;
    EXPECT_EQ(Send(27, 0x0105), (Bytes{0x39, 0x04, 0x05, 0x01, 0x04, 0x03, 0x02, 0x01}));
    // The count is taken first, so the check can tell that quitting added exactly one line.
    const size_t lines = UIWindowMgr::GetInstance().PendingChatLines().size();
    EXPECT_EQ(Send(88), (Bytes{0x8A, 0x01, 0x00, 0x00}));
    const auto after = UIWindowMgr::GetInstance().PendingChatLines();
    ASSERT_EQ(after.size(), lines + 1);
    EXPECT_EQ(after.back().text, MsgStr(128)) << "the player is told first";
}

TEST_F(CGameModeMessagesTest, TheBroadcastBalloonGoesTwentySecondsAfterItWasShown) {
    UIWindow* balloon = mode.OpenBroadcastBalloon();
    ASSERT_NE(balloon, nullptr);
    // The serial is kept as a number because it can still be compared after the window is gone. An
    // address could not serve, since a new window may be given the same one.
    const int serial = balloon->serial;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    EXPECT_EQ(windows.FindWindowBySerial(serial), balloon) << "a window of the manager";
    clock.Advance(15000);
    EXPECT_EQ(mode.OpenBroadcastBalloon(), balloon) << "one balloon; a new text restarts its time";
    // By now 15000 ms plus all but one millisecond of the limit have passed since the first
    // opening. The balloon stays because the time counts from the second one; one millisecond more
    // reaches the limit exactly and removes it.
    clock.Advance(CGameMode::kBroadcastBalloonMs - 1);
    mode.ExpireBroadcastBalloon(clock.Now());
    EXPECT_FALSE(windows.IsRemovalQueued(balloon));
    clock.Advance(1);
    mode.ExpireBroadcastBalloon(clock.Now());
    EXPECT_TRUE(windows.IsRemovalQueued(balloon)) << "taken down after its time";
    mode.ExpireBroadcastBalloon(clock.Now() + CGameMode::kBroadcastBalloonMs);  // nothing left: no effect
    // The balloon is still queued for removal here, but it must not be handed out again, or the
    // new text would vanish with it.
    UIWindow* next = mode.OpenBroadcastBalloon();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->serial, serial) << "the next announcement makes a new one";
}

// The banner of a completed achievement lies over the basic panel's rows: it
// goes by the time since its last achievement, however many frames ran.
TEST_F(CGameModeMessagesTest, TheAchievementBannerGoesAFewSecondsAfterItsLastAchievement) {
    // The achievements are global, so they are emptied before the test and again at its end.
    GetGameState().m_achievements = AchievementState{};
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Reports one achievement as completed and looks the banner up by the serial the mode keeps,
    // so a banner that is gone is not reached through an old pointer.
    auto complete = [&](int32_t id) {
        AchieveStateUpdate record;
        record.id = id;
        record.completed = 1;
        mode.OnAchievementUpdate(AchieveTotals{}, record);
        return FindLiveWindow(mode.achievementBalloonSerial);
    };
    UIWindow* banner = complete(2000101);
    ASSERT_NE(banner, nullptr);
    const int serial = banner->serial;
    // The time passed is one millisecond before the banner was opened. The difference of -1 must
    // not wrap round and count as a very long time.
    mode.ExpireAchievementBalloon(clock.Now() - 1);  // a frame that began before it
    EXPECT_FALSE(windows.IsRemovalQueued(banner));
    clock.Advance(3000);
    EXPECT_EQ(complete(2000102), banner) << "one banner; the next achievement restarts its time";
    // The second achievement came 3000 ms after the first, so the first one's time is already over
    // here. The banner stays since the later time counts.
    clock.Advance(CGameMode::kAchievementBalloonMs - 1);
    mode.ExpireAchievementBalloon(clock.Now());
    EXPECT_FALSE(windows.IsRemovalQueued(banner));
    // One frame long after: no count of frames is needed.
    clock.Advance(60000);
    mode.ExpireAchievementBalloon(clock.Now());
    EXPECT_TRUE(windows.IsRemovalQueued(banner));
    // A serial of 0 stands for no banner, which is why the next achievement opens a new one.
    EXPECT_EQ(mode.achievementBalloonSerial, 0);
    UIWindow* next = complete(2000103);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->serial, serial) << "the next achievement makes a new one";
    GetGameState().m_achievements = AchievementState{};
}

TEST_F(CGameModeMessagesTest, TheFrameRunsTheDueTimedJobs) {
    // A job that counts its runs through a borrowed pointer, so the counter has to live for as
    // long as the job can still run.
    class Probe : public CSchedule {
    public:
        explicit Probe(int* runs) : CSchedule(0, 2, 1, CSchedulerIDAlocator::GetInstance().NextId(), 0), runs_(runs) {}
        void Execute(int32_t now) override {
            // Counts first and then calls the base class, so that the job also goes through the
            // ordinary step of a schedule.
            ++*runs_;
            CSchedule::Execute(now);
        }

    private:
        int* runs_;
    };
    // The scheduler is shared and may exist already. The result is kept so that the test destroys
    // it just when it was the one to create it.
    const bool created = CTimeScheduler::CreateInstance();
    tal::test::ManualCalendarClock calendar{1'800'000'000};
    int runs = 0;
    // The scheduler takes ownership of the job; the returned pointer is kept only to switch the
    // job off later.
    CSchedule* probe = CTimeScheduler::GetInstance()->AddSchedule(std::make_unique<Probe>(&runs));
    // Frames at the mode's first millisecond: the server is not silent yet.
    mode.RunScheduledJobs(0);
    EXPECT_EQ(runs, 0) << "not due yet";
    calendar.Advance(3);
    // The calendar decides what is due. The argument stays 0 in all three passes, so the single
    // run comes from the calendar's step of 3.
    mode.RunScheduledJobs(0);
    EXPECT_EQ(runs, 1);
    mode.RunScheduledJobs(0);
    EXPECT_EQ(runs, 1) << "its interval starts again";
    EXPECT_TRUE(mode.m_isRunning);
    // The job points at a local variable of this test, so it must not run again if the scheduler
    // stays alive.
    probe->active = false;  // the next pass drops it
    if (created) CTimeScheduler::DestroyInstance();
}

TEST_F(CGameModeMessagesTest, ItemsThatReviveInPlace) {
    // Both the item and its count matter: 7621 and 25310 are found when held, 6316 with a count of
    // 0 is not, and five of 501 do not help.
    struct Case {
        int32_t itemId, count;
        bool revives;
    } cases[] = {{7621, 1, true}, {25310, 3, true}, {6316, 0, false}, {501, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        // Emptied for each case, as an item left from the one before could give the answer
        // instead.
        GetGameState().ClearInventoryAndEquip();
        EXPECT_FALSE(CGameMode::HasRevivalItem()) << "an empty bag";
        ItemInfo item;
        item.index = 7;
        item.count = c.count;
        item.identified = 1;
        item.SetItemId(c.itemId);
        GetGameState().AddInventoryItem(item, false);
        EXPECT_EQ(CGameMode::HasRevivalItem(), c.revives);
    }
}

}  // namespace
