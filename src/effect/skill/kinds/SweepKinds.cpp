// Wind and wave sweeps.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessFlyingKickWind(const char*, int) {}
void CTalEffect::ProcessWindSealGusts(const char*, int) {}
void CTalEffect::ProcessWindBurstCross(const char*) {}
void CTalEffect::ProcessWindMagic(const char*) {}
void CTalEffect::ProcessEnergyRelease(int) {}
void CTalEffect::ProcessSonicWave(int) {}
void CTalEffect::ProcessPurpleSlash(int) {}
