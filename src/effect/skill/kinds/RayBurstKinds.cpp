// Ray bursts and crackles.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessWhiteRayBurst(int) {}
void CTalEffect::ProcessLateWhiteRays(int) {}
void CTalEffect::ProcessAimedWhiteRays(int) {}
void CTalEffect::ProcessSparkCrackle(const char*) {}
