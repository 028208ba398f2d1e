#pragma once
// What the window manager reads of the running game mode, which lies above
// it: the game mode owns these values and installs them while it exists;
// without a game mode there are none. Main thread only.
#include <array>
#include <cstdint>

class UIWindow;

namespace tal {

struct GameModeWindowFlags {
    // Set from the map on entry: the mini-map zoom window (14) opens at the start of play.
    int32_t minimapZoomAtStart = 0;
    // The minimap key acts only while the game mode shows a minimap.
    int32_t minimapShown = 1;
    // Windows the interface-hiding cycle leaves alone: the first two when it
    // hides the interface, all three while it is hidden. Null: none.
    std::array<UIWindow*, 3> persistentWindows{};

    // True when the window is one of the first `count` persistent windows.
    bool IsPersistent(const UIWindow* window, int count) const;
};

// Null restores "no game mode".
void SetGameModeWindowFlags(GameModeWindowFlags* flags);
GameModeWindowFlags* GetGameModeWindowFlags();

}  // namespace tal
