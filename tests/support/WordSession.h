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
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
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

    // The bag's stack of the item (index 0: none).
    static ItemInfo HeldItem(uint32_t itemId) {
        ItemInfo item;
        GetGameState().GetInventoryItemByItemId(item, static_cast<int32_t>(itemId), false);
        return item;
    }
    // A request as the client's windows would send it.
    static void FromClient(CGameMode& game, const std::vector<uint8_t>& bytes) {
        game.GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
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

    // The server answers in order: once the ward said now shows (and is
    // lifted again), the client has handled everything sent before it.
    void Fence(CGameMode& game) {
        constexpr int32_t kWardStatusId = 184;
        Play(game, {{"!ward", {}, [] { return HasActiveStatus(kWardStatusId); }},
                    {"!ward off", {}, [] { return !HasActiveStatus(kWardStatusId); }}});
    }

    // Every row of the server's table that names this scenario must have been sent by now.
    void ExpectTableRowsSent(const char* how) const { tal::test::ExpectTableRowsSent(f.server, how); }
};

}  // namespace tal::test
