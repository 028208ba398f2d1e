// Steps of the game state whose topics are not built yet. Each does the
// least its callers need.
#include "gamestate/CGameState.h"

// Least stand-in until the skill tree's inheritance rules exist: the tabs stay as they are.
void CGameState::UpdateInheritJob() {}
