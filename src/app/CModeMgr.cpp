#include "app/CModeMgr.h"

#include <atomic>

namespace {

// Read by the crash report from whichever thread crashed.
std::atomic<CGameMode*> g_gameMode{nullptr};

}  // namespace

CGameMode* GetGameMode() { return g_gameMode.load(); }

void SetGameMode(CGameMode* mode) { g_gameMode.store(mode); }
