// The progress and setting notices against the practice server, end to end:
// the equipment display settings in each age's form, the strike's cooldown,
// a gain line, a formatted message and the skills to choose from.
#include "GameModeSessionFixture.h"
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
#include <memory>
#include <string>
#include <vector>

namespace progress_notices_session_test {

using Server = tal::practice::PracticeServer;
using namespace tal::practice;

class ProgressNoticesSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonItemWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const std::string& line) {
        const std::vector<uint8_t> chat = tal::net::BuildChatRequest("Ressa Vale : " + line);
        game.GetConnection().Send(static_cast<int>(chat.size()), chat.data());
    }
    struct Step {
        const char* word;
        std::vector<uint16_t> ids;
        std::function<bool()> seen;
    };
    void Play(CGameMode& game, const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            Say(game, step.word);
            EXPECT_TRUE(RunUntil(game, [&] {
                return std::all_of(step.ids.begin(), step.ids.end(), [&](uint16_t id) { return f.server.HasSent(id); }) &&
                       step.seen();
            })) << step.word;
        }
    }
};

TEST_F(ProgressNoticesSession, EachWordShowsItsNotice) {
    CGameState& state = GetGameState();
    GetNoticeSettings().equipDisplay1 = 0;
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    const auto cooling = [&] {
        return std::any_of(state.m_cooldowns.begin(), state.m_cooldowns.end(),
                           [](const CooldownRecord& r) { return r.skillId == kCooldownSkill; });
    };
    Play(*game, {
        {"!display", {kDisplaySettings}, [] { return GetNoticeSettings().equipDisplay1 == 1; }},
        {"!display 1", {kDisplaySettingsOldest}, [] { return GetNoticeSettings().equipDisplay1 == 1; }},
        {"!cooldown", {kCooldownWithTotal}, cooling},
        {"!spells", {kSkillChoice}, [] { return UIWindowMgr::GetInstance().GetWindow(99) != nullptr; }},
        // Their lines are texts of the message table, which this session does not load.
        {"!gain", {kGainLine}, [] { return true; }},
        {"!notice a fine morning", {kFormattedMessage}, [] { return true; }},
    });

    // Through the gate: the second map's settings come in the older form.
    game->world->GetPlayer()->SendMsg(nullptr, 91, Server::kPortalX, Server::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());
    EXPECT_FALSE(f.server.HasSent(kDisplaySettingsOlder));
    GetNoticeSettings().equipDisplay1 = 0;
    Play(*game, {{"!display", {kDisplaySettingsOlder}, [] { return GetNoticeSettings().equipDisplay1 == 1; }}});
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
