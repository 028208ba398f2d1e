// The progress and setting notices against the practice server, end to end:
// the equipment display settings in each age's form, the strike's cooldown
// and every cooldown, a gain line, a formatted message, the skills to choose
// from, a skill learned, one lent and the companions' skills trained; the
// older cooldown and choice on the second map.
#include "support/SentIdRows.h"
#include "support/WordSession.h"
#include "PracticeProgressNotices.h"
#include "PracticeServer.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/NoticeSettings.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace progress_notices_session_test {

using Server = tal::practice::PracticeServer;
using namespace tal::practice;

class ProgressNoticesSession : public tal::test::WordSession {
protected:
    static size_t CoolingCount(int skill) {
        const auto& all = GetGameState().m_cooldowns;
        return static_cast<size_t>(
            std::count_if(all.begin(), all.end(), [&](const CooldownRecord& r) { return r.skillId == skill; }));
    }
    static bool Listed(int skill) {
        const auto& flat = GetGameState().m_skillLists.playerSkills.m_skills;
        return std::any_of(flat.begin(), flat.end(), [&](const CSkillInfo& s) { return s.m_id == skill; });
    }
    static int CompanionLevel(const std::list<CSkillInfo>& list, int skill) {
        for (const CSkillInfo& s : list)
            if (s.m_id == skill) return s.m_level;
        return -1;
    }
    void SetUp() override {
        WordSession::SetUp();
        RegisterCommonItemWindows();
    }
};

TEST_F(ProgressNoticesSession, EachWordShowsItsNotice) {
    CGameState& state = GetGameState();
    GetNoticeSettings().equipDisplay1 = 0;
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const auto cooling = [&] { return CoolingCount(kCooldownSkill) > 0; };
    Play(*game, {
        {"!display", {kDisplaySettings}, [] { return GetNoticeSettings().equipDisplay1 == 1; }},
        {"!display 1", {kDisplaySettingsOldest}, [] { return GetNoticeSettings().equipDisplay1 == 1; }},
        {"!cooldown", {kCooldownWithTotal}, cooling},
        {"!spells", {kSkillChoice}, [] { return UIWindowMgr::GetInstance().GetWindow(99) != nullptr; }},
        // Their lines are texts of the message table, which this session does not load.
        {"!gain", {kGainLine}, [] { return true; }},
        {"!notice a fine morning", {kFormattedMessage}, [] { return true; }},
        {"!cooldown all", {kCooldownAll}, [&] { return CoolingCount(kCooldownSkill) == 1 && CoolingCount(kCooldownWardSkill) == 1; }},
        {"!learn", {kSkillAdded}, [&] { return Listed(kLearnedSkill); }},
        {"!borrow", {kExtraSkill}, [&] {
             const CSkillInfo* lent = state.m_skillLists.playerSkills.FindOutsideSkill(kBorrowedSkill);
             return lent && lent->m_level == kBorrowedLevel;
         }},
        {"!train", {kHomunSkillUpdate, kMercSkillUpdate},
         [&] { return CompanionLevel(state.m_skillLists.homunSkills, kTrainedHomunSkill) == 2 &&
                      CompanionLevel(state.m_skillLists.mercSkills, kTrainedMercSkill) == 2; }},
        {"!train", {}, [&] { return CompanionLevel(state.m_skillLists.homunSkills, kTrainedHomunSkill) == 3; }},
    });

    // Through the gate: the second map's settings come in the older form.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    EXPECT_FALSE(f.server.HasSent(kDisplaySettingsOlder));
    GetNoticeSettings().equipDisplay1 = 0;
    UIWindowMgr::GetInstance().DeleteWindow(99);
    const size_t strikes = CoolingCount(kCooldownSkill);
    Play(*game, {
        {"!display", {kDisplaySettingsOlder}, [] { return GetNoticeSettings().equipDisplay1 == 1; }},
        // The older cooldown adds its record beside the one still running.
        {"!cooldown", {kCooldownQuiet}, [&] { return CoolingCount(kCooldownSkill) == strikes + 1; }},
        {"!spells", {kSkillChoiceOld}, [] { return UIWindowMgr::GetInstance().GetWindow(99) != nullptr; }},
    });
    tal::test::ExpectTableRowsSent(f.server, "the gate at 60,60; \"!warp\"; a restart at the save point");
    tal::test::ExpectTableRowsSent(f.server, "map entry on the second map (the older party list)");
    game->Exit();
}

TEST(ProgressWords, TheSettingsAskedForAreBounded) {
    struct Case {
        const char* argument;
        bool older;
        int count;
    };
    for (const Case& c : std::vector<Case>{{"", false, 4}, {"", true, 3}, {"1", false, 2}, {"2", false, 3}, {"3", true, 4},
                                           {"4", false, 4}, {"0", true, 3}, {"x", false, 4}})
        EXPECT_EQ(DisplaySettingCount(c.argument, c.older), c.count) << c.argument;
}

}  // namespace progress_notices_session_test
