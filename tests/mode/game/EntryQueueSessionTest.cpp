// The battleground queues against the practice server: the sample list read
// through the main Lua state, a join that the server accepts and places the
// player in line, and a cancel that ends the wait.
#include "GameModeSessionFixture.h"
#include "SessionPacketHost.h"
#include "PracticeEntryQueue.h"
#include "SampleEntryQueueAssets.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/CLuaMgr.h"
#include "script/LuaCFunctions.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace entry_queue_session_test {

using tal::test::GameModeSession;
using tal::test::SessionPacketHost;

// Takes one queue from the Lua list to the end of its wait without the queue window: the Lua state
// is set up first, then the queue manager, and each request is followed by running frames until
// the server's reply has changed the manager's state.
TEST_F(GameModeSession, AJoinAndACancelReachTheServerAndItsRepliesUpdateTheQueues) {
    UIWindowMgr::ResetInstance();
    SessionPacketHost host(f.connection);
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());

    // Set before the new Lua state is initialised and before the queue manager is created from its
    // list; cleared again at the end so that later tests don't inherit it.
    tal::lua::SetMainStateFunction("AddEntryQueue", AddEntryQueue);
    CGameState& state = GetGameState();
    auto ownLua = std::make_unique<CLuaMgr>();
    ownLua->Init();
    ASSERT_EQ(luaL_dostring(ownLua->GetState(), tal::tools::kSampleEntryQueueList), 0);
    // After the swap ownLua holds the manager that was there before, so it must live until the
    // second swap puts it back.
    std::swap(state.m_luaMgr, ownLua);
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr& queues = *CEntryQueueMgr::GetInstance();
    ASSERT_EQ(CEntryQueueMgr::GetMap().size(), 2u);

    // A join names its queue through current, which is set by hand here because no window has
    // chosen one.
    queues.current = queues.First();
    queues.SendJoinRequest(CEntryQueueMgr::kJoinAlone, queues.current->name);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Waits for the count and the window together, since the join is complete only when both have
    // followed from the server's replies.
    EXPECT_TRUE(RunUntil(*game, [&] { return queues.waiting == 1 && mgr.GetWindow(CEntryQueueMgr::kStandByWnd); }));
    EXPECT_STREQ(queues.lastQueueName, "Cinder Vale");

    queues.SendCancelWaiting();
    EXPECT_TRUE(RunUntil(*game, [&] { return queues.waiting == 0; }));
    EXPECT_EQ(queues.current, nullptr);
    EXPECT_EQ(mgr.GetWindow(CEntryQueueMgr::kStandByWnd), nullptr);
    EXPECT_EQ(f.server.PlayersOnMap(), 1u);

    // The queue manager goes while the Lua state it was created with is still in place; only then
    // is the earlier one restored.
    CEntryQueueMgr::DestroyInstance();
    std::swap(state.m_luaMgr, ownLua);
    tal::lua::SetMainStateFunction("AddEntryQueue", nullptr);
    game.reset();
    UIWindowMgr::ResetInstance();
}

// The practice queues' answers: unknown names, a second join, a cancel of
// another queue and damaged requests.
TEST(PracticeEntryQueue, AnswersJoinsCancelsAndWhereaboutsOfItsQueues) {
    using Bytes = std::vector<uint8_t>;
    // Builds the id low byte first, then the head bytes, then the name zero-filled to 24 bytes. Id
    // 0x08D7 with head {1, 0} gives D7 08 01 00 and the name field, 28 bytes whatever the name's
    // length.
    auto request = [](uint16_t id, std::initializer_list<uint8_t> head, const std::string& name) {
        Bytes b{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
        for (uint8_t byte : head) b.push_back(byte);
        b.insert(b.end(), name.begin(), name.end());
        b.resize(b.size() + 24 - name.size());
        return b;
    };
    // The id and result of each answer, in order.
    auto heads = [](const std::vector<Bytes>& answers) {
        std::vector<std::pair<int, int>> out;
        // The third byte is a result code in some answers and the first letter of the queue's name
        // in others, hence the 'M' in the table. An answer of two bytes has no third, and gives
        // -1.
        for (const Bytes& a : answers) out.emplace_back(a[0] | a[1] << 8, a.size() > 2 ? a[2] : -1);
        return out;
    };
    using tal::practice::AnswerEntryQueue;
    // One session serves all the steps, so each starts from what the previous ones left and their
    // order matters.
    tal::practice::EntryQueueSession session;
    const Bytes join = request(0x08D7, {1, 0}, "Mirewood Ring");
    // An answer carries a second 24-byte field after the name, left zero here: 2 + 1 + 24 + 24 =
    // 51 bytes.
    auto answer = [&](uint8_t yes, const std::string& name) {
        Bytes b = request(0x08E0, {yes}, name);
        b.resize(b.size() + 24);
        return b;
    };
    const std::map<int, size_t> sizes{{0x08D8, 27}, {0x08D9, 30}, {0x08DB, 27}, {0x08DF, 50}, {0x090E, 2},
                                      {0x08DE, 27}, {0x08E1, 51}, {0x08DC, 26}};
    // Offers are made once per wait: the first look gives 0x08D9 and 0x08DF, the next only 0x08D9,
    // and a cancel followed by a new join brings the offer back.
    const struct {
        const char* what;
        Bytes packet;
        // An empty list means that the request gets no answer at all, as the short ones do.
        std::vector<std::pair<int, int>> answers;
        const char* waitingIn;
    } steps[] = {
        {"unknown queue", request(0x08D7, {1, 0}, "nowhere"), {{0x08D8, 3}}, ""},
        {"where, not waiting", request(0x090A, {}, "Mirewood Ring"), {{0x08DE, 11}}, ""},
        {"join", join, {{0x08D8, 1}, {0x08D9, 'M'}}, "Mirewood Ring"},
        {"join again", join, {{0x08D8, 7}}, "Mirewood Ring"},
        {"where, then the offer", request(0x090A, {}, "Mirewood Ring"), {{0x08D9, 'M'}, {0x08DF, 'M'}}, "Mirewood Ring"},
        {"where, offered already", request(0x090A, {}, "Mirewood Ring"), {{0x08D9, 'M'}}, "Mirewood Ring"},
        {"cancel another", request(0x08DA, {}, "Cinder Vale"), {{0x08DB, 11}}, "Mirewood Ring"},
        {"short cancel", Bytes{0xDA, 0x08, 'M'}, {}, "Mirewood Ring"},
        {"cancel", request(0x08DA, {}, "Mirewood Ring"), {{0x08DB, 1}}, ""},
        {"answer, nothing offered", answer(1, "Mirewood Ring"), {{0x08DE, 3}}, ""},
        {"join after the cancel", join, {{0x08D8, 1}, {0x08D9, 'M'}}, "Mirewood Ring"},
        {"where, a new offer", request(0x090A, {}, "Mirewood Ring"), {{0x08D9, 'M'}, {0x08DF, 'M'}}, "Mirewood Ring"},
        {"answer for another queue", answer(1, "Cinder Vale"), {{0x08DE, 3}}, "Mirewood Ring"},
        {"answer neither yes nor no", answer(3, "Mirewood Ring"), {}, "Mirewood Ring"},
        {"short answer", Bytes{0xE0, 0x08, 1, 'M'}, {}, "Mirewood Ring"},
        {"accept", answer(1, "Mirewood Ring"), {{0x08E1, 1}, {0x090E, -1}}, ""},
        {"join once more", join, {{0x08D8, 1}, {0x08D9, 'M'}}, "Mirewood Ring"},
        {"where, the last offer", request(0x090A, {}, "Mirewood Ring"), {{0x08D9, 'M'}, {0x08DF, 'M'}}, "Mirewood Ring"},
        {"decline", answer(2, "Mirewood Ring"), {{0x08DC, 'M'}, {0x090E, -1}}, ""},
        {"answer after the decline", answer(2, "Mirewood Ring"), {{0x08DE, 3}}, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::vector<Bytes> answers = AnswerEntryQueue(session, step.packet.data(), static_cast<int>(step.packet.size()));
        EXPECT_EQ(heads(answers), step.answers);
        // The heads cover three bytes at most, so the full length is checked apart; at() throws
        // for an id missing from the table.
        for (const Bytes& a : answers) EXPECT_EQ(a.size(), sizes.at(a[0] | a[1] << 8));
        // Checked after refused requests too, since these must leave the wait as it was.
        EXPECT_EQ(session.waitingIn, step.waitingIn);
    }
}

}  // namespace entry_queue_session_test
