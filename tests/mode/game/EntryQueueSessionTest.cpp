// The battleground queues against the practice server: the sample list read
// through the main Lua state, a join that the server accepts and places the
// player in line, and a cancel that ends the wait.
#include "GameModeSessionFixture.h"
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
#include <memory>
#include <vector>

namespace entry_queue_session_test {

using tal::test::GameModeSession;

// The manager's requests go out on the session's connection.
class SessionHost : public tal::GameStateHost {
public:
    explicit SessionHost(CTalConnection& connection) : connection_(connection) { tal::SetGameStateHost(this); }
    ~SessionHost() override { tal::SetGameStateHost(nullptr); }
    void SendPacket(const std::vector<uint8_t>& packet) override {
        connection_.Send(static_cast<int>(packet.size()), packet.data());
    }

private:
    CTalConnection& connection_;
};

TEST_F(GameModeSession, AJoinAndACancelReachTheServerAndItsRepliesUpdateTheQueues) {
    UIWindowMgr::ResetInstance();
    SessionHost host(f.connection);
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());

    tal::lua::SetMainStateFunction("AddEntryQueue", AddEntryQueue);
    CGameState& state = GetGameState();
    auto ownLua = std::make_unique<CLuaMgr>();
    ownLua->Init();
    ASSERT_EQ(luaL_dostring(ownLua->GetState(), tal::tools::kSampleEntryQueueList), 0);
    std::swap(state.m_luaMgr, ownLua);
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr& queues = *CEntryQueueMgr::GetInstance();
    ASSERT_EQ(CEntryQueueMgr::GetMap().size(), 2u);

    queues.current = queues.First();
    queues.SendJoinRequest(CEntryQueueMgr::kJoinAlone, queues.current->name);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    EXPECT_TRUE(RunUntil(*game, [&] { return queues.waiting == 1 && mgr.GetWindow(CEntryQueueMgr::kStandByWnd); }));
    EXPECT_STREQ(queues.lastQueueName, "cinder_vale01");

    queues.SendCancelWaiting();
    EXPECT_TRUE(RunUntil(*game, [&] { return queues.waiting == 0; }));
    EXPECT_EQ(queues.current, nullptr);
    EXPECT_EQ(mgr.GetWindow(CEntryQueueMgr::kStandByWnd), nullptr);
    EXPECT_EQ(f.server.PlayersOnMap(), 1u);

    CEntryQueueMgr::DestroyInstance();
    std::swap(state.m_luaMgr, ownLua);
    tal::lua::SetMainStateFunction("AddEntryQueue", nullptr);
    game.reset();
    UIWindowMgr::ResetInstance();
}

}  // namespace entry_queue_session_test
