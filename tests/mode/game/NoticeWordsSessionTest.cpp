// Notices, marks and sounds against the practice server, end to end: the
// count of players and their names, a mark on the mini map set and taken
// away, a bell, a value the client sends back.
#include "support/WordSession.h"
#include "PracticeNoticeWords.h"
#include "PracticeServer.h"
#include "mode/game/CGameMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/login/LoginSession.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIStarPlaceAcceptWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace notice_words_session_test {

using namespace tal::practice;

using NoticeWordsSession = tal::test::WordSession;

TEST_F(NoticeWordsSession, EachWordShowsItsNotice) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ProbeChat();
    Play(*game, {
        {"!ping", {kPartyMark}, [&] { return game->partyMarks.count(kPingIndex) == 1; }},
        {"!ping off", {}, [&] { return game->partyMarks.empty(); }},
        // The count's line is a text of the message table and the bell a sound, neither
        // of which this headless session has: what was sent is what there is to see.
        {"!who", {kUserCount}, [] { return true; }},
        {"!bell", {kSoundNotice}, [] { return true; }},
        {"!who names", {kNameList}, [] { return Printed("Ressa Vale"); }},
        // The client sends the value back by itself; the server's line says it came.
        {"!echo", {kEchoAsked}, [] { return Printed(kEchoLine); }},
    });
    game->Exit();
}

// The game mode's one balloon over the screen (made empty when there is none).
std::string BalloonText(CGameMode& game) {
    std::string text;
    if (auto* balloon = dynamic_cast<UITransBalloonText*>(game.OpenBroadcastBalloon()))
        for (const std::string& line : balloon->lines) text += line;
    return text;
}

// A place offered: the question window opens on it, a wrong answer is not
// taken, the right one is told over the screen; then a monster's HP there.
TEST_F(NoticeWordsSession, APlaceOfferedIsTakenAndAMonstersHpShown) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    RegisterTradeWindows();
    // The question window answers through the current game mode.
    const tal::test::AsCurrentMode current(game.get());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* ask = dynamic_cast<UIStarPlaceAcceptWnd*>(windows.MakeWindow(UIStarPlaceAcceptWnd::kWindowId));
    ASSERT_NE(ask, nullptr);

    for (const char* refused : {"!feel", "!feel 3", "!feel -1", "!feel 12"}) Say(*game, refused);
    Play(*game, {{"!feel 1", {kPlaceOffer}, [&] { return ask->placeKind == 1; }}});
    const std::vector<uint8_t> wrong = {static_cast<uint8_t>(kPlaceAnswered), static_cast<uint8_t>(kPlaceAnswered >> 8), 2};
    game->GetConnection().Send(static_cast<int>(wrong.size()), wrong.data());
    Play(*game, {{"!who", {kUserCount}, [] { return true; }}});
    EXPECT_FALSE(f.server.HasSent(kBalloonNotice)) << "a place not offered is not taken";

    ask->SendMsg(nullptr, 6, UIStarPlaceAcceptWnd::kOkId);
    const std::string taken =
        tal::FormatMessageText(MsgStr(838), {std::string(GetGameState().GetCharName()), tal::GetLoginSession().mapName});
    ASSERT_TRUE(RunUntil(*game, [&] { return BalloonText(*game) == taken; })) << BalloonText(*game);
    EXPECT_EQ(windows.GetWindow(UIStarPlaceAcceptWnd::kWindowId), nullptr);

    Play(*game, {{"!gauge", {kBalloonNotice}, [&] { return BalloonText(*game).rfind("Target HP : ", 0) == 0; }}});
    EXPECT_GT(std::stoi(BalloonText(*game).substr(12)), 0);
    ExpectTableRowsSent("\"!gauge\", \"!feel N\"");
    game->Exit();
}

}  // namespace notice_words_session_test
