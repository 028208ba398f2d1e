// Staged and timed ring effects.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessVioletRingStages(int) {}
void CTalEffect::ProcessVioletRingCloud(int) {}
void CTalEffect::ProcessCloudSwirl(int) {}
void CTalEffect::ProcessReadyPortal() {}
void CTalEffect::ProcessWhiteRingPulse() {}
void CTalEffect::ProcessEndlessRingArcs(const char*, int) {}
void CTalEffect::ProcessWideRingArcs(const char*) {}
void CTalEffect::ProcessTargetRingArcs(const char*) {}
void CTalEffect::ProcessBlueTargetRingArcs() {}
void CTalEffect::ProcessOffsetRing(const char*, float, float) {}
void CTalEffect::ProcessTeleportRingWalls(const char*, int) {}
void CTalEffect::ProcessBlastBreak(const char*) {}
void CTalEffect::ProcessWingQuads(const char*) {}
void CTalEffect::ProcessFacingHalfRing(const char*, uint8_t) {}
void CTalEffect::ProcessHealEffect(const char*, int) {}
