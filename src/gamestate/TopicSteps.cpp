// Steps of the game state's start-up and resets whose topics are not built
// yet. Each does the least: nothing is read, so each answers "not loaded".
#include "gamestate/CGameState.h"

void CGameState::ResetFixedHotKeys() {}
