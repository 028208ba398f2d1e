// The quest window with a quest chosen, the detail window beside it and the
// quest display at the right, drawn on the real device with the sample
// interface's and quest pictures.
#include "SampleInterface.h"
#include "SampleQuestAssets.h"
#include "SampleRecruitmentAssets.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/progress_events_options/quest/QuestWindows.h"
#include "ui/windows/progress_events_options/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/progress_events_options/quest/UIRenewQuestWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace quest_draw_test {

// Builds a sample client directory in a temporary folder and a fresh quest store, so that the
// picture depends on nothing the machine or an earlier test left behind. The drawing runs at 1280
// x 720, and the golden belongs to that size.
class QuestDrawTest : public tal::test::UIHarnessTest {
protected:
    QuestDrawTest() : UIHarnessTest(1280, 720) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the harness is used further.
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The registry is read again after XDG_CONFIG_HOME has been pointed at the temporary
        // folder; settings loaded earlier would otherwise still apply.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterQuestWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleQuestAssets(files);
        tal::tools::AddSampleRecruitmentAssets(files);  // the close buttons
        // The samples share one map from name to bytes, so they are all gathered first and written
        // out in one pass.
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {2019, "Show the quest display"}, {2030, "Done"}, {2195, "Ends"}, {3400, "Quests"}, {3401, "Story"},
            {3402, "Hunting"}, {3403, "Rewards"}, {3404, "Base exp"}, {3405, "Job exp"}, {3406, "Items"},
            {182, "%d wanted"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        // Resources and bitmaps cached by an earlier test could hide the files just written, so
        // both caches are emptied once the files are in place.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    }
    void TearDown() override {
        // The windows go first, while the quest store they show still exists; the bitmap and
        // resource caches follow, and the control kit is removed last before the base.
        UIWindowMgr::ResetInstance();
        CRenewQuestMgr::DestroyInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

// Makes a quest without objectives, rewards or a deadline; the caller adds those that its row or
// detail should show. An active value of 0 puts the quest among the switched-off ones.
OngoingQuestInfo Quest(const char* title, const char* icon, const char* summary, uint8_t active) {
    OngoingQuestInfo q;
    q.title = title;
    q.iconName = icon;
    q.summary = summary;
    q.state = active;
    return q;
}

// Fills one objective. The count becomes slot + 1, so slots have to be filled in rising order from
// 0: filling slot 0 after slot 1 would leave a count of 1 and drop the second.
void Hunt(OngoingQuestInfo& q, size_t slot, const char* name, int lo, int hi, int current, int required) {
    q.huntCount = static_cast<int8_t>(slot + 1);
    q.huntTargetId[slot] = 1301 + static_cast<int32_t>(slot);
    q.huntName[slot] = name;
    q.huntMinLevel[slot] = static_cast<int16_t>(lo);
    q.huntMaxLevel[slot] = static_cast<int16_t>(hi);
    q.huntCurrent[slot] = static_cast<int16_t>(current);
    q.huntRequired[slot] = static_cast<int16_t>(required);
}

TEST_F(QuestDrawTest, TheQuestWindowsMatchTheirGolden) {
    CRenewQuestMgr& quests = *CRenewQuestMgr::GetInstance();
    OngoingQuestInfo marsh = Quest("Thaw the Marsh", "ico_lq.bmp", "Clear the frozen reeds", 1);
    // The two objectives differ in their level bounds (-1 and -1, then 10 and 0) and in progress,
    // 3 of 5 against 2 of 2, so an unfinished and a finished one are in the picture together.
    Hunt(marsh, 0, "Bramblehop", -1, -1, 3, 5);
    Hunt(marsh, 1, "Mossback", 10, 0, 2, 2);
    marsh.descriptions = {"The reeds by the old ford froze overnight.", "Drive off the hoppers nesting there."};
    marsh.expRewardText = "Base 1,200";
    marsh.jobExpRewardText = "Job 800";
    marsh.rewardItems = {{501, 3}};
    marsh.deadlineYear = 2027;
    marsh.deadlineMonth = 1;
    marsh.deadlineDay = 9;
    marsh.deadlineHour = 18;
    marsh.deadlineMinute = 30;
    quests.StoreOngoingQuest(70101, marsh);
    OngoingQuestInfo lanterns = Quest("Lantern Night", "ico_ev.bmp", "Light the square's lanterns before dusk falls", 1);
    Hunt(lanterns, 0, "Thistlewing", 0, 50, 1, 4);
    quests.StoreOngoingQuest(70102, lanterns);
    // This quest has neither an icon name nor objectives, so the golden also covers a row with
    // both missing.
    quests.StoreOngoingQuest(70104, Quest("Letters for Oriel", "", "Deliver three letters", 1));
    OngoingQuestInfo ferry = Quest("Mend the Ferry Rope", "ico_dq.bmp", "Bring fresh moss", 0);
    Hunt(ferry, 0, "Mossback", -1, -1, 0, 4);
    quests.StoreOngoingQuest(70103, ferry);
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The display's show flag is set before the quest window is made, since window 204 is
        // expected below though only 321 is made here.
        windows.GetWndInfo("QUESTDISPWNDINFO").show = 1;
        auto* list = dynamic_cast<UIRenewQuestWnd*>(windows.MakeWindow(321));
        ASSERT_NE(list, nullptr);
        list->Move(20, 60);
        // The press and release are in the list's own coordinates, so moving the list to 20, 60
        // does not change where its first row is hit.
        list->OnLBtnDown(60, 30);  // the first row: the marsh quest, its detail beside
        list->OnLBtnUp(60, 30);
        auto* detail = dynamic_cast<UIRenewDetailQuestInfoWnd*>(windows.GetWindow(322));
        // An assertion inside the lambda leaves only the lambda; the golden comparison after Play
        // still runs and then fails as well.
        ASSERT_NE(detail, nullptr);
        ASSERT_EQ(detail->questId, 70101u);
        ASSERT_NE(windows.GetWindow(204), nullptr);
        EXPECT_EQ(windows.GetWindow(204)->shown, 1);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "quest", 8, 600));
}

}  // namespace quest_draw_test
