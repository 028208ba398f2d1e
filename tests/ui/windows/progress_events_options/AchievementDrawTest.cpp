// The achievement window drawn on the real device with the sample
// achievements and pictures: a category page with its list and detail, and
// a page whose detail links to other achievements, with the tracing overlay.
#include "SampleAchievements.h"
#include "SampleInterface.h"
#include "SampleScripts.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/CAchievementMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/ConfigHome.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/progress_events_options/achievement/UIAchListWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchSummaryWnd.h"
#include "ui/windows/progress_events_options/achievement/UICustomGageBar.h"
#include "ui/windows/progress_events_options/achievement/UIAchTV.h"
#include "ui/windows/progress_events_options/achievement/UIAchTracingWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchViewWnd.h"
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace achievement_draw_test {

// 2026-03-14 and 2026-05-02, noon UTC.
constexpr int32_t kEarlier = 1773489600;
// 49 days after kEarlier. The tests rely on this order: it decides which completion counts as the
// newest.
constexpr int32_t kLater = 1777723200;

// Draws the achievement windows from files written to a temporary folder, with achievement
// progress fed in through Report and Totals. Tests check the window's state while Play runs, then
// compare the last captured frame with a stored picture.
class AchievementDrawTest : public tal::test::UIHarnessTest {
protected:
    AchievementDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        ::setenv("TZ", "UTC", 1);
        // Read again after the two variables are set, so settings come from the temporary folder.
        // The fixed time zone keeps the dates in the pictures the same on every machine.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleAchievementAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::string rows = tal::tools::BuildSampleScripts().at("System/Achievement_list.lub");
        dir.Write("System/Achievement_list.lub", std::vector<uint8_t>(rows.begin(), rows.end()));
        // The list file is already written at this point. An instance left from elsewhere is
        // destroyed first, so the new one is built from this list.
        CAchievementMgr::DestroyInstance();
        ASSERT_TRUE(CAchievementMgr::CreateInstance());
        const std::map<int, std::string> texts = {
            {2646, "Achievements"}, {2651, "Recently achieved"}, {2656, "Overview"}, {2657, "Journeys"},
            {2658, "Roads"},        {2659, "Towns"},             {2660, "Waters"},   {2661, "Battles"},
            {2662, "Meadow"},       {2663, "Marsh"},             {2664, "Hills"},    {2665, "Caves"},
            {2666, "Ruins"},        {2667, "Rivals"},            {2668, "Crafts"},   {2671, "Company"},
            {2674, "Collections"},  {2678, "Feats"},             {2679, "Achievement overview"},
            {3105, "Level "},       {3106, "All"},               {3107, "Rewards to take"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        // Must follow the write of the table, or the window captions would not be the texts above.
        LoadMsgStringTable(0);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the achievement manager, the bitmaps and the control kit
        // they use are still there.
        UIWindowMgr::ResetInstance();
        GetGameState().m_achievements = AchievementState{};
        CAchievementMgr::DestroyInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        tal::test::RestoreConfigHome();
        ::unsetenv("TZ");
        // Comes after the config home and time zone are put back, so the registry no longer holds
        // settings from the temporary folder.
        tal::platform::ReloadRegistry();
        UIHarnessTest::TearDown();
    }

    // Feeds one achievement's progress into the game state. The parameters are in a different
    // order from the record, where the counters come before the time. A short counter list is
    // filled up with zeros: {5} is 5 and nine zeros.
    static void Report(int32_t id, uint8_t completed, int32_t time, std::array<int32_t, 10> counters,
                       uint8_t taken = 0) {
        GetGameState().UpdateAchievementState({id, completed, counters, time, taken});
    }
    // Written straight into the game state, so these figures need not add up from the Report calls
    // of a test.
    static void Totals() {
        AchieveTotals& totals = GetGameState().m_achievements.totals;
        totals = {55, 2, 5, 50};
    }

    tal::test::TempDir dir{true};
};

TEST_F(AchievementDrawTest, ACategoryPageShowsItsListAndTheSelectedDetail) {
    Totals();
    Report(220002, 1, kEarlier, {5}, 0);
    Report(220001, 1, kLater, {3}, 0);
    Report(220003, 0, 0, {4});
    Play([&] {
        auto* window = dynamic_cast<UIAchievementWnd*>(UIWindowMgr::GetInstance().MakeWindow(270));
        ASSERT_NE(window, nullptr);
        window->SelectTab(2, 0);
        // The two completed ones lead, 220002 first since its time is earlier, then the open ones
        // by rising id. 220004 and 220005 were never reported and are listed all the same.
        EXPECT_EQ(window->list->ids, (std::vector<int32_t>{220002, 220001, 220003, 220004, 220005}));
        window->list->SelectIndex(1);
        EXPECT_EQ(window->view->shownId, 220001);
        // Two plain frames let the window settle before the one that is captured into lastFrame.
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "achievement_list", 8, 600));
}

TEST_F(AchievementDrawTest, LinkedLinesOpenTheirAchievementsAndPinsShowInTheOverlay) {
    Totals();
    Report(120001, 1, kEarlier, {1}, 1);
    Report(120003, 1, kLater, {1});
    Report(tal::tools::kSampleAchTraveller, 0, 0, {1, 0, 1});
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* window = dynamic_cast<UIAchievementWnd*>(windows.MakeWindow(270));
        ASSERT_NE(window, nullptr);
        window->ShowAchievement(tal::tools::kSampleAchTraveller);
        ASSERT_EQ(window->view->shownId, tal::tools::kSampleAchTraveller);
        // Showing an achievement by id must also select its row, so that list and detail agree.
        EXPECT_EQ(window->list->ids[static_cast<size_t>(window->list->selected)], tal::tools::kSampleAchTraveller);

        // The second line links to the lantern keeper's achievement.
        UIAchTV* line = window->view->lineViewers[1];
        // A linked line carries the id of its target as its windowId, and a click on the line
        // opens that achievement in the same detail view.
        EXPECT_EQ(line->windowId, 120002);
        line->OnLBtnDown(5, 5);
        EXPECT_EQ(window->view->shownId, 120002);
        // The click moved the view to 120002; going back makes the picture show the page with the
        // links.
        window->ShowAchievement(tal::tools::kSampleAchTraveller);

        // Pins on two rows: the overlay opens and lists both.
        window->list->SendMsg(nullptr, 6, 0);
        window->list->SendMsg(nullptr, 6, 4);
        // Asserted, not just expected, because tracked[1] is read further down.
        ASSERT_EQ(GetGameState().m_achievements.tracked.size(), 2u);
        auto* tracing = dynamic_cast<UIAchTracingWnd*>(windows.GetWindow(271));
        ASSERT_NE(tracing, nullptr);
        // A fixed place, so the picture does not depend on where the overlay opens.
        tracing->Move(700, 40);
        // Message 98 from the name control unfolds the achievement with the given id. It was
        // pinned second, from row 4, so tracked[1] is the entry that changes.
        tracing->SendMsg(nullptr, 98, UIAchTracingWnd::kNameId, tal::tools::kSampleAchTraveller);
        EXPECT_EQ(GetGameState().m_achievements.tracked[1].expanded, 1);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "achievement_detail", 8, 600));
}

TEST_F(AchievementDrawTest, TheOverviewShowsEveryCategoryAndLinksTheNewestCompletion) {
    Totals();
    Report(120003, 1, kEarlier, {1});
    Report(220001, 1, kLater, {3});
    Report(220002, 0, 0, {2});
    Play([&] {
        auto* window = dynamic_cast<UIAchievementWnd*>(UIWindowMgr::GetInstance().MakeWindow(270));
        ASSERT_NE(window, nullptr);
        UIAchSummaryWnd& summary = *window->summary;
        ASSERT_TRUE(summary.shown) << "a new window opens on the overview";
        // Only completions count as recent: 220002 has progress but is not completed, so two of
        // the three reports remain.
        ASSERT_EQ(summary.recent.size(), 2u);
        EXPECT_EQ(summary.recent[0].first, 120003) << "older first";
        EXPECT_EQ(summary.newestLink->windowId, 220001);
        EXPECT_EQ(summary.olderLink->windowId, 120003);
        // Gauge 0 shows both completions. Gauge 2 shows 1, for 220001 alone, since the unfinished
        // 220002 adds nothing. Gauge 3 has a maximum of 0 and still has to be drawn in the frames
        // below.
        EXPECT_EQ(summary.gauges[0]->current, 2);
        EXPECT_EQ(summary.gauges[0]->maximum, 10);
        EXPECT_EQ(summary.gauges[2]->current, 1);
        EXPECT_EQ(summary.gauges[3]->maximum, 0) << "an empty category";
        Frames(2);
        // Captured before the link is followed, because that hides the overview the picture is
        // meant to show.
        Frame(true);
        // Following the link has to do three things: hide the overview, switch to the main tab of
        // the achievement (2 for 220001) and show its detail.
        summary.SendMsg(summary.newestLink, 98, summary.newestLink->windowId);
        EXPECT_FALSE(summary.shown);
        EXPECT_EQ(window->selectedMain, 2);
        EXPECT_EQ(window->view->shownId, 220001);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "achievement_summary", 8, 600));
}

}  // namespace achievement_draw_test
