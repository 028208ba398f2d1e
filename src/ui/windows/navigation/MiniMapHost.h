#pragma once
// What the mini map asks of the game mode beyond the navigation host (map
// name, player cell): the world's cell grid and the quest marks the game
// mode keeps. The game mode installs it; without one the mini map shows an
// empty 512 x 512 grid.
class UIWindow;

namespace tal::minimap {

class MiniMapHost {
public:
    virtual ~MiniMapHost() = default;
    // The current world's attribute-grid size in cells; false without a world.
    virtual bool MapCells(int& width, int& height) = 0;
    // Message 470 to the mini map for each quest NPC mark (also while it is being set up).
    virtual void SendQuestMarks(UIWindow* miniMap) = 0;
};

void SetMiniMapHost(MiniMapHost* host);
MiniMapHost* GetMiniMapHost();

}  // namespace tal::minimap
