// The guild information windows: the emblem check and upload, the skill rows,
// the castles from their script, the guild name window and the tips.
#include "GuildInfoTestSupport.h"
#include "SampleGuildInfoAssets.h"
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "script/CLuaMgr.h"
#include "script/CSkillInfo.h"
#include "script/MainLuaMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextViewer.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBasicInfoWnd.h"
#include "ui/windows/guild_party_mail/guild/GuildCastles.h"
#include "ui/windows/guild_party_mail/guild/GuildEmblemChoice.h"
#include "ui/windows/guild_party_mail/guild/GuildSkillRows.h"
#include "ui/windows/guild_party_mail/guild/UIAgitMessageBox.h"
#include "ui/windows/guild_party_mail/guild/UICreateGuildWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildInfoManageWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildLeaveReasonDescWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildNoticeWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildSkillWnd.h"
#include "ui/windows/guild_party_mail/guild/UIGuildTipWnd.h"
#include "ui/windows/guild_party_mail/guild/UIListBoxAgit.h"
#include "ui/windows/guild_party_mail/guild/UIListBoxAgitMenu.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace guildinfo_test {

using tal::guildinfo::EmblemCheck;
using tal::tools::MakeEmblemBmp;

// ---- Emblems ----------------------------------------------------------------------------------

class GuildEmblemTest : public GuildInfoTest {
protected:
    // Fills the emblem folder with pictures on both sides of the rules: limit.bmp is made with
    // 51200 bytes and padded.bmp with one more, while wide.bmp differs from full.bmp only in its
    // first argument. elsewhere.bmp is made just like full.bmp but lies outside the folder, so
    // only its name can get it refused.
    void SetUp() override {
        GuildInfoTest::SetUp();
        dir.Write("emblem/eight.bmp", MakeEmblemBmp(24, 8));
        dir.Write("emblem/full.bmp", MakeEmblemBmp(24, 24));
        dir.Write("emblem/limit.bmp", MakeEmblemBmp(24, 24, 51200));
        dir.Write("emblem/padded.bmp", MakeEmblemBmp(24, 24, 51201));
        dir.Write("emblem/wide.bmp", MakeEmblemBmp(32, 24));
        dir.Write("elsewhere.bmp", MakeEmblemBmp(24, 24));
        // Takes the place of the real upload. The call is noted before the answer is given, so a
        // refused upload still counts in uploads.
        tal::guildinfo::GuildEmblemUploader() = [this](int32_t guild, const std::string& path) {
            uploads.emplace_back(guild, path);
            return uploadAccepted;
        };
    }
    void TearDown() override {
        // The uploader is global and its lambda holds this fixture's address, so it must be gone
        // before the fixture is.
        tal::guildinfo::GuildEmblemUploader() = nullptr;
        GuildInfoTest::TearDown();
    }
    std::vector<std::pair<int32_t, std::string>> uploads;
    bool uploadAccepted = true;
};

TEST_F(GuildEmblemTest, CandidatesAreCheckedByTheirOwnBytes) {
    const struct {
        const char* name;
        EmblemCheck::Result result;
    } cases[] = {
        {"eight.bmp", EmblemCheck::kOk},
        {"full.bmp", EmblemCheck::kOk},
        {"limit.bmp", EmblemCheck::kOk},
        {"padded.bmp", EmblemCheck::kTooLarge},
        {"wide.bmp", EmblemCheck::kWrongSize},
        {"missing.bmp", EmblemCheck::kUnreadable},
        {"..\\elsewhere.bmp", EmblemCheck::kBadName},
        {"../elsewhere.bmp", EmblemCheck::kBadName},
        {"sub\\full.bmp", EmblemCheck::kBadName},
        {"c:full.bmp", EmblemCheck::kBadName},
        {"..", EmblemCheck::kBadName},
        {"", EmblemCheck::kBadName},
    };
    // The limit itself still passes: 51200 bytes is kOk and 51201 is kTooLarge. A name with a
    // separator, a drive or only dots is kBadName even where it leads to a real picture, and an
    // empty name is kBadName rather than kUnreadable.
    for (const auto& c : cases) {
        const EmblemCheck check = tal::guildinfo::CheckEmblemCandidate(c.name, 51200);
        EXPECT_EQ(check.result, c.result) << c.name;
        // An accepted candidate carries the path to read, built from the folder and the bare name,
        // so the caller need not join them again.
        if (c.result == EmblemCheck::kOk) EXPECT_EQ(check.path, std::string("emblem\\") + c.name);
    }
}

TEST_F(GuildEmblemTest, TheMasterUploadsTheFileThatWasChecked) {
    GuildRoster& roster = GetGuildRoster();
    roster.guildId = 4711;
    roster.isMaster = 1;
    AsGameMode([&] {
        auto* window = static_cast<UIGuildInfoManageWnd*>(mgr().MakeWindow(UIGuildInfoManageWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        // Message 6 is a button press. Pressing the emblem button lists the folder into
        // emblemFiles without checking the pictures, which is why padded.bmp and wide.bmp are in
        // the list too.
        window->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEmblemId);
        std::vector<std::string> files = window->emblemFiles;
        // A folder listing has no promised order, so a copy is sorted. The window's own list stays
        // as it is because choices are indexes into it.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"eight.bmp", "full.bmp", "limit.bmp", "padded.bmp", "wide.bmp"}));
        // Picks a file as the list would, by its index in the window's own order. The name has to
        // be in emblemFiles, or the index sent is one past the end.
        auto chose = [&](const std::string& name) {
            const auto at = std::find(window->emblemFiles.begin(), window->emblemFiles.end(), name);
            window->SendMsg(nullptr, UIGuildInfoManageWnd::kMsgFileChosen, at - window->emblemFiles.begin());
        };
        chose("wide.bmp");
        chose("padded.bmp");
        EXPECT_TRUE(uploads.empty());
        chose("full.bmp");
        // Fatal on purpose, since the next lines read uploads[0].
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].first, 4711);
        // The upload reads what the check read.
        std::vector<uint8_t> uploaded;
        ASSERT_TRUE(tal::platform::ReadWholeFile(uploads[0].second, uploaded));
        EXPECT_EQ(uploaded, MakeEmblemBmp(24, 24));
        // From here the uploader turns files down, so eight.bmp passes the check, reaches the
        // uploader and ends in the busy message.
        uploadAccepted = false;
        chose("eight.bmp");
        // A name the folder listing could never give is refused all the same.
        window->emblemFiles.push_back("..\\elsewhere.bmp");
        // The name was added to the list by hand, so the index is valid and the refusal can only
        // come from the check made at the time of the choice.
        chose("..\\elsewhere.bmp");
    });
    // The two calls are full.bmp, which was taken, and eight.bmp, which was turned down. The other
    // three choices never got as far as the uploader.
    EXPECT_EQ(uploads.size(), 2u);
    const std::string bad = MsgStr(UIGuildInfoManageWnd::kBadEmblemMsg);
    // The boxes come in the order of the choices: wide.bmp, padded.bmp, the busy answer for
    // eight.bmp, then the name outside the folder. The accepted full.bmp shows none.
    EXPECT_EQ(boxes, (std::vector<std::string>{bad, bad, MsgStr(UIGuildInfoManageWnd::kUploadBusyMsg), bad}));
}

TEST_F(GuildEmblemTest, AMemberGetsNoEmblemChoiceAndAnEmptyFolderIsSaid) {
    GetGuildRoster().guildId = 4711;
    AsGameMode([&] {
        auto* window = static_cast<UIGuildInfoManageWnd*>(mgr().MakeWindow(UIGuildInfoManageWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        // A button is hidden by placing it at a negative x, so its position tells whether the
        // player can reach it.
        EXPECT_LT(window->emblemButton->x, 0);
        EXPECT_LT(window->disbandButton->x, 0);
        // The messages are sent although the button is hidden, to show that the window itself
        // refuses a member and does not rely on the button being out of reach.
        window->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEmblemId);
        window->SendMsg(nullptr, UIGuildInfoManageWnd::kMsgFileChosen, 0);
        EXPECT_TRUE(window->emblemFiles.empty());
        GetGuildRoster().isMaster = 1;
        // The buttons follow the roster only when the window is told to reload; changing isMaster
        // alone does not move them.
        window->SendMsg(nullptr, UIGuildInfoManageWnd::kMsgReload);
        EXPECT_GT(window->emblemButton->x, 0);
        for (const char* name : {"eight", "full", "limit", "padded", "wide"})
            tal::platform::RemoveFile(std::string("emblem\\") + name + ".bmp");
        window->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEmblemId);
    });
    EXPECT_TRUE(uploads.empty());
    // One box in all, from the master's press on the emptied folder. The member's two messages
    // passed without one.
    EXPECT_EQ(boxes, std::vector<std::string>{"M3037"});
}

// ---- Relations -------------------------------------------------------------------------------

TEST_F(GuildInfoTest, OnlyTheFirstThreeAlliesCanBeChosenAndEnded) {
    GuildRoster& roster = GetGuildRoster();
    roster.guildId = 10;
    roster.isMaster = 1;
    // The enemy sits between the allies, so a row number is not an index into relations: the third
    // ally, 23, is at index 3. Guild 24 is the fourth ally and gets no row.
    roster.relations = {{21, 0, "Ember Court"}, {31, 1, "Gloam Pact"}, {22, 0, "Reedfolk"},
                        {23, 0, "Stonebough"}, {24, 0, "Late Ally"}};
    AsGameMode([&] {
        auto* window = static_cast<UIGuildInfoManageWnd*>(mgr().MakeWindow(UIGuildInfoManageWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        // Third ally row, then the row a fourth would take, then the enemy.
        const struct {
            int y;
            int32_t guild;
            int32_t relation;
        } rows[] = {{157 + 16 * 2 + 3, 23, 0}, {157 + 16 * 3 + 1, 0, 0}, {231 + 3, 31, 1}};
        // Ally rows are 16 pixels high from y 157, so the third is clicked at 192 and the place of
        // a fourth at 206; the enemy is clicked at 234. Menu choice 0 sends request 127 with the
        // guild and its relation.
        for (const auto& row : rows) {
            sent.clear();
            // Emptied before each click, so that items left from the row before cannot be taken
            // for this row's menu.
            window->menuItems.clear();
            window->OnRBtnUp(210, row.y);
            if (!window->menuItems.empty()) window->SendMsg(nullptr, UIGuildInfoManageWnd::kMsgMenuChoice, 0);
            if (row.guild == 0) {
                EXPECT_TRUE(Sent(127).empty()) << row.y;
                continue;
            }
            ASSERT_EQ(Sent(127), std::vector<int>{row.guild}) << row.y;
            EXPECT_EQ(sent.back().b, row.relation);
        }
        // A member gets no menu.
        roster.isMaster = 0;
        sent.clear();
        // The same kind of click on the first ally row, y 160, which would open a menu for the
        // master.
        window->OnRBtnUp(210, 160);
        EXPECT_TRUE(window->menuItems.empty());
    });
}

TEST_F(GuildInfoTest, OnlyTheMasterIsAskedToDisbandAndGetsTheNameWindow) {
    GetGuildRoster().guildId = 10;
    AsGameMode([&] {
        auto* window = static_cast<UIGuildInfoManageWnd*>(mgr().MakeWindow(UIGuildInfoManageWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        // A member's press neither asks nor opens anything; boxes holds a single question at the
        // end, and that one belongs to the master.
        window->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kDisbandId);
        EXPECT_EQ(mgr().GetWindow(UICreateGuildWnd::kDisbandWindowId), nullptr);
        GetGuildRoster().isMaster = 1;
        window->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kDisbandId);
        // The question is modal and the recording mode answers it with OK, so the name window
        // already exists when SendMsg returns.
        auto* disband = dynamic_cast<UICreateGuildWnd*>(mgr().GetWindow(UICreateGuildWnd::kDisbandWindowId));
        ASSERT_NE(disband, nullptr);
        EXPECT_EQ(disband->mode, UICreateGuildWnd::kDisbandMode);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{MsgStr(UIGuildInfoManageWnd::kDisbandAskMsg)});
}

// ---- Skills ------------------------------------------------------------------------------------

TEST(GuildSkillRowsTest, TheRowDrawnUnderThePointerIsTheRowHit) {
    using Rows = tal::guildinfo::GuildSkillRows;
    // Rows are 34 pixels high from y 41, and seven are visible, so the last ends at 41 + 7 * 34 -
    // 1 = 278. At y 74 the pointer is still on row 0, where steps of 32 would give (74 - 41) / 32
    // = 1. Left of x 40, above y 41 and below y 278 there is no row.
    const struct {
        int x, y, row;
    } cases[] = {{40, 41, 0},  {40, 74, 0},  {120, 75, 1}, {120, 278, 6},
                 {120, 279, -1}, {120, 40, -1}, {39, 100, -1}};
    for (const auto& c : cases) EXPECT_EQ(Rows::RowAt(c.x, c.y), c.row) << c.x << "," << c.y;
    // Every pixel of a row's selection fill and icon belongs to that row.
    for (int r = 0; r < Rows::kVisibleRows; ++r)
        for (int y = Rows::RowTop(r) + 2; y < Rows::RowTop(r) + 2 + 28; ++y) EXPECT_EQ(Rows::RowAt(104, y), r) << y;
}

class GuildSkillTest : public GuildInfoTest {
protected:
    // Builds nine skills, two more than the window shows, with ids from 10000 in list order. Three
    // of them differ from the rest: index 1 is passive (type 0), index 2 is not learned (level 0)
    // and index 3 cannot be raised.
    void SetUp() override {
        GuildInfoTest::SetUp();
        std::list<CSkillInfo>& list = GetGameState().m_skillLists.guildSkills;
        list.clear();
        for (int i = 0; i < 9; ++i) {
            CSkillInfo skill;
            skill.InitLevelOne();
            skill.m_id = 10000 + i;
            skill.m_type = i == 1 ? 0 : 4;
            skill.m_level = i == 2 ? 0 : 1;
            skill.m_upgradable = i == 3 ? 0 : 1;
            list.push_back(skill);
        }
    }
    void TearDown() override {
        // The skill list and the points live in the game state, not in the fixture, and would
        // otherwise carry over into the next test.
        GetGameState().m_skillLists.guildSkills.clear();
        GetGameState().m_identity.guildSkillPoints = 0;
        GuildInfoTest::TearDown();
    }
    // A button that is not offered is parked at a negative x. The row counts from the top of the
    // window, not from the start of the skill list.
    static bool Shown(const UIGuildSkillWnd& w, int row) { return w.skillUpButtons[static_cast<size_t>(row)]->x >= 0; }
};

TEST_F(GuildSkillTest, SkillUpButtonsNeedTheMasterPointsAndAnUpgradableSkill) {
    GetGuildRoster().isMaster = 1;
    AsGameMode([&] {
        auto* window = static_cast<UIGuildSkillWnd*>(mgr().MakeWindow(UIGuildSkillWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->skills.size(), 9u);
        // Being the master is not enough: without points no row offers a button.
        for (int row = 0; row < 7; ++row) EXPECT_FALSE(Shown(*window, row)) << row;
        GetGameState().m_identity.guildSkillPoints = 2;
        // The window works out its buttons again on this message, so it has to follow a change of
        // points or of the master flag.
        window->SendMsg(nullptr, UIGuildSkillWnd::kMsgRebuild);
        // Row 2 offers a button although its skill is at level 0, because learning it is also an
        // upgrade. Only row 3, which is not upgradable, stays without.
        for (int row = 0; row < 7; ++row) EXPECT_EQ(Shown(*window, row), row != 3) << row;
        window->SendMsg(nullptr, 6, UIGuildSkillWnd::kFirstSkillUpId + 4);
        // Scrolled by two, the same button names the skill two rows on.
        EXPECT_EQ(window->SendMsg(nullptr, 7, 5), 2);
        // Message 7 asked for position 5 and got 2, the furthest that nine skills in seven rows
        // allow. Button 4 therefore now means index 2 + 4 = 6, skill 10006.
        window->SendMsg(nullptr, 6, UIGuildSkillWnd::kFirstSkillUpId + 4);
        GetGuildRoster().isMaster = 0;
        window->SendMsg(nullptr, UIGuildSkillWnd::kMsgRebuild);
        // The points are still there, so it is the lost master flag that hides the button.
        EXPECT_FALSE(Shown(*window, 0));
    });
    EXPECT_EQ(Sent(67), (std::vector<int>{10004, 10006}));
}

// Keeps the skill drags the window starts.
class SkillDragHost : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int, const ItemInfo&, int, int) override {}
    // Keeps the kind, the skill and its level, which is what the test compares; the name and the
    // last number are dropped.
    void BeginDragSkill(int kind, int skillId, const std::string&, int level, int) override {
        drags.push_back({kind, skillId, level});
    }
    UIDragRecord record;
    std::vector<std::array<int, 3>> drags;  // kind, skill, level
};

TEST_F(GuildSkillTest, AClickSelectsTheRowDrawnThereAndUsesOnlyLearnedSkills) {
    SkillDragHost dragHost;
    // The host is a local object behind a global pointer, so the pointer is cleared again before
    // the test returns.
    tal::ui::SetDragHost(&dragHost);
    AsGameMode([&] {
        auto* window = static_cast<UIGuildSkillWnd*>(mgr().MakeWindow(UIGuildSkillWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        const struct {
            int row;
            bool used;
        } cases[] = {{0, true}, {1, true}, {2, false}, {6, true}};
        // Row 2 can be selected but not used, as its skill is at level 0. Row 1 is passive and
        // still sends its use request, so being passive only matters for dragging.
        for (const auto& c : cases) {
            sent.clear();
            // Near the bottom of the row's drawn block, where a 32-pixel grid would name the next row.
            window->OnRBtnDown(120, tal::guildinfo::GuildSkillRows::RowTop(c.row) + 31);
            // With steps of 32 pixels the rows would drift apart from the drawing, two pixels more
            // with each row, and a click this low would name the wrong one.
            EXPECT_EQ(window->selected, c.row);
            window->SendMsg(nullptr, 6, UIGuildSkillWnd::kUseId);
            EXPECT_EQ(Sent(113).size(), c.used ? 1u : 0u) << c.row;
        }
        // Only a learned skill that is not passive leaves the window by drag.
        for (int row : {0, 1, 2, 4}) window->OnLBtnDown(120, tal::guildinfo::GuildSkillRows::RowTop(row) + 10);
    });
    tal::ui::SetDragHost(nullptr);
    using Drag = std::array<int, 3>;
    // Of the rows pulled, 0 and 4 start a drag. Row 1 is passive and row 2 is not learned.
    EXPECT_EQ(dragHost.drags, (std::vector<Drag>{{8, 10000, 1}, {8, 10004, 1}}));
}

// ---- Castles ---------------------------------------------------------------------------------

class GuildCastleTest : public GuildInfoTest {
protected:
    void SetUp() override {
        GuildInfoTest::SetUp();
        lua.Init();
        // The script has to define its functions before the manager is published, since the castle
        // names and costs are asked from it.
        ASSERT_EQ(luaL_dostring(lua.GetState(), tal::tools::SampleCastleScript()), 0);
        SetMainLuaMgr(&lua);
    }
    void TearDown() override {
        // Cleared while lua still exists; the member is destroyed only after TearDown.
        SetMainLuaMgr(nullptr);
        GuildInfoTest::TearDown();
    }
    CLuaMgr lua;
};

TEST_F(GuildCastleTest, NamesAndCostsComeFromTheScript) {
    using namespace tal::guildinfo;
    EXPECT_EQ(CastleName(1), "Thornwick Keep");
    EXPECT_EQ(CastleName(2), "Saltmere Hold");
    // A castle the script does not know gives an empty name and a cost of 0 rather than an error.
    EXPECT_EQ(CastleName(9), "");
    EXPECT_EQ(CastleCost(1, false), 1200);
    EXPECT_EQ(CastleCost(1, true), 3400);
    EXPECT_EQ(CastleCost(9, true), 0);
    // Only 1 to 255 can be sent. Cut down to one byte, 256 would become 0 and 261 would become 5,
    // another castle altogether.
    const struct {
        int64_t id;
        bool sendable;
    } ids[] = {{0, false}, {1, true}, {255, true}, {256, false}, {261, false}, {-1, false}};
    for (const auto& c : ids) EXPECT_EQ(IsSendableCastleId(c.id), c.sendable) << c.id;
}

TEST_F(GuildCastleTest, TheMenuActsOnTheCastleOfTheRowEvenPastAnUnnamedOne) {
    GuildRoster& roster = GetGuildRoster();
    roster.guildId = 10;
    // Castle 9 has no name in the script and gets no row. The list then shows castle 2 in row 0
    // and castle 1 in row 1, so rows and roster positions no longer agree.
    roster.castles = {9, 2, 1};
    AsGameMode([&] {
        auto* window = static_cast<UIGuildInfoManageWnd*>(mgr().MakeWindow(UIGuildInfoManageWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        UIListBoxAgit& list = *window->castleList;
        ASSERT_EQ(list.rows, (std::vector<std::string>{"Saltmere Hold", "Thornwick Keep"}));
        // A right-click on the second row shows the menu beside it.
        list.OnRBtnDown(5, 13 + 4);
        ASSERT_TRUE(window->castleMenu->shown);
        // Rows are 13 pixels high, so the click at y 17 falls in row 1. The menu stands 2 pixels
        // below the top of that row.
        EXPECT_EQ(window->castleMenu->castleIndex, 1);
        EXPECT_EQ(window->castleMenu->y, list.y + 13 + 2);
        // Choice 1 sends request 316 straight away, while choice 0 only opens a box that has to be
        // confirmed.
        window->castleMenu->SendMsg(nullptr, UIListBoxAgitMenu::kMsgChoose, 1);
        window->castleMenu->SendMsg(nullptr, UIListBoxAgitMenu::kMsgChoose, 0);
        UIAgitMessageBox* box = nullptr;
        // The box is not handed back by the menu, so it is looked up by type among the manager's
        // windows.
        for (UIWindow* w : mgr().Windows())
            if (auto* b = dynamic_cast<UIAgitMessageBox*>(w)) box = b;
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->viewer->rows.empty());
        EXPECT_EQ(box->viewer->rows[0].substr(0, 20), "M3631");
        // Enter and Escape leave it; only its OK sends.
        EXPECT_EQ(box->SendMsg(nullptr, 0), 173);
        // Message 0 is answered with 173 and nothing goes out, so a key press cannot confirm the
        // request by accident.
        EXPECT_TRUE(Sent(315).empty());
        box->SendMsg(nullptr, 6, UIFrameWnd::kOkId);
        // Below the last row the menu hides.
        list.OnRBtnDown(5, 13 * 5);
        // The click was at y 65, while two rows of 13 end at 25.
        EXPECT_FALSE(window->castleMenu->shown);
    });
    // Both requests carry castle 1, the one drawn in row 1. Taking the row as a position in
    // roster.castles would have given castle 2.
    EXPECT_EQ(Sent(316), std::vector<int>{1});
    EXPECT_EQ(Sent(315), std::vector<int>{1});
}

TEST_F(GuildCastleTest, ACastleIdPastOneByteIsNeverSent) {
    // Wraps the script's function instead of replacing it, so the other castles keep their names.
    // Castle 261 needs a name here, as it would get no row without one and the test would prove
    // nothing.
    ASSERT_EQ(luaL_dostring(lua.GetState(), "local old = get_agit_name\n"
                                            "function get_agit_name(id) if id == 261 then return 'Far Keep' end "
                                            "return old(id) end"),
              0);
    GetGuildRoster().castles = {261};
    AsGameMode([&] {
        auto* window = static_cast<UIGuildInfoManageWnd*>(mgr().MakeWindow(UIGuildInfoManageWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        window->castleList->OnRBtnDown(5, 4);
        // Both menu choices are tried, because they lead to different requests.
        window->castleMenu->SendMsg(nullptr, UIListBoxAgitMenu::kMsgChoose, 0);
        window->castleMenu->SendMsg(nullptr, UIListBoxAgitMenu::kMsgChoose, 1);
        // A box set up by hand with the large id reaches the OK button whether or not the menu
        // opened one, so the box's own check is tested as well.
        UIAgitMessageBox box;
        box.Setup("Far Keep", 310, 130);
        box.castleId = 261;
        box.SendMsg(nullptr, 6, UIFrameWnd::kOkId);
    });
    EXPECT_TRUE(Sent(315).empty());
    EXPECT_TRUE(Sent(316).empty());
}

// ---- Guild name, reasons, tips -----------------------------------------------------------------

TEST_F(GuildInfoTest, TheNameWindowRefusesEmptyAndLinkedNamesAndSendsTheRest) {
    const struct {
        int windowId;
        const char* typed;
        int request;       // 0: nothing sent
        int chat;  // the refusal's line, 0 for none
        bool stays;
    } cases[] = {
        {213, "", 0, UICreateGuildWnd::kEmptyNameMsg, true},
        {213, "Ash<ITEML>x</ITEML>", 0, UICreateGuildWnd::kItemLinkNameMsg, true},
        {213, "Ashfall Wardens", 112, 0, true},
        {215, "Lanternwrights", 106, 0, false},
    };
    // Window 213 founds a guild and stays open after sending request 112; window 215 disbands one,
    // sends 106 and closes. A refused name sends nothing, leaves the window open and puts a line
    // in the chat.
    for (const auto& c : cases) {
        sent.clear();
        // Taking the pending lines empties them, so a refusal from the case before is not counted
        // for this one.
        UIWindowMgr::GetInstance().TakePendingChatLines();
        AsGameMode([&] {
            auto* window = static_cast<UICreateGuildWnd*>(mgr().MakeWindow(c.windowId));
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->mode, c.windowId == 215 ? 1 : 0);
            window->nameEdit->SetText(c.typed);
            window->SendMsg(nullptr, 6, UIGuildHelperWnd::kOkButtonId);
            EXPECT_EQ(mgr().IsRemovalQueued(window), !c.stays) << c.typed;
            // Window 213 is used by three cases in a row, and each should begin with a new one.
            mgr().DeleteWindow(c.windowId);
        });
        if (c.request == 0) {
            EXPECT_TRUE(sent.empty()) << c.typed;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.typed;
            EXPECT_EQ(sent[0].msg, c.request);
            // The recorder copied the text when the request came, so it can still be compared
            // after the window is gone.
            EXPECT_EQ(sent[0].text, c.typed);
        }
        const std::vector<std::string> chat = ChatTexts();
        EXPECT_EQ(chat.empty(), c.chat == 0) << c.typed;
        // The check above does not stop the test, so back() is guarded against an empty list.
        if (c.chat && !chat.empty()) EXPECT_EQ(chat.back(), MsgStr(c.chat));
    }
}

TEST_F(GuildInfoTest, TheBanReasonCarriesTheMemberItWasOpenedFor) {
    AsGameMode([&] {
        UIWindow* window = mgr().MakeWindow(76);
        ASSERT_NE(window, nullptr);
        const int32_t member[3] = {10, 2000001, 150001};
        // Message 34 hands over the address of the three numbers. They come back through request
        // 111, whose first value points to the ids and whose second is the reason.
        window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(member));
        static_cast<UIGuildLeaveReasonDescWnd*>(window)->reasonEdit->SetText("Left the keep unguarded");
        window->SendMsg(nullptr, 6, UIGuildLeaveReasonDescWnd::kOkButtonId);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].msg, 111);
        // Only the reason was copied by the recorder; the ids are still just an address. They are
        // read inside the lambda, while the window and the array exist.
        const auto* ids = reinterpret_cast<const int32_t*>(sent[0].a);
        EXPECT_EQ(ids[1], 2000001);
        EXPECT_EQ(ids[2], 150001);
        EXPECT_EQ(sent[0].text, "Left the keep unguarded");
    });
}

TEST_F(GuildInfoTest, CancelClosesTheSmallGuildDialogsAndOtherButtonsDoNothing) {
    for (const int windowId : {213, 215, 75, 76}) {
        sent.clear();
        AsGameMode([&] {
            UIWindow* window = mgr().MakeWindow(windowId);
            ASSERT_NE(window, nullptr) << windowId;
            // These dialogs have no close button, so its id must be ignored and not taken for
            // Cancel.
            window->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
            EXPECT_FALSE(mgr().IsRemovalQueued(window)) << windowId << ": not one of its buttons";
            EXPECT_EQ(window->SendMsg(nullptr, 6, UICreateGuildWnd::kCancelButtonId), 0);
            // Cancel only queues the removal, which keeps the pointer usable for this check. The
            // window is gone after DeleteRemovedWindows.
            EXPECT_TRUE(mgr().IsRemovalQueued(window)) << windowId;
            mgr().DeleteRemovedWindows();
            EXPECT_EQ(mgr().GetWindow(windowId), nullptr) << windowId;
        });
        EXPECT_TRUE(sent.empty()) << windowId << ": Cancel sends nothing";
    }
}

TEST_F(GuildInfoTest, ANoticeWithAForbiddenWordIsRefusedWithABox) {
    // The word list belongs to a single shared filter, so it is emptied before the test and again
    // at its end.
    CMannerFilter::GetInstance().ClearWords();
    CMannerFilter::GetInstance().AddWord("gloomrot");
    const struct {
        const char* subject;
        const char* text;
        int master;
        bool box, sent;
    } cases[] = {
        {"Muster at dusk", "Bring gloomrot oil.", 1, true, false},
        {"gloomrot muster", "Bring lamp oil.", 1, true, false},
        {"Muster at dusk", "Bring lamp oil.", 1, false, true},
        {"Muster at dusk", "Bring lamp oil.", 0, false, false},
    };
    // The forbidden word is caught in the text as well as in the subject, and either one stops the
    // whole notice. A member's notice is dropped without a box, though its words are allowed.
    for (const auto& c : cases) {
        GuildRoster& roster = GetGuildRoster();
        roster.guildId = 7001;
        roster.masterName = "Oriel";
        roster.isMaster = c.master;
        sent.clear();
        boxes.clear();
        AsGameMode([&] {
            auto* notice = dynamic_cast<UIGuildNoticeWnd*>(mgr().MakeWindow(UIGuildNoticeWnd::kWindowId));
            ASSERT_NE(notice, nullptr);
            notice->subjectEdit->SetText(c.subject);
            notice->textEdit->SetText(c.text);
            notice->SendMsg(nullptr, 6, UIGuildNoticeWnd::kSendId);
            mgr().DeleteWindow(UIGuildWnd::kGuildWindow);
        });
        SCOPED_TRACE(std::string(c.subject) + " / " + c.text);
        // Fatal, because the next line reads boxes[0].
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) EXPECT_EQ(boxes[0], MsgStr(14));
        // Request 118 carries the guild's id as its first value, here 7001.
        EXPECT_EQ(Sent(118), c.sent ? std::vector<int>{7001} : std::vector<int>{});
    }
    CMannerFilter::GetInstance().ClearWords();
}

TEST_F(GuildInfoTest, TheGuideTogglesTheCreateWindowBesideIt) {
    UIWindow* guide = mgr().MakeWindow(UIGuildHelperWnd::kWindowId);
    ASSERT_NE(guide, nullptr);
    guide->SendMsg(nullptr, 6, UIGuildHelperWnd::kCreateId);
    UIWindow* create = mgr().GetWindow(UIGuildHelperWnd::kCreateWindowId);
    ASSERT_NE(create, nullptr);
    // The new window stands to the right of the guide with a gap of 2 pixels, their tops level.
    EXPECT_EQ(create->x, guide->x + guide->width + 2);
    EXPECT_EQ(create->y, guide->y);
    guide->SendMsg(nullptr, 6, UIGuildHelperWnd::kCreateId);
    // The second press queues the window for removal instead of deleting it at once, so create can
    // still be passed here.
    EXPECT_TRUE(mgr().IsRemovalQueued(create));
}

TEST_F(GuildInfoTest, TheTipsShowEveryLineWrappedAndScroll) {
    std::string tips = tal::tools::SampleGuildTips();
    // A # ends a tip. This one is 70 characters without a space, so it can only be broken in the
    // middle of the word.
    tips += std::string(70, 'x') + "#\n";
    for (int i = 1; i <= 6; ++i) tips += "Short tip " + std::to_string(i) + "#\n";
    // The file has to be there before the window is made, as the rows are checked right after
    // opening.
    dir.Write("GuildTip.txt", tips);
    auto* window = static_cast<UIGuildTipWnd*>(mgr().MakeWindow(UIGuildTipWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    const std::vector<std::string>& rows = window->viewer->rows;
    // The sample tips' five lines take seven rows, the long tip two more,
    // then six short ones: more than the viewer shows at once.
    ASSERT_EQ(rows.size(), 15u);
    // Rows 0 to 6 are the sample tips, 7 and 8 the long one and 9 to 14 the short ones, so the
    // last tip is at index 14.
    EXPECT_EQ(rows[14], "Short tip 6");
    EXPECT_EQ(rows[0], "A guild keeps its members' tribute together.");
    for (const std::string& row : rows) EXPECT_LE(row.size(), 50u) << row;
    // A row holds at most 50 characters, so the 70 are split into 50 and 20 with none lost.
    EXPECT_EQ(rows[7], std::string(50, 'x'));
    EXPECT_EQ(rows[8], std::string(20, 'x'));
    // Message 7 scrolls and returns the position reached. The test asks only that it moved, not
    // that it got to row 3.
    EXPECT_GT(window->viewer->SendMsg(nullptr, 7, 3), 0);
    EXPECT_GT(window->viewer->firstRow, 0);
    EXPECT_EQ(window->SendMsg(nullptr, 6, UIFrameWnd::kCloseId), 0);
    EXPECT_TRUE(mgr().IsRemovalQueued(window));
}

TEST_F(GuildInfoTest, TheGuildButtonOpensTheGuideForAPlayerWithoutAGuild) {
    // The base fixture registers only the guild windows, and window 0 comes from the panel set.
    RegisterPanelWindows();
    UIWindow* basic = mgr().MakeWindow(0);
    ASSERT_NE(basic, nullptr);
    basic->SendMsg(nullptr, UIBasicInfoWnd::kMsgControl, 358);
    EXPECT_NE(mgr().GetWindow(UIGuildHelperWnd::kWindowId), nullptr);
    EXPECT_EQ(mgr().GetWindow(UIGuildInfoManageWnd::kWindowId), nullptr);
    // The guide is removed completely, or the second press would find it still open and the check
    // for its absence would fail.
    mgr().DeleteWindow(UIGuildHelperWnd::kWindowId);
    mgr().DeleteRemovedWindows();
    // The same button now leads to the guild information window, because the choice is made from
    // the roster at the time of the press.
    GetGuildRoster().guildId = 7001;
    basic->SendMsg(nullptr, UIBasicInfoWnd::kMsgControl, 358);
    EXPECT_EQ(mgr().GetWindow(UIGuildHelperWnd::kWindowId), nullptr);
    EXPECT_NE(mgr().GetWindow(UIGuildInfoManageWnd::kWindowId), nullptr);
}

}  // namespace guildinfo_test
