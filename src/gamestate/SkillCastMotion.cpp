// The look of a skill cast on its caster.
#include "gamestate/CGameState.h"

void CGameState::GetSkillCastMotion(int, int& effectKind, int& actorState, int, int) const {
    effectKind = 16;
    actorState = 8;
}
