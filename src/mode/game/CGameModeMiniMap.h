#pragma once
// The game mode's side of the mini map (window 273): the world's cell grid
// for its scale, the player's cell (message 466) and the party members'
// marks (messages 469 and 468), each sent when it changes while the window
// is open, and all of them at once to a window opened anew.
#include "ui/windows/navigation/MiniMapHost.h"

class CGameMode;

namespace tal {

class GameModeMiniMapHost : public minimap::MiniMapHost {
public:
    bool MapCells(int& width, int& height) override;
    // The game mode keeps no quest NPC marks: nothing is sent.
    void SendQuestMarks(UIWindow* miniMap) override;
};

// Called once per frame. The party marks are those of the game mode's
// party-mark map, in mark-index order.
void UpdateMiniMapMarks(CGameMode& mode);

}  // namespace tal
