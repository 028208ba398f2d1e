// The skill tree made by the sample tree script through the shell's Lua
// host: the skills stand in their tabs and cells with each need once, and
// making the tree again, with the same script state or after the script
// was loaded afresh, gives the same tree with the levels the player holds.
#include "SampleSkillTreeAssets.h"
#include "app/ShellHosts.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One tree cell as the window reads it.
struct Cell {
    int tab, id, position, maxLevel, third, level, learned;
    std::string name;
    std::vector<std::pair<int, int>> needs;
    bool operator==(const Cell&) const = default;
};

std::vector<Cell> TreeOf(const CPlayerSkillBundle& bundle) {
    std::vector<Cell> cells;
    for (const auto& [tab, skills] : bundle.m_tabs)
        for (const CSkillInfo& s : skills)
            cells.push_back({tab, s.m_id, s.m_treePosition, s.m_treeValue1, s.m_treeValue2, s.m_level, s.m_learnedLevel,
                             s.m_name, s.m_needSkills});
    return cells;
}

class SkillTreeScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::InstallShellHosts();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleSkillTreeAssets(files);
        const auto found = files.find("data/LuaFiles514/Lua Files/SkillInfoz/skilltreeview.lub");
        ASSERT_NE(found, files.end());
        script.assign(found->second.begin(), found->second.end());
        CGameState& state = GetGameState();
        state.m_skillLists = {};
        state.m_skillLists.playerSkills.ResetSkillValues();
        LoadScript();
    }
    void TearDown() override {
        CGameState& state = GetGameState();
        state.m_skillLists = {};
        state.CloseLuaMgr();
        tal::UninstallShellHosts();
    }

    // A fresh Lua state running the tree script, as a data reload makes it.
    void LoadScript() {
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), script.c_str()), 0);
    }

    // Skills the server listed before the tree was made.
    static void Own(int id, int level) {
        CSkillInfo s;
        s.InitLevelOne();
        s.m_id = id;
        s.m_level = level;
        s.m_learnedLevel = static_cast<int16_t>(level);
        s.m_type = 1;
        GetGameState().UpdateSkill(s, false, true);
    }

    std::string script;
};

TEST_F(SkillTreeScriptTest, MakingTheTreeAgainGivesTheSameTree) {
    CGameState& state = GetGameState();
    CPlayerSkillBundle& bundle = state.m_skillLists.playerSkills;
    Own(5, 3);
    Own(60, 2);
    state.InitSkillTreeView();
    const std::vector<Cell> first = TreeOf(bundle);

    std::vector<Cell> expected;
    for (const tal::tools::SampleTreeSkill& s : tal::tools::SampleSkillTree()) {
        const int level = s.id == 5 ? 3 : s.id == 60 ? 2 : 0;
        expected.push_back({s.tab, s.id, s.position, s.maxLevel, 1, level, level, s.name, s.needs});
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Cell& a, const Cell& b) { return a.tab < b.tab; });
    ASSERT_EQ(first, expected) << "every skill once, in its cell, with its needs "
                                  "once and the held levels";

    state.InitSkillTreeView();
    EXPECT_EQ(TreeOf(bundle), first) << "made again from the same script state";

    LoadScript();
    state.InitSkillTreeView();
    EXPECT_EQ(TreeOf(bundle), first) << "made again after the script was loaded afresh";
    EXPECT_TRUE(bundle.m_outsideSkills.empty()) << "the held tree skills never spill into the other-skills list";
}

}  // namespace
