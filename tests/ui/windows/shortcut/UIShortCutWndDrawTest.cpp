// The shortcut bar drawn on the real device: two rows with the sample
// pictures, a skill cooling in two slots of the same column (a fan over
// each, the second row's too), an item with its count, and the row numbers.
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "gamestate/StatusNoticeState.h"
#include "platform/Clock.h"
#include "resource/CResMgr.h"
#include "script/CSkillInfo.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include <gtest/gtest.h>

namespace bar_draw_test {

constexpr int kStrike = 5;
constexpr int kTonic = 11701;

// The sample pictures go into a temporary directory and the drawing comes out of a 640 by 480
// harness frame. The game state and the resource manager outlive a test, so both ends of the
// fixture have to clear them.
class UIShortCutWndDrawTest : public tal::test::UIHarnessTest {
protected:
    UIShortCutWndDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleShortcutBar(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        // Resources and bitmaps cached before this point would hide the sample files just written,
        // so both caches are emptied before the bar asks for its pictures.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterShortcutWindows();
    }
    void TearDown() override {
        CGameState& s = GetGameState();
        // The test writes into the shared game state, so its slots, cool-downs, skills and items
        // are taken out again for the next test.
        s.m_skillShortcuts = SkillShortcutBlocks{};
        s.m_cooldowns.clear();
        s.m_shortcutIcons.clear();
        s.m_skillLists.playerSkills.m_skills.clear();
        s.ClearInventory();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(UIShortCutWndDrawTest, TheBarWithACoolDownFanMatchesItsGolden) {
    CGameState& s = GetGameState();
    CSkillInfo strike;
    strike.InitLevelOne();
    strike.m_id = kStrike;
    strike.m_type = 1;
    strike.m_level = 3;
    s.m_skillLists.playerSkills.m_skills = {strike};
    ItemInfo tonic;
    tonic.index = 2;
    tonic.SetItemId(kTonic);
    tonic.count = 12;
    tonic.identified = 1;
    s.AddInventoryItem(tonic, false);
    s.m_skillShortcuts.bar0[0] = {1, kStrike, 3};
    // A row has nine slots, so record 9 is the first column of the second row, right under record
    // 0.
    s.m_skillShortcuts.bar0[9] = {1, kStrike, 3};
    s.m_skillShortcuts.bar0[1] = {0, kTonic, 0};
    // A quarter of an 8 s cool-down has gone.
    const uint32_t now = tal::platform::TimeGetTime();
    // The end time is counted from the present clock, so the fan opens to the same share whenever
    // the test runs: 8000 - 6000 = 2000 ms have passed.
    s.m_cooldowns.emplace_back(kStrike, static_cast<int32_t>(now + 6000), 8000);

    UIWndInfo& layout = UIWindowMgr::GetInstance().GetWndInfo("SHORTCUTWNDINFO");
    // The layout must stand before MakeWindow, because the bar takes its row count from the saved
    // height; 67 gives two rows.
    layout = UIWndInfo{};
    layout.x = 180, layout.y = 200, layout.width = 290, layout.height = 67, layout.show = 1;
    Play([&] {
        UIWindow* bar = UIWindowMgr::GetInstance().MakeWindow(UIShortCutWnd::kWindowId);
        // A failed ASSERT leaves only this lambda, so the checks after Play still run.
        ASSERT_NE(bar, nullptr);
        Frames(2);
        Frame(true);
    });
    ASSERT_EQ(s.m_cooldowns.size(), 1u);
    EXPECT_EQ(s.m_cooldowns[0].shortcutClocks.size(), 2u) << "a clock on both slots that show the strike";
    ASSERT_EQ(lastFrame.width, 640);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "shortcut_bar", 3, 24));
}

}  // namespace bar_draw_test
