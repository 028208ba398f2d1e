// Monster-sprite and sprite-primitive effects.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessMonsterSprites(uint8_t) {}
void CTalEffect::ProcessMavka(uint8_t) {}
void CTalEffect::ProcessMEfSprites(uint8_t) {}
void CTalEffect::ProcessDigitalSpace(int) {}
