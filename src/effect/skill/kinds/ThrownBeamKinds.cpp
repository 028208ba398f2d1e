// Thrown objects, beams and aimed streaks.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessThrownItems(const char*, float, uint8_t) {}
void CTalEffect::ProcessStolenCoins(const char*) {}
void CTalEffect::ProcessWhiteStreaks(int) {}
void CTalEffect::ProcessShieldBoomerang(const char*) {}
void CTalEffect::ProcessBlueIvyThrow() {}
void CTalEffect::ProcessBlueIvy() {}
void CTalEffect::ProcessBoomerangVolley(const char*) {}
void CTalEffect::ProcessThunderCenter() {}
void CTalEffect::ProcessAlphaCenterBeam() {}
void CTalEffect::ProcessAlphaCenterBeamWide() {}
void CTalEffect::ProcessCloudBeam(int) {}
void CTalEffect::ProcessSharpShootingStreaks() {}
void CTalEffect::ProcessArrowVulcanStreaks() {}
void CTalEffect::ProcessCloudHits() {}
