#include "app/CModeMgr.h"

#include "app/CEmptyMode.h"
#include "app/CMode.h"
#include "foundation/Log.h"

#include <atomic>
#include <csignal>

namespace {

// Read by the crash report from whichever thread crashed.
std::atomic<CGameMode*> g_gameMode{nullptr};
// Written from a signal handler: a plain sig_atomic_t-sized int.
volatile std::sig_atomic_t g_quit = 0;

constexpr size_t kMapNameLimit = 39;  // char[40]

}  // namespace

void CModeMgr::Run(int type, const char* name) {
    m_curModeType = m_nextModeType = type;
    m_curModeName = m_nextModeName = std::string(name ? name : "").substr(0, kMapNameLimit);
    while (m_loopCond && !IsQuitRequested()) {
        m_curModeType = m_nextModeType;
        m_curModeName = m_nextModeName;
        CMode* mode = m_factory ? m_factory(m_curModeType) : nullptr;
        if (!mode) mode = new CEmptyMode(m_curModeType);
        m_curMode.value = mode;
        mode->Init(m_curModeName.c_str());
        mode->Run();
        mode->Exit();
        delete mode;
        m_curMode.value = nullptr;
        if (m_curModeType == 1) SetGameMode(nullptr);
    }
}

void CModeMgr::Switch(int type, const char* name) {
    if (CMode* mode = m_curMode.value.load()) mode->m_isRunning = 0;
    m_nextModeName = std::string(name ? name : "").substr(0, kMapNameLimit);
    m_nextModeType = type;
}

void CModeMgr::Quit() {
    if (CMode* mode = m_curMode.value.load()) mode->m_isRunning = 0;
    // The service page of service type 11 is a deployment value; none is configured.
    m_loopCond = 0;
}

CModeMgr& GetModeMgr() {
    static CModeMgr manager;
    return manager;
}

void SetQuitFlag() { g_quit = 1; }
bool IsQuitRequested() { return g_quit != 0; }
void ClearQuitFlag() { g_quit = 0; }

CGameMode* GetGameMode() { return g_gameMode.load(); }

void SetGameMode(CGameMode* mode) { g_gameMode.store(mode); }
