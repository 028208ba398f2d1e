#pragma once
// The mode manager: runs one mode at a time until the program quits; a
// switch ends the running mode's loop, and the next one starts with the next
// map name. Main thread only, except the quit flag, which a signal may set.
#include <atomic>
#include <functional>
#include <string>

class CGameMode;
class CMode;

class CModeMgr {
public:
    // Makes the mode of a type (0 login, 1 game); null when it cannot be made.
    using ModeFactory = std::function<CMode*(int type)>;

    // The loop: until the program quits, make the next mode, Init it with
    // the next map name, Run it, Exit it and delete it.
    void Run(int type, const char* name);
    void Switch(int type, const char* name);
    void Quit();

    CMode* GetCurMode() const { return m_curMode.value.load(); }
    int GetCurrentType() const { return m_curModeType; }
    const std::string& GetCurrentMapName() const { return m_curModeName; }
    bool IsRunning() const { return m_loopCond != 0; }
    // The stand-in modes serve until the login and game modes install theirs.
    void SetModeFactory(ModeFactory factory) { m_factory = std::move(factory); }
    // Tests that run a mode's frames themselves make it the current one (null: none).
    void SetCurMode(CMode* mode, int type) {
        m_curMode.value = mode;
        m_curModeType = type;
    }

private:
    int m_loopCond = 1;
    // Read from loading threads too: whether a mode runs decides how their
    // error notices are shown. A copy of the manager takes the value.
    struct CurMode {
        std::atomic<CMode*> value{nullptr};
        CurMode() = default;
        CurMode(const CurMode& other) : value(other.value.load()) {}
        CurMode& operator=(const CurMode& other) {
            value = other.value.load();
            return *this;
        }
    } m_curMode;
    std::string m_curModeName;
    std::string m_nextModeName;
    int m_curModeType = 0;
    int m_nextModeType = 0;
    ModeFactory m_factory;
};

CModeMgr& GetModeMgr();

// The quit flag: set by closing the window and by SIGTERM/SIGINT; every frame
// loop and the mode loop stop when it is set.
void SetQuitFlag();
bool IsQuitRequested();
void ClearQuitFlag();

// The current mode while it is the in-map game mode (mode type 1), else null.
CGameMode* GetGameMode();
// The game mode records itself when it becomes current and null when it ends.
void SetGameMode(CGameMode* mode);
