// The per-tick state step both kinds of player character share. The 3D-model
// player has no poses 45 and 51: in those states it takes the actor's own step.
#pragma once

#include <cstdint>

class CGameActor;

namespace tal {

enum class PcKind { kSprite, kModel };

bool StepPcState(CGameActor& pc, uint32_t now, PcKind kind);

}  // namespace tal
