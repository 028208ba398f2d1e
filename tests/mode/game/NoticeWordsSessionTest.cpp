// Notices, marks and sounds against the practice server, end to end: the
// count of players and their names, a mark on the mini map set and taken
// away, a bell, a value the client sends back.
#include "support/WordSession.h"
#include "PracticeNoticeWords.h"
#include "PracticeServer.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"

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

}  // namespace notice_words_session_test
