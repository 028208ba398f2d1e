#pragma once
// The game mode's side of the mini map (window 273): the world's cell grid
// for its scale, and the player's cell sent as message 466 whenever it
// changes while the window is open.
#include "ui/windows/navigation/MiniMapHost.h"

class CGameMode;

namespace tal {

class GameModeMiniMapHost : public minimap::MiniMapHost {
public:
    bool MapCells(int& width, int& height) override;
    // No quest marks are kept by the game mode yet: nothing is sent.
    void SendQuestMarks(UIWindow* miniMap) override;
};

// Called once per frame: message 466 to the open mini map when the player's
// cell changed or the window was opened since the last frame.
void UpdateMiniMapMarks(CGameMode& mode);

}  // namespace tal
