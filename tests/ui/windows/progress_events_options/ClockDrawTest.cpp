// Cool-down clocks over a two-row shortcut bar, each skill at its own point
// of the turn, with a question box opened over a corner of the bar: the box
// covers the clocks beneath it.
#include "SampleInterface.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/StatusNoticeState.h"
#include "resource/CResMgr.h"
#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/UINormalMB.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace clock_draw_test {

// Draws a shortcut bar with seven skills cooling down and a question box above it, and compares
// the frame with a stored picture. The test fills the shared game state with skills, shortcuts and
// cool-down records first, then sets the bar's layout, and only then makes the windows, the box
// after the bar. The clocks are made while the frames run and hang on the cool-down records, which
// the test counts afterwards. TearDown empties the same state, since it outlives the fixture.
class ClockDrawTest : public tal::test::UIHarnessTest {
protected:
    ClockDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleShortcutBar(files);
        tal::tools::AddSampleMiscWindows(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{3700, "Message"}}));
        LoadMsgStringTable(1);
        // The caches are emptied after the files are written, so the windows load these pictures
        // and not those of an earlier test.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterShortcutWindows();
    }
    void TearDown() override {
        CGameState& s = GetGameState();
        s.m_skillShortcuts = SkillShortcutBlocks{};
        s.m_cooldowns.clear();
        s.m_shortcutIcons.clear();
        s.m_skillLists.playerSkills.m_skills.clear();
        UIWindowMgr::ResetInstance();
        CCooltimerMgr::GetInstance().Clear();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(ClockDrawTest, ClocksOverTheBarUnderAQuestionBoxMatchTheirGolden) {
    CGameState& s = GetGameState();
    // Skill, slot, eighths of an 8 s cool-down gone.
    const struct {
        int skill, slot, eighthsGone;
    } cooling[] = {{51, 0, 1}, {52, 1, 2}, {53, 2, 4}, {54, 3, 7}, {55, 9, 3}, {56, 10, 5}, {57, 11, 6}};
    // Read once, so that the seven records are measured from the same moment.
    const uint32_t now = CooltimerNow();
    for (const auto& c : cooling) {
        CSkillInfo skill;
        // Has to come before the fields below, as its starting values would otherwise replace
        // them.
        skill.InitLevelOne();
        skill.m_id = c.skill;
        skill.m_type = 1;
        skill.m_level = 2;
        s.m_skillLists.playerSkills.m_skills.push_back(skill);
        s.m_skillShortcuts.bar0[static_cast<size_t>(c.slot)] = {1, static_cast<uint32_t>(c.skill), 2};
        // The record holds the skill, the time it ends and the full length. An eighth of 8000 ms
        // is 1000, so skill 51 with one eighth gone ends in 7000 ms and skill 54 with seven gone
        // in 1000.
        s.m_cooldowns.emplace_back(c.skill, static_cast<int32_t>(now + 1000 * (8 - c.eighthsGone)), 8000);
    }
    UIWndInfo& layout = UIWindowMgr::GetInstance().GetWndInfo("SHORTCUTWNDINFO");
    // The reference reaches the shared layout record, so it is cleared of earlier values first.
    // The bar then spans 330 to 620 across and 292 to 359 down, inside the 640 x 480 screen.
    layout = UIWndInfo{};
    layout.x = 330, layout.y = 292, layout.width = 290, layout.height = 67, layout.show = 1;
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        ASSERT_NE(windows.MakeWindow(UIShortCutWnd::kWindowId), nullptr);
        auto* box = new UINormalMB;
        UINormalMB::SetupRecord setup;
        setup.text = "Rest by the fire until the lanterns of Varnholt are lit?";
        box->Setup(setup);
        windows.AddWindow(box);
        Frames(2);
        Frame(true);
    });
    size_t clocks = 0;
    // One clock for each cooling slot, added up over the records; more than seven would mean that
    // a slot got a second clock in a later frame.
    for (const CooldownRecord& record : s.m_cooldowns) clocks += record.shortcutClocks.size();
    EXPECT_EQ(clocks, 7u);
    EXPECT_EQ(CCooltimerMgr::GetInstance().QueuedWindowClocks(), 0u) << "drawn with their window";
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "cooldown_clocks", 3, 24));
}

}  // namespace clock_draw_test
