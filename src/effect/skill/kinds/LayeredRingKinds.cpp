// Layered ring sets.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessHealCloud() {}
void CTalEffect::ProcessParticleRing(const char*, int) {}
void CTalEffect::ProcessWhiteRings(const char*) {}
void CTalEffect::ProcessCircleDisc(const char*, int) {}
void CTalEffect::ProcessRingBurst(const char*, int) {}
void CTalEffect::ProcessRingBurstToTarget(const char*, int) {}
void CTalEffect::ProcessRingWhiteSet(int) {}
void CTalEffect::ProcessRingWhiteSetSized(int) {}
