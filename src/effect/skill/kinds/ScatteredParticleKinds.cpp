// Scattered particles.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessWhiteLight(int) {}
void CTalEffect::ProcessPokBurst(const char*, int) {}
void CTalEffect::ProcessSnowBurst(const char*, int) {}
void CTalEffect::ProcessCloudHit() {}
void CTalEffect::ProcessCloudHitLarge() {}
void CTalEffect::ProcessThunderOrbs(int) {}
void CTalEffect::ProcessRedOrbs(int) {}
