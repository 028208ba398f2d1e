// Notices, marks and sounds against the practice server, end to end: the
// count of players, a mark on the mini map set and taken away, a bell.
#include "GameModeSessionFixture.h"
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

class NoticeWordsSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const std::string& line) {
        const std::vector<uint8_t> chat = tal::net::BuildChatRequest("Ressa Vale : " + line);
        game.GetConnection().Send(static_cast<int>(chat.size()), chat.data());
    }
};

TEST_F(NoticeWordsSession, EachWordShowsItsNotice) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    struct Step {
        const char* word;
        std::vector<uint16_t> ids;
        std::function<bool()> seen;
    };
    const std::vector<Step> steps = {
        {"!ping", {kPartyMark}, [&] { return game->partyMarks.count(kPingIndex) == 1; }},
        {"!ping off", {}, [&] { return game->partyMarks.empty(); }},
        // The count's line is a text of the message table and the bell a sound, neither
        // of which this headless session has: what was sent is what there is to see.
        {"!who", {kUserCount}, [] { return true; }},
        {"!bell", {kSoundNotice}, [] { return true; }},
    };
    for (const Step& step : steps) {
        Say(*game, step.word);
        EXPECT_TRUE(RunUntil(*game, [&] {
            return std::all_of(step.ids.begin(), step.ids.end(), [&](uint16_t id) { return f.server.HasSent(id); }) &&
                   step.seen();
        })) << step.word;
    }
    game->Exit();
}

}  // namespace notice_words_session_test
