#pragma once
// Holders of the short-lived Lua states of the feature managers: a state
// that lives for one table load, and a coroutine on it.
struct lua_State;

class NLuaState {
public:
    // Creates a fresh state without libraries; m_valid says whether it worked.
    NLuaState();
    virtual ~NLuaState();
    NLuaState(const NLuaState&) = delete;
    NLuaState& operator=(const NLuaState&) = delete;

    // A fresh state for a holder that has none.
    bool Open();
    void Close();

    lua_State* m_state = nullptr;
    bool m_valid = false;
};

// The thread is a value of the parent state and ends with it; the holder only
// forgets it.
class NLuaThread {
public:
    explicit NLuaThread(NLuaState& parent);
    virtual ~NLuaThread();
    NLuaThread(const NLuaThread&) = delete;
    NLuaThread& operator=(const NLuaThread&) = delete;

    bool Create(NLuaState& parent);

    lua_State* m_thread = nullptr;
    bool m_valid = false;
};
