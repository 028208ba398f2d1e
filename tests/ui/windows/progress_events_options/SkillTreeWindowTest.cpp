// The skill window (37) on the real device with the sample interface's
// pictures and the sample skill tree: the tree view with a planned bolt and
// the skills it needs, the list view with a raised row, and the hit test,
// list heights, use-level arrows, figure-only repaints, drags to the
// shortcut bar and uses by double click. The tree view shows the player's
// figure, body and head, in its corner.
#include "SampleGuildInfoAssets.h"
#include "SampleInterface.h"
#include "SampleSkillTreeAssets.h"
#include "CharacterSprites.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CReplayMgr.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/skill/UINewSkillListWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skill_tree_window_test {

// Index into the identity's status parameters under which GiveTree stores the free skill points
// that the window plans with.
constexpr int kSkillPointParam = 12;

// Levels to give one skill of the sample tree. The two differ on purpose in places: {12, 2, 1} is
// a skill at level 2 of which only 1 is learned.
struct Held {
    int id, level, learned;
};

// The arguments of one skill drag as the window passed them. Comparison covers every field, so a
// wrong level or slot fails the test just as a wrong skill does.
struct Drag {
    int kind, id;
    std::string name;
    int level, slot;
    bool operator==(const Drag& o) const {
        return kind == o.kind && id == o.id && name == o.name && level == o.level && slot == o.slot;
    }
};

// Takes the skill drags the window begins, as the game mode would.
class SkillDragHost : public tal::ui::DragHost {
public:
    // Makes itself the global drag host for as long as it lives. A test keeps it on the stack, so
    // the pointer is cleared again even when an assertion leaves the test early.
    SkillDragHost() { tal::ui::SetDragHost(this); }
    ~SkillDragHost() override { tal::ui::SetDragHost(nullptr); }
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int, const ItemInfo&, int, int) override { ADD_FAILURE() << "the skill window drags no item"; }
    void BeginDragSkill(int kind, int skillId, const std::string& name, int level, int slot) override {
        drags.push_back({kind, skillId, name, level, slot});
    }
    UIDragRecord record;
    std::vector<Drag> drags;
};

// The packets the game state sends.
class PacketHost : public tal::GameStateHost {
public:
    // Registers as the game state's host for its own lifetime, in the same way as the drag host.
    PacketHost() { tal::SetGameStateHost(this); }
    ~PacketHost() override { tal::SetGameStateHost(nullptr); }
    void SendPacket(const std::vector<uint8_t>& packet) override { sent.push_back(packet); }
    std::vector<std::vector<uint8_t>> sent;
};

// A game-mode request as the window makes it: for a use (113), the skill's
// id read from the record it points at and the level.
struct ModeRequest {
    int msg, skillId, level;
    bool operator==(const ModeRequest& o) const { return msg == o.msg && skillId == o.skillId && level == o.level; }
};

// Builds a complete sample client in a temporary folder: interface pictures, the player's sprites,
// message texts and the Lua tree. A test first calls GiveTree, then opens the window inside Play
// with Open; the window takes its skills, points and options from the global game state, so these
// must be set beforehand.
class SkillTreeWindowTest : public tal::test::UIHarnessTest {
protected:
    SkillTreeWindowTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A failed ASSERT in the base class returns only from the base SetUp, so this one has to
        // look for it and stop by itself.
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The registry is read again only now that the configuration folder points into the
        // temporary one, so settings on the machine play no part.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleSkillTreeAssets(files);
        std::map<std::string, std::vector<uint8_t>> disk;
        tal::tools::AddSampleGuildInfoAssets(files, disk);  // the skill-up arrows
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        // The player's own figure: the sample character's body and head.
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {{283, "Skills"},        {284, "Skill points : %d"},
                                                  {286, "Passive"},       {1093, "Other"},
                                                  {1376, "Skill tips"},   {2343, "Skill points : "}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        // Resources and bitmaps cached by an earlier test would hide the files just written, so
        // both caches are emptied before a window asks for a picture.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        const auto script = files.find("data/LuaFiles514/Lua Files/SkillInfoz/skilltreeview.lub");
        ASSERT_NE(script, files.end());
        lua.Init();
        SetMainLuaMgr(&lua);
        const std::string text(script->second.begin(), script->second.end());
        // The sample script is plain Lua text and is run directly in the fresh state;
        // luaL_dostring gives 0 when it ran without error.
        ASSERT_EQ(luaL_dostring(lua.GetState(), text.c_str()), 0);
        // Supplies the two functions that the script leaves to the game. Comparing with true turns
        // the nil of an id missing from the table into false, and the cost grows with the level:
        // level 3 costs 4 + 2 * 3 = 10.
        ASSERT_EQ(luaL_dostring(lua.GetState(), "function IsLevelUseSkill(id) return LevelUseSkills[id] == true end\n"
                                                "function GetLevelUseSpAmount(id, level) return 4 + 2 * level end"),
                  0);
        CGameState& state = GetGameState();
        state.BuildJobNameTableKR();
        state.BuildJobNameTable();
        state.m_skillLists = {};
        state.m_skillLists.playerSkills.ResetSkillValues();
        // 0 selects the tree view, the default here; the list tests set it to 1 before they open
        // the window.
        state.m_options.m_isSimpleSkillWnd = 0;
        state.m_options.m_bShowSkillDescript = 0;
    }
    // The windows go first, while the state, the bitmaps and the control kit they use still exist.
    // The global Lua pointer is cleared because it points at a member that dies with the fixture.
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CGameState& state = GetGameState();
        state.m_skillLists = {};
        state.m_identity = IdentityState{};
        state.m_options.m_isSimpleSkillWnd = 0;
        SetMainLuaMgr(nullptr);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    // The sample tree with the levels held, a skill outside the tree, points.
    void GiveTree(const std::vector<Held>& held, int points) {
        CGameState& state = GetGameState();
        CPlayerSkillBundle& bundle = state.m_skillLists.playerSkills;
        for (const tal::tools::SampleTreeSkill& cell : tal::tools::SampleSkillTree()) {
            CSkillInfo s;
            s.InitLevelOne();
            s.m_id = cell.id;
            s.m_name = cell.name;
            s.m_treePosition = cell.position;
            s.m_treeValue1 = cell.maxLevel;
            s.m_treeValue2 = 1;
            // Skill 7 is the passive one: target type 0 and no cost. The others get type 1 and
            // cost 6, which makes them draggable once learned.
            s.m_type = cell.id == 7 ? 0 : 1;
            s.m_spCost = cell.id == 7 ? 0 : 6;
            s.m_upgradable = 1;
            for (const auto& need : cell.needs) s.m_needSkills.emplace_back(need.first, need.second);
            // Copies the levels for the skills named in the list; ids that are not named keep what
            // the record was set up with.
            for (const Held& h : held)
                if (h.id == cell.id) s.m_level = h.level, s.m_learnedLevel = static_cast<int16_t>(h.learned);
            bundle.AddTreeSkill(cell.tab, s);
        }
        // This skill belongs to no job tab. It fills the window's last tab, behind the two job
        // tabs, and is its first cell.
        CSkillInfo other;
        other.InitLevelOne();
        other.m_id = 411;
        other.m_name = "Campfire";
        other.m_level = 1;
        other.m_type = 4;
        bundle.m_outsideSkills.push_back(other);
        state.m_identity.statusParams[kSkillPointParam] = points;
    }

    // Opens the window at a known place and size by writing the stored layout that MakeWindow then
    // starts from. The width of 560 is for the tree view; in the list view the window makes itself
    // 280 wide.
    UINewSkillListWnd* Open(int height) {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIWndInfo& layout = windows.GetWndInfo("SKILLLISTWNDINFO");
        // Clears the whole record first, so nothing but the four values below comes from a stored
        // layout.
        layout = {};
        layout.x = 40;
        layout.y = 60;
        layout.width = 560;
        layout.height = height;
        return dynamic_cast<UINewSkillListWnd*>(windows.MakeWindow(UINewSkillListWnd::kWindowId));
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
};

TEST_F(SkillTreeWindowTest, TheTreeViewWithAPlannedBoltMatchesItsGolden) {
    GiveTree({{5, 3, 3}, {12, 2, 1}, {62, 0, 0}}, 4);
    Play([&] {
        UINewSkillListWnd* wnd = Open(400);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->width, 560);
        EXPECT_EQ(wnd->height, 400);
        EXPECT_EQ(wnd->currentTab, 1) << "the window opens on the last job tab";
        // Message 22 switches to the tab of the given index, here from the warden's tab back to
        // the first job tab.
        wnd->SendMsg(nullptr, 22, 0);
        // The bolt: column 1, row 1. Hovering lists what it needs; the release plans it.
        wnd->OnMouseHover(150, 105);
        EXPECT_TRUE(wnd->plan.Needs(5) && wnd->plan.Needs(7));
        // Press and release at the same point count as a click on the cell and raise the plan. No
        // skill is dragged, as the bolt is not learned yet.
        wnd->OnLBtnDown(150, 105);
        wnd->OnLBtnUp(150, 105);
        EXPECT_TRUE(wnd->planChanged);
        // Of 4 points, one goes to the bolt and one to the breath it needs, which leaves 2. The
        // strike, also needed, is held at level 3 and costs nothing.
        EXPECT_EQ(wnd->plan.remainingPoints, 2) << "a bolt level and the breath it needs";
        EXPECT_EQ(wnd->plan.PlannedLevel(8), 1);
        EXPECT_EQ(wnd->plan.PlannedLevel(7), 1);
        // -1 says that the plan does not touch the skill at all, as opposed to a planned level.
        EXPECT_EQ(wnd->plan.PlannedLevel(5), -1) << "the strike is already high enough";
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "skill_tree", 8, 600));
}

TEST_F(SkillTreeWindowTest, TheListViewWithARaisedRowMatchesItsGolden) {
    GiveTree({{5, 3, 3}, {12, 1, 1}}, 3);
    GetGameState().m_options.m_isSimpleSkillWnd = 1;
    Play([&] {
        UINewSkillListWnd* wnd = Open(368);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->width, 280);
        EXPECT_EQ(wnd->height, 368);
        // The rows are 32 pixels high and the rest of the window takes 80, so a height of 368
        // shows (368 - 80) / 32 = 9 of them.
        EXPECT_EQ(wnd->rows, 9);
        // The raise buttons are numbered by row from kFirstUpId on, so adding 1 presses the second
        // row's. It spends one of the 3 points.
        wnd->SendMsg(nullptr, 6, UINewSkillListWnd::kFirstUpId + 1);  // the guard: the warden tab's second row
        EXPECT_EQ(wnd->plan.remainingPoints, 2);
        wnd->OnMouseHover(60, 80);
        EXPECT_EQ(wnd->hoveredIndex, 1);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "skill_list", 8, 600));
}

TEST_F(SkillTreeWindowTest, OnlyTheUpperPartOfATreeIconIsHit) {
    GiveTree({}, 0);
    Play([&] {
        UINewSkillListWnd* wnd = Open(400);
        ASSERT_NE(wnd, nullptr);
        // Cell 0 is hit from 76, 44 to 100, 58, and the points one pixel above, below or right of
        // that miss. Cells lie 68 pixels apart across and 56 down, seven to a row: 484, 324 is
        // column 6, row 5, hence index 5 * 7 + 6 = 41. Height 10 lies on the title bar and hits
        // nothing.
        const struct {
            int x, y, index;
        } points[] = {{76, 44, 0},  {100, 58, 0}, {80, 59, -1}, {101, 50, -1}, {150, 105, 8},
                      {484, 324, 41}, {76, 43, -1}, {504, 50, -1}, {80, 10, -1}};
        for (const auto& p : points) EXPECT_EQ(wnd->IndexAt(p.x, p.y), p.index) << p.x << "," << p.y;
    });
}

TEST_F(SkillTreeWindowTest, TheListViewHeightSnapsToWholeRows) {
    GiveTree({}, 0);
    GetGameState().m_options.m_isSimpleSkillWnd = 1;
    Play([&] {
        UINewSkillListWnd* wnd = Open(400);
        ASSERT_NE(wnd, nullptr);
        // The height is 80 plus 32 for each row, and a part of a row is rounded up: 350 leaves
        // 270, or 8.4 rows, so 9 rows and 368. An exact 336 stays as it is, while 450 is held at
        // 400, the ten rows of the largest case here.
        const struct {
            int asked, height;
        } sizes[] = {{390, 400}, {350, 368}, {450, 400}, {336, 336}, {300, 304}};
        for (const auto& s : sizes) {
            wnd->SendMsg(nullptr, 14, 3, 280, s.asked);
            EXPECT_EQ(wnd->height, s.height) << s.asked;
            EXPECT_EQ(wnd->width, 280);
        }
    });
}

TEST_F(SkillTreeWindowTest, TheArrowsKeepTheUseLevelBetweenOneAndTheSkillsLevel) {
    GiveTree({{61, 1, 1}, {62, 3, 3}}, 0);
    CGameState& state = GetGameState();
    Play([&] {
        UINewSkillListWnd* wnd = Open(400);
        ASSERT_NE(wnd, nullptr);
        wnd->SendMsg(nullptr, 22, 1);  // the warden's tab; the lance stands in cell 8
        ASSERT_EQ(wnd->currentTab, 1);
        // Arrow ids are numbered by cell, like the raise buttons, so the lance's are the first id
        // plus 8. Cell 8 is column 1 of row 1, which also gives the 68 * 1 in the check below.
        const int left = UINewSkillListWnd::kFirstLeftId + 8, right = UINewSkillListWnd::kFirstRightId + 8;
        EXPECT_EQ(wnd->leftArrows[8]->x, 68 * 1 + 56) << "a learned level-use skill shows its arrows";
        // No use level has been chosen at the start, so the first step right gives 1. Skill 62 has
        // level 3: a fourth step right stays at 3, and the last step left stays at 1.
        const struct {
            int control, expected;
        } steps[] = {{right, 1}, {right, 2}, {right, 3}, {right, 3}, {left, 2}, {left, 1}, {left, 1}};
        // Cleared beforehand, so the 1 found at the end can only come from the arrow presses.
        state.SetKeyedOption(7, 0, 0);
        for (const auto& s : steps) {
            wnd->SendMsg(nullptr, 6, s.control);
            EXPECT_EQ(state.GetSkillValue(62), s.expected);
        }
        EXPECT_EQ(state.GetKeyedOption(7), 1);
    });
}

TEST_F(SkillTreeWindowTest, BetweenFullDrawsTheTreeViewRepaintsOnlyTheFigure) {
    GiveTree({{5, 3, 3}}, 2);
    Play([&] {
        UINewSkillListWnd* wnd = Open(400);
        ASSERT_NE(wnd, nullptr);
        // Lets the first full draw happen; until then redrawAll is still set and the next draw
        // would paint the grid anyway.
        Frames(2);
        ASSERT_FALSE(wnd->redrawAll);
        // The strike's cell (0, 0): its box edge, left of the icon.
        const uint32_t lit = tal::test::GdiColor(*wnd, 75, 50);
        // Taking the points away changes the colour this edge should have, but the field is
        // written directly and asks for no redraw. A colour that stays the same therefore shows
        // that the grid was not painted again.
        wnd->plan.remainingPoints = 0;
        wnd->OnDraw();
        EXPECT_EQ(tal::test::GdiColor(*wnd, 75, 50), lit) << "the grid stays as drawn";
        wnd->redrawAll = true;
        wnd->OnDraw();
        EXPECT_NE(tal::test::GdiColor(*wnd, 75, 50), lit);
        EXPECT_FALSE(wnd->redrawAll);
    });
}

TEST_F(SkillTreeWindowTest, AJobTabWithoutSkillsHasNoTabAndTheNextOneShowsItsOwnSkills) {
    GiveTree({{60, 1, 1}}, 1);
    // Removes the first job's skills but keeps the second job under its key 1, so positions on the
    // tab bar and job keys no longer agree.
    GetGameState().m_skillLists.playerSkills.m_tabs.erase(0);
    Play([&] {
        UINewSkillListWnd* wnd = Open(400);
        ASSERT_NE(wnd, nullptr);
        ASSERT_EQ(wnd->tabs->GetTabCount(), 2) << "the warden's tab and the other skills";
        EXPECT_EQ(wnd->currentTab, 0);
        // Translates a position on the tab bar into the job's key: position 0 now stands for job
        // 1, and -1 marks the tab of skills outside the tree. Using the position as the key would
        // look for the tab that was erased.
        EXPECT_EQ(wnd->JobTabOf(0), 1);
        EXPECT_EQ(wnd->JobTabOf(1), -1);
        const CSkillInfo* first = wnd->SkillAtIndex(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->m_id, 60);
        wnd->SendMsg(nullptr, 22, 1);
        ASSERT_EQ(wnd->currentTab, 1);
        ASSERT_NE(wnd->SkillAtIndex(0), nullptr);
        EXPECT_EQ(wnd->SkillAtIndex(0)->m_id, 411) << "the last tab lists the skills outside the tree";
    });
}

// Tree view cells on the first job tab: the strike (0), the passive breath
// (1), the ward (2), an empty cell (3); the upper part of each icon.
constexpr int kStrikeX = 86, kBreathX = 154, kWardX = 222, kEmptyX = 290, kRowY = 49;

TEST_F(SkillTreeWindowTest, APressDragsALearnedActiveSkillOnlyWhileNoPlanIsOpenAndNoReplayRuns) {
    GiveTree({{5, 3, 3}, {7, 1, 1}}, 4);
    CGameState& state = GetGameState();
    SkillDragHost host;
    // The two expected drags differ only in the level: the skill's own 3, or the chosen use level
    // 2. Slot -1 is what a drag from this window carries.
    const Drag strikeAtLevel{8, 5, "PRACTICE_STRIKE", 3, -1}, strikeAtUseLevel{8, 5, "PRACTICE_STRIKE", 2, -1};
    const struct {
        const char* what;
        int x, y, useLevel;
        bool planOpen, replay;
        std::optional<Drag> drag;
    } cases[] = {
        {"a learned skill without a use level carries its level", kStrikeX, kRowY, 0, false, false, strikeAtLevel},
        {"a chosen use level is carried instead", kStrikeX, kRowY, 2, false, false, strikeAtUseLevel},
        {"a passive skill (target type 0)", kBreathX, kRowY, 0, false, false, std::nullopt},
        {"a skill not learned", kWardX, kRowY, 0, false, false, std::nullopt},
        {"an empty cell", kEmptyX, kRowY, 0, false, false, std::nullopt},
        {"the title bar", kStrikeX, 10, 0, false, false, std::nullopt},
        {"while a raise is planned", kStrikeX, kRowY, 0, true, false, std::nullopt},
        {"during a replay", kStrikeX, kRowY, 2, false, true, std::nullopt},
    };
    Play([&] {
        UINewSkillListWnd* wnd = Open(400);
        ASSERT_NE(wnd, nullptr);
        wnd->SendMsg(nullptr, 22, 0);
        ASSERT_EQ(wnd->currentTab, 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Set anew for each case, so a use level chosen in one does not reach the next; 0
            // means that none is chosen.
            state.m_skillLists.playerSkills.SetSkillValue(5, c.useLevel);
            if (c.planOpen) {
                wnd->OnMouseHover(kStrikeX, kRowY);
                // A release without a press is enough to plan a level and starts no drag, so the
                // press tested below is the first of the case.
                wnd->OnLBtnUp(kStrikeX, kRowY);  // plans a strike level
                ASSERT_TRUE(wnd->planChanged);
            }
            // The replay flag is global, so it is up only for the press and release and goes down
            // before anything is checked.
            g_replayPlaying = c.replay ? 1 : 0;
            host.drags.clear();
            wnd->OnLBtnDown(c.x, c.y);
            wnd->OnLBtnUp(c.x, 10);  // let go on the title bar: no raise
            g_replayPlaying = 0;
            if (c.drag)
                EXPECT_EQ(host.drags, std::vector<Drag>{*c.drag});
            else
                EXPECT_TRUE(host.drags.empty());
            if (c.planOpen) wnd->SendMsg(nullptr, 6, 348);  // Reset drops the plan
            EXPECT_FALSE(wnd->planChanged);
        }
    });
}

TEST_F(SkillTreeWindowTest, ADoubleClickUsesALearnedSkillUnlessOptionFiveBlocksIt) {
    GiveTree({{5, 3, 3}, {7, 1, 1}}, 0);
    CGameState& state = GetGameState();
    // A second skill outside the tree, with the id that the window treats differently on use. It
    // needs a level above 0, since a skill not learned is not used.
    CSkillInfo counted;
    counted.InitLevelOne();
    counted.m_id = 2036;
    counted.m_name = "Lantern Count";
    counted.m_level = 2;
    counted.m_type = 1;
    state.m_skillLists.playerSkills.m_outsideSkills.push_back(counted);  // after the campfire: cell 1 of the last tab
    constexpr int kCountOption = 4, kBlockOption = 5, kPendingNotice = 2, kLastTab = 2;
    const std::vector<uint8_t> flush = {0x11, 0x0B, 0xF4, 0x07};  // 0x0B11 with 2036
    // Skill 2036 is the exception in the table: it raises option 4 and leaves the pending notice
    // alone, while other uses flush the notice and leave option 4 at 0. A blocked or refused
    // double click changes neither and sends nothing.
    const struct {
        const char* what;
        int tab, x, y, block, useLevel;
        std::vector<ModeRequest> sent;
        int counted;  // keyed option 4 afterwards, from 0
        bool flushed;
    } cases[] = {
        {"a learned skill: the pending notice is flushed, then the use at its use level", 0, kStrikeX, kRowY, 0, 2,
         {{113, 5, 2}}, 0, true},
        {"without a chosen level the use carries 0", 0, kStrikeX, kRowY, 0, 0, {{113, 5, 0}}, 0, true},
        {"a passive skill is used too", 0, kBreathX, kRowY, 0, 0, {{113, 7, 0}}, 0, true},
        {"skill 2036 counts in option 4 and flushes nothing", kLastTab, kBreathX, kRowY, 0, 1, {{113, 2036, 1}}, 1,
         false},
        {"option 5 above 0 blocks every double click", 0, kStrikeX, kRowY, 1, 2, {}, 0, false},
        {"option 5 blocks skill 2036 too", kLastTab, kBreathX, kRowY, 1, 1, {}, 0, false},
        {"a skill not learned", 0, kWardX, kRowY, 0, 0, {}, 0, false},
        {"an empty cell", 0, kEmptyX, kRowY, 0, 0, {}, 0, false},
    };
    // Shared by both functions below: the second records each request the mode receives, the first
    // compares them and clears the list between cases.
    std::vector<ModeRequest> requests;
    tal::test::RunInGameMode(
        [&] {
            PacketHost packets;
            UINewSkillListWnd* wnd = Open(400);
            ASSERT_NE(wnd, nullptr);
            for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                wnd->SendMsg(nullptr, 22, c.tab);
                ASSERT_EQ(wnd->currentTab, c.tab);
                state.m_skillLists.playerSkills.SetSkillValue(c.tab == kLastTab ? 2036 : 5, c.useLevel);
                // Every case starts with a notice pending, so a flush shows as a change from 1 to
                // 0 and a refused use as a 1 that stays.
                state.SetKeyedOption(kPendingNotice, 1, 0);
                state.SetKeyedOption(kCountOption, 0, 0);
                state.SetKeyedOption(kBlockOption, c.block, 0);
                requests.clear();
                packets.sent.clear();
                wnd->OnLBtnDblClk(c.x, c.y);
                EXPECT_EQ(requests, c.sent);
                EXPECT_EQ(state.GetKeyedOption(kCountOption), c.counted);
                EXPECT_EQ(state.GetKeyedOption(kPendingNotice), c.flushed ? 0 : 1);
                EXPECT_EQ(packets.sent, c.flushed ? std::vector<std::vector<uint8_t>>{flush}
                                                  : std::vector<std::vector<uint8_t>>{});
            }
            // Lifts the block, so that the level alone can be the reason why nothing is sent
            // below.
            state.SetKeyedOption(kBlockOption, 0, 0);
            // A record of level 0 handed to message 58 is not used.
            requests.clear();
            CSkillInfo unlearned;
            unlearned.InitLevelOne();
            unlearned.m_id = 12;
            unlearned.m_level = 0;
            // Message 58 takes the address of a skill record, which skips the hit test of the
            // double click and reaches the use itself.
            wnd->SendMsg(nullptr, 58, reinterpret_cast<intptr_t>(&unlearned));
            EXPECT_TRUE(requests.empty());
        },
        [&](int msg, intptr_t a, intptr_t b) {
            // Only request 113 carries a skill record in its first value, so for others the value
            // is not read as a pointer and the id is noted as 0. The id is copied at once, so the
            // list does not depend on the record living on.
            const auto* skill = msg == 113 ? reinterpret_cast<const CSkillInfo*>(a) : nullptr;
            requests.push_back({msg, skill ? skill->m_id : 0, static_cast<int>(b)});
            return 0;
        });
    // TearDown does not reset the keyed options, so the test puts back those it changed.
    state.SetKeyedOption(kPendingNotice, 0, 0);
    state.SetKeyedOption(kCountOption, 0, 0);
}

}  // namespace skill_tree_window_test
