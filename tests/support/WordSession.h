#pragma once
// A session of the practice server's chat words: the client on the meadow,
// the words said as a player says them, and the way through the gate to the
// second map, which speaks the older forms. Each family's test plays its
// words as steps: the ids the server must send, and what the player then sees.
#include "mode/game/GameModeSessionFixture.h"

#include "ChatLineProbe.h"
#include "SentIdRows.h"
#include "PracticeSentIds.h"
#include "PracticeServer.h"
#include "actor/CPlayer.h"
#include "mode/game/CGameMode.h"
#include "network/GamePackets.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tal::test {

class WordSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        ChatLines().clear();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        GameModeSession::TearDown();
    }

    // The chat window is a probe that keeps every line (ChatLines).
    static void ProbeChat() {
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatLineProbe; });
        UIWindowMgr::GetInstance().MakeWindow(1);
    }
    static std::vector<std::string>& ChatLines() { return ChatLineProbe::Lines(); }
    static bool Printed(const std::string& line) {
        return std::find(ChatLines().begin(), ChatLines().end(), line) != ChatLines().end();
    }

    // A chat line, as the chat window sends what the player typed.
    static void Say(CGameMode& game, const std::string& line) {
        const std::vector<uint8_t> chat = tal::net::BuildChatRequest("Ressa Vale : " + line);
        game.GetConnection().Send(static_cast<int>(chat.size()), chat.data());
    }

    bool SentAll(const std::vector<uint16_t>& ids) const {
        return std::all_of(ids.begin(), ids.end(), [&](uint16_t id) { return f.server.HasSent(id); });
    }

    struct Step {
        const char* word;
        std::vector<uint16_t> ids;   // what the server sends for it
        std::function<bool()> seen;  // what the player then sees
    };
    void Play(CGameMode& game, const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            Say(game, step.word);
            EXPECT_TRUE(RunUntil(game, [&] { return SentAll(step.ids) && step.seen(); })) << step.word;
        }
    }

    // Every row of the server's table that names this scenario must have been sent by now.
    void ExpectTableRowsSent(const char* how) const { tal::test::ExpectTableRowsSent(f.server, how); }
};

}  // namespace tal::test
