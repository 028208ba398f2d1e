/*
 * Owns a Lua state and hands out coroutines on it; a thread lives on its parent's stack, so the
 * parent must outlive its use.
 */
#include "script/NLuaState.h"

#include <lua.hpp>

NLuaState::NLuaState() {
    m_state = luaL_newstate();
    m_valid = m_state != nullptr;
}

NLuaState::~NLuaState() { Close(); }

bool NLuaState::Open() {
    // Replacing a live state would leak it, so Close comes first.
    if (m_state) return false;
    m_state = luaL_newstate();
    return m_state != nullptr;
}

void NLuaState::Close() {
    if (m_state) lua_close(m_state);
    m_state = nullptr;
}

NLuaThread::NLuaThread(NLuaState& parent) { m_valid = Create(parent); }

NLuaThread::~NLuaThread() { m_thread = nullptr; }

bool NLuaThread::Create(NLuaState& parent) {
    // lua_newthread pushes the thread onto the parent's stack, hence the slot reserved first.
    m_thread = parent.m_state && lua_checkstack(parent.m_state, 1) ? lua_newthread(parent.m_state) : nullptr;
    return m_thread != nullptr;
}
