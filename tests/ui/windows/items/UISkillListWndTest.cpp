// The companion skill lists: what is listed, the use level kept in 1..level,
// the skill-up buttons and their guard right after the list changed, using
// a skill, the wheel and the grip.
#include "BarterWindowTestSupport.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/items/npcshop/UISkillListWnd.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace barter_window_test {

// Type 0 makes a passive skill, which costs no SP. With the defaults a skill is active and can be
// raised, so a test names only what differs.
CSkillInfo Skill(int id, int level, int type = 1, int upgradable = 1) {
    CSkillInfo s;
    s.m_id = id;
    s.m_level = level;
    s.m_type = type;
    s.m_spCost = type == 0 ? 0 : 5;
    s.m_upgradable = upgradable;
    return s;
}

class UISkillListWndTest : public BarterWindowFixture {
protected:
    void SetUp() override {
        BarterWindowFixture::SetUp();
        // The highlight state is shared by all the lists and not held by a window, so it is reset
        // on the way in as well as on the way out.
        UISkillListWnd::ResetSharedState();
        CGameState& state = GetGameState();
        state.InitSkillTables();
        state.m_skillLists.homunSkills.clear();
        state.m_skillLists.mercSkills.clear();
        // The skill points start at zero, so no skill-up button shows until a test grants some.
        // Entry 1 belongs to the list opened as window 126.
        state.m_identity.skillListValues = {0, 0};
        lua.Init();
        SetMainLuaMgr(&lua);
        // Two small script functions stand in for the real ones. Only skill 8003 counts as
        // castable at a chosen level, so the level arrows can appear on that skill alone.
        ASSERT_EQ(luaL_dostring(lua.GetState(),
                                "function GetSkillName(id) return 'Skill ' .. id end\n"
                                "function IsLevelUseSkill(id) return id == 8003 end"),
                  0);
    }
    void TearDown() override {
        // The lists' highlight state lives as long as the program: the next
        // fixture's first list would otherwise light up as a change.
        UISkillListWnd::ResetSharedState();
        // The script manager is a member of this fixture and dies with it, so the global pointer
        // to it is cleared first.
        SetMainLuaMgr(nullptr);
        GetGameState().m_skillLists.homunSkills.clear();
        GetGameState().m_skillLists.mercSkills.clear();
        BarterWindowFixture::TearDown();
    }
    UISkillListWnd* Open(int id) {
        auto* window = dynamic_cast<UISkillListWnd*>(mgr().MakeWindow(id));
        // Message 23 makes the window read the skill lists. A test that changes a list or the
        // points afterwards has to send it again.
        if (window) window->SendMsg(nullptr, 23);
        return window;
    }
    // A hidden button is parked at a negative x, so its position tells whether it can be seen.
    static bool Shown(const UIWindow* button) { return button->x >= 0; }

    CLuaMgr lua;
};

TEST_F(UISkillListWndTest, ListsLearnedOrUpgradableSkillsAndKeepsTheUseLevelInRange) {
    auto& homun = GetGameState().m_skillLists.homunSkills;
    homun.push_back(Skill(8001, 2));
    homun.push_back(Skill(8002, 0, 1, 0));  // neither learned nor upgradable
    homun.push_back(Skill(8003, 5));        // cast at a chosen level
    homun.push_back(Skill(8004, 0));
    UISkillListWnd* window = Open(114);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->skills.size(), 3u);
    EXPECT_EQ(window->skills[1].m_id, 8003);
    EXPECT_EQ(GetGameState().GetHomunSkillValue(8003), 5) << "0 became the skill's level";

    // Skill 8002 is left out of the list, so 8003 moves up to row 1. The button ids count listed
    // rows, not entries of the stored list.
    const int row = 1;
    // Three presses take the level from 5 to 2. Of the next two, one reaches 1 and the other must
    // change nothing. Nine presses up from there would give 10, but stop at 5.
    for (int press = 0; press < 3; ++press) window->SendMsg(nullptr, 6, UISkillListWnd::kLevelDownFirst + row);
    EXPECT_EQ(GetGameState().GetHomunSkillValue(8003), 2);
    for (int press = 0; press < 2; ++press) window->SendMsg(nullptr, 6, UISkillListWnd::kLevelDownFirst + row);
    EXPECT_EQ(GetGameState().GetHomunSkillValue(8003), 1) << "never below 1";
    for (int press = 0; press < 9; ++press) window->SendMsg(nullptr, 6, UISkillListWnd::kLevelUpFirst + row);
    EXPECT_EQ(GetGameState().GetHomunSkillValue(8003), 5) << "never above the level";
    EXPECT_EQ(GetGameState().GetKeyedOption(8), 1);

    EXPECT_TRUE(Shown(window->levelDownButtons[1]));
    EXPECT_FALSE(Shown(window->levelDownButtons[0])) << "an ordinary skill has no level arrows";
}

TEST_F(UISkillListWndTest, SkillUpButtonsNeedPointsAndTheGuardHoldsAfterAChange) {
    auto& merc = GetGameState().m_skillLists.mercSkills;
    merc.push_back(Skill(8201, 1));
    merc.push_back(Skill(8202, 3, 1, 0));
    UISkillListWnd* window = Open(126);
    EXPECT_FALSE(Shown(window->skillUpButtons[0])) << "no points, no buttons";
    // The message is sent although the button is hidden, which shows that the handler checks the
    // points itself and does not rely on the button being out of reach.
    std::vector<int> sent = InGameMode([&] { window->SendMsg(nullptr, 6, UISkillListWnd::kSkillUpFirst); });
    EXPECT_TRUE(sent.empty());

    GetGameState().m_identity.skillListValues[1] = 1;
    window->SendMsg(nullptr, 23);
    EXPECT_TRUE(Shown(window->skillUpButtons[0]));
    EXPECT_FALSE(Shown(window->skillUpButtons[1])) << "not upgradable";
    sent = InGameMode([&] { window->SendMsg(nullptr, 6, UISkillListWnd::kSkillUpFirst); });
    EXPECT_EQ(sent, (std::vector<int>{67}));

    // The list grows: for a second only the skill raised last goes up again.
    merc.push_front(Skill(8203, 1));
    window->SendMsg(nullptr, 23);
    ASSERT_TRUE(UISkillListWnd::HighlightOn());
    sent = InGameMode([&] { window->SendMsg(nullptr, 6, UISkillListWnd::kSkillUpFirst); });
    EXPECT_TRUE(sent.empty()) << "row 0 now holds another skill";
    // Row 1 now holds 8201, the skill raised last, so this press still goes through while the
    // highlight is on.
    sent = InGameMode([&] { window->SendMsg(nullptr, 6, UISkillListWnd::kSkillUpFirst + 1); });
    EXPECT_EQ(sent, (std::vector<int>{67}));
    // One millisecond past the second is enough. The highlight is read after one more message has
    // gone to the window.
    clock.Advance(1001);
    window->SendMsg(nullptr, 0x7FFF);
    EXPECT_FALSE(UISkillListWnd::HighlightOn()) << "the highlight lasts about a second";
}

TEST_F(UISkillListWndTest, APassiveSkillCannotBeUsed) {
    auto& homun = GetGameState().m_skillLists.homunSkills;
    homun.push_back(Skill(8001, 2, 0));
    homun.push_back(Skill(8002, 2));
    UISkillListWnd* window = Open(114);
    std::vector<int> sent = InGameMode([&] {
        // The press selects the row and the double click tries to use it. The passive skill is
        // selected all the same, but nothing is sent.
        window->OnLBtnDown(120, 20);
        window->OnLBtnDblClk(120, 20);
    });
    EXPECT_EQ(window->selectedPosition, 0);
    EXPECT_TRUE(sent.empty());
    sent = InGameMode([&] {
        // Rows are 32 pixels high, so y 52 is the row below y 20 and holds the active skill 8002.
        window->OnLBtnDown(120, 52);
        window->OnLBtnDblClk(120, 52);
    });
    EXPECT_EQ(sent, (std::vector<int>{113}));
    drags.record.Clear();
    // At x 50 the press falls on the icon and starts a drag, while at 120 it only selected the
    // row. The record was cleared just before, so what it holds comes from this press.
    window->OnLBtnDown(50, 52);
    EXPECT_EQ(drags.record.sourceKind, 8) << "the icon drags the skill";
    EXPECT_EQ(drags.record.itemIndex, 8002);
}

TEST_F(UISkillListWndTest, GripHeightsAndWheelSteps) {
    auto& homun = GetGameState().m_skillLists.homunSkills;
    for (int i = 0; i < 12; ++i) homun.push_back(Skill(8001 + i, 1));
    UISkillListWnd* window = Open(114);
    struct Case {
        int wantH, h, rows, wheelStep;
    };
    // A height is 56 pixels plus 32 for each row. A wish of 150 leaves room for two whole rows and
    // becomes 120, and 400 is cut to the most allowed, seven rows or 280. The wheel moves by one
    // row less than is visible, but by no more than three.
    const Case cases[] = {{400, 280, 7, 3}, {150, 120, 2, 1}, {184, 184, 4, 3}, {152, 152, 3, 2}};
    for (const Case& c : cases) {
        window->SendMsg(nullptr, 14, 3, 280, c.wantH);
        EXPECT_EQ(window->height, c.h) << c.wantH;
        EXPECT_EQ(window->rowCount, c.rows);
        // The first row goes back to 0, so the value after the wheel is the step itself. With
        // twelve skills and at most seven rows there is room for a full step each time.
        window->firstRow = 0;
        window->OnWheel(-120);
        EXPECT_EQ(window->firstRow, c.wheelStep) << c.wantH;
    }
}

}  // namespace barter_window_test
