// Shockwaves, sprays and bursts.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessShockwaveRing(const char*, int, int) {}
void CTalEffect::ProcessShockwaveWide(const char*, int, int) {}
void CTalEffect::ProcessShockwaveFlat(const char*, int, int) {}
void CTalEffect::ProcessAlphaCenterWave(const char*, int, int) {}
void CTalEffect::ProcessShockwaveDouble(const char*, int, int) {}
void CTalEffect::ProcessAlphaCenterSphere(const char*, int, int) {}
void CTalEffect::ProcessStoneBurst(const char*, int) {}
void CTalEffect::ProcessElecRing(int, int) {}
void CTalEffect::ProcessFreezingStick(const char*, int) {}
void CTalEffect::ProcessFreezeBurst(const char*, int) {}
