#pragma once
// The script host of one companion (homunculus or mercenary): a private Lua
// state running the companion's AI script, whose global `AI` is called with
// the companion's id at most once every 140 ms. Scripts are player files:
// they run without the system parts of the libraries and as source only.
// Main thread only.
#include <cstdint>
#include <string>

struct lua_State;

class CMercenaryAI {
public:
    static constexpr uint32_t kCallInterval = 140;

    explicit CMercenaryAI(int kind);
    virtual ~CMercenaryAI();
    CMercenaryAI(const CMercenaryAI&) = delete;
    CMercenaryAI& operator=(const CMercenaryAI&) = delete;

    void Close();
    // 0 loaded; 1 no path given; 2 no state could be made; 3 the script
    // failed to load or to run (the state stays, without the script).
    int LoadScript(const std::string& path);
    // One tick; 1 when the script failed (the state is then closed), else 0.
    int ProcessAI(uint32_t companionId);
    void RegisterAIFunctions();
    void SetMyEnumy(int number);

    bool HasState() const { return m_state != nullptr; }
    int GetKind() const { return m_kind; }

private:
    // One box per run of failures: a broken script fails on every call, and
    // a box per tick would leave the player no way back into the game.
    void ReportError();

    lua_State* m_state = nullptr;
    uint32_t m_pauseStart = 0;
    uint32_t m_pauseLength = 0;
    int m_kind = 0;
    uint32_t m_lastCall = 0;
    bool m_scriptLoaded = false;
    bool m_errorShown = false;
};
