// The skill description box (its text from the scripts, its height from the
// lines, the hover form, the same skill again) and the skill naming box (the
// name it starts with and what OK hands the game mode).
#include "MenuBarTestSupport.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/common/UISkillDescribeWnd.h"
#include "ui/windows/common/UISkillNameChangeWnd.h"

#include <string>
#include <vector>

namespace menubar_test {

using Describe = UISkillDescribeWnd;
using Naming = UISkillNameChangeWnd;

// Tests two skill windows through what they ask for and what they send. The description box gets
// its text from a Lua function that SetUp replaces with a small one; this writes its arguments
// into a Lua table, and LastAsked reads back the newest entry. The naming box sends its result to
// the game mode, whose messages the fixture collects in its own list called asked. The windows
// live inside InGame, so a mode is running while they work.
class UISkillWindowsTest : public MenuBarTest {
protected:
    void SetUp() override {
        MenuBarTest::SetUp();
        if (HasFatalFailure()) return;
        // Skill 5 has five lines; the third argument says which form is asked.
        Scripts("asked = {}\n"
                "function GetSkillDescript(job, id, hover)\n"
                "  asked[#asked + 1] = string.format('%d:%d:%d', job, id, hover)\n"
                "  if id == 5 then return 'Bolt\\nLevel 1\\nFire\\nRange 9\\nCast 1s' end\n"
                "  if id == 6 then return 'Ward' end\n"
                "  error('no description') end\n");
    }
    std::string LastAsked() {
        lua_State* L = GetGameState().GetLuaMgr()->GetState();
        lua_getglobal(L, "asked");
        const size_t n = lua_objlen(L, -1);
        // With an empty table this reads index 0, which is nil, and the result is an empty string.
        // The table and the value are both on the stack, hence the pop of two.
        lua_rawgeti(L, -1, static_cast<int>(n));
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 2);
        return text;
    }
    static std::vector<std::string> Rows(const Describe& w) { return w.viewer->rows; }
};

TEST_F(UISkillWindowsTest, TheDescriptionGrowsToItsLines) {
    // The job is the first number in the recorded calls, as in 4:5:0.
    GetGameState().m_identity.job = 4;
    InGame([&] {
        auto* w = dynamic_cast<Describe*>(Mgr().MakeWindow(Describe::kWindowId));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::pair(w->width, w->height), std::pair(280, 120));
        // No skill has been shown yet, so the first request cannot count as a repeat.
        EXPECT_EQ(w->shownSkillId, -1);
        ASSERT_NE(w->viewer, nullptr);
        ASSERT_NE(w->closeButton, nullptr);

        EXPECT_EQ(w->SendMsg(nullptr, Describe::kMsgShow, 5, 0, 0, 0), 0);
        EXPECT_EQ(LastAsked(), "4:5:0");
        EXPECT_EQ(Rows(*w).size(), 5u);
        // Each line takes 18: five lines give a window height of 100 and a viewer height of 94.
        EXPECT_EQ(w->height, 18 * 5 + 10);
        EXPECT_EQ(w->viewer->height, 18 * 5 + 4);
        EXPECT_EQ(w->closeButton->x, 280 - 14);

        // The same skill: the text stays, only the close button follows the form.
        const std::vector<std::string> before = Rows(*w);
        // The -1 tells that this skill was already shown; the last argument still takes effect.
        EXPECT_EQ(w->SendMsg(nullptr, Describe::kMsgShow, 5, 0, 0, 1), -1);
        EXPECT_EQ(Rows(*w), before);
        // The button is hidden by moving it off the window and is not destroyed, so a later call
        // can bring it back.
        EXPECT_EQ(std::pair(w->closeButton->x, w->closeButton->y), std::pair(-100, -100));

        // The script is told of the hover form only if a is 0 as well: with a = 1 and c = 1 it is
        // asked 4:5:0. The close button follows c alone and is hidden in that case too.
        const struct {
            int skill, a, b, c;
            const char* asked;
            const char* firstRow;
            int rows;
            bool closeShown;
        } cases[] = {
            {6, 0, 0, 1, "4:6:1", "Ward", 1, false},           // the hover form
            {5, 1, 0, 1, "4:5:0", "Bolt", 5, false},           // not the hover form: a is set
            {9, 0, 0, 0, "4:9:0", "Unknown Skill", 1, true},   // no description
        };
        // The cases share one window and build on each other: each skill differs from the one
        // shown before it, or the call would return -1.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.skill);
            EXPECT_EQ(w->SendMsg(nullptr, Describe::kMsgShow, c.skill, c.a, c.b, c.c), 0);
            EXPECT_EQ(LastAsked(), c.asked);
            ASSERT_EQ(static_cast<int>(Rows(*w).size()), c.rows);
            EXPECT_EQ(Rows(*w).front(), c.firstRow);
            EXPECT_EQ(w->height, 18 * c.rows + 10);
            EXPECT_EQ(w->closeButton->x >= 0, c.closeShown);
            // A skill without a description is remembered like any other.
            EXPECT_EQ(w->shownSkillId, c.skill);
        }
        w->SendMsg(nullptr, 6, Describe::kCloseId);
        // The close takes effect with the next frame.
        Frame();
        EXPECT_EQ(Mgr().GetWindow(Describe::kWindowId), nullptr);
    });
}

TEST_F(UISkillWindowsTest, NamingHandsTheNewNameToTheGameMode) {
    // A rename is sent only if a skill was set and the edit is not empty; the box closes either
    // way.
    const struct {
        bool named;
        const char* typed;
        bool sent;
    } cases[] = {
        {true, "Spark", true},
        {true, "", false},        // an empty name sends nothing
        {false, "Spark", false},  // no skill named yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The list is kept between runs and would otherwise carry the rename of the previous case.
        asked.clear();
        InGame([&] {
            auto* w = dynamic_cast<Naming*>(Mgr().MakeWindow(Naming::kWindowId));
            ASSERT_NE(w, nullptr);
            ASSERT_NE(w->nameEdit, nullptr);
            EXPECT_EQ(w->skillId, -1);
            if (c.named) {
                w->SendMsg(nullptr, Naming::kMsgSetSkill, 28);
                EXPECT_EQ(w->skillId, 28);
                EXPECT_EQ(w->nameEdit->GetText(), w->skillName) << "the edit starts with the current name";
                EXPECT_FALSE(w->skillName.empty());
            }
            // Replaces the name the edit started with, so the empty case is a name the player
            // deleted.
            w->nameEdit->SetText(c.typed);
            w->SendMsg(nullptr, 0);  // Enter is OK
            Frame();
            EXPECT_EQ(Mgr().GetWindow(Naming::kWindowId), nullptr) << "closed in every case";
        });
        // The mode gets other messages as well, so the renames are picked out before they are
        // counted.
        std::vector<AskedMsg> renames;
        for (const AskedMsg& m : asked)
            if (m.msg == Naming::kModeMsgRename) renames.push_back(m);
        // Fatal on a wrong count, so that the first element is not read from an empty list.
        ASSERT_EQ(renames.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(renames[0].a, 28);
            EXPECT_EQ(renames[0].text, c.typed);
        }
    }
}

}  // namespace menubar_test
