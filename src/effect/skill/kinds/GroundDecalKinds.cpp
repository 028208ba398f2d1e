// Ground decals and markers.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessQuadVortex(int) {}
void CTalEffect::ProcessEpiTree(const char*, int) {}
void CTalEffect::ProcessRotationCounter(const char*, int, int) {}
void CTalEffect::ProcessWhiteLightPillar(const char*, int) {}
void CTalEffect::ProcessWhiteFlash(const char*, int) {}
