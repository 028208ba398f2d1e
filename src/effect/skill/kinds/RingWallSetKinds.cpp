// Ring-wall sets.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessRingWallSet(const char*, int8_t) {}
void CTalEffect::ProcessYellowRingWall(const char*, int8_t) {}
void CTalEffect::ProcessTallRingSet(const char*, int8_t) {}
void CTalEffect::ProcessRisingRingSet(const char*, int8_t) {}
