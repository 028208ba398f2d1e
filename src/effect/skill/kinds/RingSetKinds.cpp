// Ring sets, fans, towers and crosses.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessEmpShockRing(const char*) {}
void CTalEffect::ProcessEmpShockPulse(const char*, uint8_t) {}
void CTalEffect::ProcessCloudRings(const char*) {}
void CTalEffect::ProcessTiltedRingFan(const char*) {}
void CTalEffect::ProcessHalfRing(const char*) {}
void CTalEffect::ProcessNestedRings(const char*) {}
void CTalEffect::ProcessFireWall(const char*, uint8_t) {}
void CTalEffect::ProcessWideningRings(const char*, uint8_t, int, int) {}
void CTalEffect::ProcessSingleRing(const char*, uint8_t, int, int) {}
void CTalEffect::ProcessFourRingTower(const char*) {}
void CTalEffect::ProcessOpenRingPair(const char*, uint8_t, int) {}
void CTalEffect::ProcessOpenRingStack(const char*) {}
void CTalEffect::ProcessCrossPillar(int) {}
void CTalEffect::ProcessGrandCross(int, int) {}
void CTalEffect::ProcessMagicTarget() {}
