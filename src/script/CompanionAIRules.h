#pragma once
// The tests the companion AI's C functions share: which actors the AI may
// see and count as enemies, and where it stands to use a skill.
#include "script/CompanionAIHost.h"

#include <cstdint>

namespace tal::ai {

// Bits 6, 1 and 2 of the state word hide an actor from the AI.
bool IsHidden(const AIActor& actor);

// The homunculus side's visibility test for an actor id.
bool IsVisibleToAI(CompanionAIHost& host, uint32_t id);

// IsMonster: 1 when the actor counts as an enemy, else 0.
int IsMonster(CompanionAIHost& host, uint32_t id);

// The linked actor's location radius when it is larger than the range.
int AdjustAIAttackRange(CompanionAIHost& host, uint32_t companionId, int range);

// Moves the target's cell toward the companion by the attack range, keeping
// the cell given when the moved one cannot be reached.
void AdjustAIPosition(CompanionAIHost& host, uint32_t companionId, const AIActor* target, int& x, int& y,
                      int skillId, int skillLevel);

// The player's homunculus (kind 0) or mercenary (kind 1) with this id, or -1.
int OwnCompanionKind(CompanionAIHost& host, uint32_t id);

}  // namespace tal::ai
