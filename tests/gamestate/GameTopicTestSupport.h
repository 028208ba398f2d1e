#pragma once
// Fixture of the game-state topic tests: a game state made after the data
// tree exists, the topic host, and the game state's Lua state made on first
// use for the script functions a test defines.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "support/FakeGameTopicHost.h"

#include <lua.hpp>

#include <memory>
#include <string>

namespace tal::test {

class GameTopicTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        state_ = std::make_unique<CGameState>();
        events.clear();
    }
    void TearDown() override {
        state_.reset();
        GameStateTest::TearDown();
    }

    CGameState& State() { return *state_; }
    // A new game state in place of the old one (gone first).
    void RemakeState() {
        state_.reset();
        state_ = std::make_unique<CGameState>();
    }

    // Runs the source in the game state's Lua state (also the main one).
    void RunLua(const std::string& source) {
        CGameState& s = State();
        if (!s.m_luaMgr) {
            s.m_luaMgr = std::make_unique<CLuaMgr>();
            s.m_luaMgr->Init();
            SetMainLuaMgr(s.m_luaMgr.get());
        }
        ASSERT_EQ(luaL_dostring(s.m_luaMgr->GetState(), source.c_str()), 0) << source;
    }

    FakeGameTopicHost topic{events};

private:
    std::unique_ptr<CGameState> state_;
};

}  // namespace tal::test
