#pragma once
// The client's one long-lived Lua state: the data files run in it and leave
// their tables and functions as globals, which the rest of the program reads
// and calls by name (CallLuaFunction, LuaCall.h). Main thread only.
#include <cstdint>
#include <set>
#include <string>

struct lua_State;

class CLuaMgr {
public:
    CLuaMgr() = default;
    ~CLuaMgr();
    CLuaMgr(const CLuaMgr&) = delete;
    CLuaMgr& operator=(const CLuaMgr&) = delete;

    // A fresh state with the standard libraries and the client's C functions.
    void Init();
    void Close();

    // Runs "LuaFiles514\<name>" (or <name> alone with noPrefix), ".lub"
    // before ".lua". Data files (inDataFolder) are looked for in the archives
    // before the disk; the files the client writes itself (noPrefix) only on
    // the disk, and as source text only. False when neither exists (quietly)
    // or when it fails (a box captioned with the name).
    bool LoadFile(const std::string& name, bool inDataFolder, bool noPrefix);
    // The same, but a failure's Lua error text goes to *error instead of a
    // box (callers that report it their own way); it stays empty when no
    // file was found.
    bool LoadFile(const std::string& name, bool inDataFolder, bool noPrefix, std::string* error);

    // -1 when the global is not a number (the value then stays on the stack).
    int GetGlobalNumber(const std::string& name);
    std::string GetGlobalString(const std::string& name);
    // Leaves the global on the stack.
    bool IsTable(const std::string& name);
    // Whether the scripts define the global function; the stack is left as it was.
    bool IsFunction(const std::string& name);
    // keyKind 0: integer key, 1: text key, 2: no key. The table stays on the
    // stack.
    int GetTableNumber(const std::string& table, int keyKind, int intKey, const char* textKey = nullptr);
    std::string GetTableString(const std::string& table, int keyKind, int intKey, const char* textKey = nullptr);
    // Pushes the value under the key of the table just below the top.
    bool PushSubTable(int keyKind, int intKey, const char* textKey = nullptr);
    // A thread on the state, kept alive by a registry reference.
    lua_State* NewThread(int& ref);
    void ClearStack();

    // A modal box without owner; the text is cut to 499 bytes.
    static void ErrorBox(const std::string& caption, const std::string& text);
    // The same, shown once per caption for the life of the state (later ones
    // are dropped): a missing function that is called in a loop must not
    // raise a box per call.
    void ErrorBoxOnce(const std::string& caption, const std::string& text);

    // Anything may be run on the raw state handed out: what the scripts
    // answer may change, so a new generation starts.
    lua_State* GetState() const {
        generation_ = NextGeneration();
        return state_;
    }
    // The state for calling a function by name (LuaCall.h).
    lua_State* CallState() const { return state_; }
    // Unique across managers, and new after every load, Init, Close or
    // hand-out of the raw state: an answer of the scripts kept under one
    // generation holds while it lasts.
    uint64_t Generation() const { return generation_; }

private:
    static uint64_t NextGeneration();

    lua_State* state_ = nullptr;
    std::set<std::string> reported_;
    mutable uint64_t generation_ = NextGeneration();
};
