// The effects the game mode launches for the skills and actors on its map.
#include "actor/ActorSkillEffectStage.h"
#include "mode/game/CGameMode.h"

void CGameMode::LaunchActorEffect(int effectId, CGameActor* source, CGameActor* target, int variant) {
    ActorSkillEffectStage::LaunchAimedEffect(effectId, source, target, variant);
}
