// Travel and targeting against the practice server, end to end: the four
// target modes, a travel pass granted and revoked, the warding status, the
// guide's name, a guidance ended; the taming window's lure on a monster and
// on a player; a castle of the guild lost and won back.
#include "support/WordSession.h"
#include "PracticeGuild.h"
#include "PracticeGuildInfo.h"
#include "PracticeNaviWords.h"
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "foundation/ByteWriter.h"
#include "mode/game/GameModeServices.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "gamestate/NoticeSettings.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIPetTamingDeceiveWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace navi_words_session_test {

using namespace tal::practice;

using NaviWordsSession = tal::test::WordSession;

constexpr int32_t kWardStatusId = 184;
constexpr uint32_t kMeadowMonster = 20001;

bool Aiming(const CGameMode& game, int32_t action, int32_t range) {
    const CGameMode::PendingTargetAction& aim = game.pendingTargetAction;
    return aim.mode == 2 && aim.action == action && aim.range == range && aim.level == 0;
}

const char* const kTravelWords =
    "travel and targets: \"!aim N\", \"!pass N\", \"!pass off\", \"!ward\", \"!ward off\", \"!ship N\", "
    "\"!guide NAME\", \"!arrived\"";

TEST_F(NaviWordsSession, EachWordShowsWhatItChanges) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ProbeChat();
    GetNoticeSettings().value0ADE = 0;
    // Words with numbers out of range or no name send nothing; the ward
    // said after them fences them (the server answers in order).
    for (const char* refused : {"!aim 0", "!aim 5", "!aim x", "!pass 0", "!pass 366", "!pass -3", "!pass 2d",
                                "!ship 6", "!ship", "!ship 99999999999", "!guide"})
        Say(*game, refused);
    Play(*game, {{"!ward", {kWardStatus}, [] { return HasActiveStatus(kWardStatusId); }}});
    for (uint16_t id : {kAimLure, kAimMark, kAimMarkOther, kAimTouch, kPassGranted, kShipAnswer, kGuideName})
        EXPECT_FALSE(f.server.HasSent(id)) << id;

    Play(*game, {
        {"!ward off", {}, [] { return !HasActiveStatus(kWardStatusId); }},
        {"!aim", {kAimLure}, [&] { return Aiming(*game, 10000, 5); }},
        {"!aim 2", {kAimMark}, [&] { return Aiming(*game, 20000, 5); }},
        {"!aim 3", {kAimMarkOther}, [&] { return Aiming(*game, 20001, 5); }},
        {"!aim 4", {kAimTouch}, [&] { return Aiming(*game, 40000, 1); }},
        {"!pass 30", {kPassGranted}, [] { return GetNoticeSettings().value0ADE == 30; }},
        {"!pass off", {kPassState}, [] { return GetNoticeSettings().value0ADE == 0; }},
        {"!guide Mossy Fenwick", {kGuideName}, [&] { return game->name01E6 == "Mossy Fenwick"; }},
        {"!guide A name far longer than its field", {}, [&] { return game->name01E6 == "A name far longer than "; }},
        // The guidance's end is a line of the message table, which this
        // headless session has not; and no airship window waits for the answer.
        {"!arrived", {kGuideQuiet, kGuideEnded}, [] { return true; }},
        {"!ship 1", {kShipAnswer}, [] { return true; }},
    });
    ExpectTableRowsSent(kTravelWords);
    game->Exit();
    GetActiveStatuses().clear();
    GetNoticeSettings().value0ADE = 0;
}

// The taming window stops its reels on the frame the server's answer names:
// the lure took on a monster of the meadow, not on the thrower himself.
TEST_F(NaviWordsSession, TheTamingWindowShowsWhetherTheLureTook) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(kMeadowMonster) != nullptr; }));
    RegisterCommonItemWindows();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    struct Throw {
        uint32_t at;
        int32_t stopFrame;
    };
    const uint32_t self = GetGameState().m_identity.accountId;
    for (const Throw& cast : {Throw{self, 3}, Throw{kMeadowMonster, 7}, Throw{0, 3}}) {
        auto* window = dynamic_cast<UIPetTamingDeceiveWnd*>(windows.MakeWindow(UIPetTamingDeceiveWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        window->stopFrame = -1;
        tal::ByteWriter request;
        request.U16(kTameRequest);
        request.U32(cast.at);
        game->GetConnection().Send(static_cast<int>(request.Bytes().size()), request.Bytes().data());
        EXPECT_TRUE(RunUntil(*game, [&] { return window->stopFrame == cast.stopFrame; })) << cast.at;
        windows.DeleteWindow(UIPetTamingDeceiveWnd::kWindowId);
    }
    EXPECT_TRUE(game->IsMapEntered());
    ExpectTableRowsSent("the taming window: a lure thrown at a monster or at anything else");
    game->Exit();
    GetActiveStatuses().clear();
}

// The guild's castles change hands by "!siege": the guild list loses the
// last castle, then wins it back (each with its line of the message table,
// which this headless session has not).
TEST_F(NaviWordsSession, ASiegeChangesTheGuildsCastles) {
    ResetPracticeGuildInfo();
    GuildRoster& roster = GetGuildRoster();
    roster.Reset();
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The castle list tells the player's own id by the player's actor.
    struct Services {
        explicit Services(CGameMode* game) {
            tal::InstallGameModeServices();
            tal::InstallShellHosts();
            SetGameMode(game);
        }
        ~Services() {
            SetGameMode(nullptr);
            tal::UninstallShellHosts();
            tal::UninstallGameModeServices();
        }
    } services(game.get());
    ASSERT_TRUE(RunUntil(*game, [&] { return roster.guildId == kPracticeGuildId && roster.castles.size() == 2; }));
    const std::vector<int32_t> held = roster.castles;
    Play(*game, {
        {"!siege", {kGuildCastleChange, kGuildCastleLine}, [&] { return roster.castles.size() == 1; }},
        {"!siege", {}, [&] { return roster.castles.size() == 2; }},
    });
    std::vector<int32_t> now = roster.castles;
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, held) << "the castle won back is the one lost";
    ExpectTableRowsSent("guild skills and castles; \"!siege\"");
    game->Exit();
    roster.Reset();
    ResetPracticeGuildInfo();
}

}  // namespace navi_words_session_test
