/*
 * Keeps one unowned pointer to the running game mode's flags, null while there is none.
 */
#include "ui/framework/GameModeWindowFlags.h"

#include <cstddef>

namespace tal {
namespace {

GameModeWindowFlags* g_flags = nullptr;

}  // namespace

bool GameModeWindowFlags::IsPersistent(const UIWindow* window, int count) const {
    // Unused entries are null too, so a null window would otherwise match one.
    if (!window) return false;
    for (int i = 0; i < count && i < static_cast<int>(persistentWindows.size()); ++i)
        if (persistentWindows[static_cast<std::size_t>(i)] == window) return true;
    return false;
}

void SetGameModeWindowFlags(GameModeWindowFlags* flags) { g_flags = flags; }

GameModeWindowFlags* GetGameModeWindowFlags() { return g_flags; }

}  // namespace tal
