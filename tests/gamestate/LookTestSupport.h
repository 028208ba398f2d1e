#pragma once
// The look tests: a game state made after the fixture's data files, a main
// Lua state with the script functions a test defines, and code page 949
// words written in readable form.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"
#include "script/CLuaMgr.h"
#include "support/Cp949.h"

#include <lua.hpp>

#include <memory>
#include <string>

namespace tal::test {

class LookTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        state = std::make_unique<CGameState>();
    }
    void TearDown() override {
        state.reset();
        GameStateTest::TearDown();
    }

    // Defines script functions in the game state's main Lua state.
    void Script(const std::string& code) {
        if (!state->m_luaMgr) {
            state->m_luaMgr = std::make_unique<CLuaMgr>();
            state->m_luaMgr->Init();
        }
        ASSERT_EQ(luaL_dostring(state->m_luaMgr->GetState(), code.c_str()), 0);
    }

    std::unique_ptr<CGameState> state;
};

}  // namespace tal::test
