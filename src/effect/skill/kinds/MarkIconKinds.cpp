// Marks, glints and icon items.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessFullbRing(int) {}
void CTalEffect::ProcessSkillIcon(const char*, int, int) {}
void CTalEffect::ProcessFreezeMark(const char*) {}
void CTalEffect::ProcessRandomGlint(const char*) {}
void CTalEffect::ProcessTiltedMark(const char*, int) {}
void CTalEffect::ProcessTwirl(const char*, uint8_t) {}
void CTalEffect::ProcessSafetyLine(const char*, uint8_t) {}
void CTalEffect::ProcessOffsetRings(const char*, int) {}
void CTalEffect::ProcessThunderstormParticle() {}
void CTalEffect::ProcessLateGlow(const char*) {}
void CTalEffect::ProcessShockwaveCross(int) {}
void CTalEffect::ProcessUpperColumns(const char*, uint8_t) {}
void CTalEffect::ProcessWedding(const char*, int) {}
void CTalEffect::ProcessFootprint(const char*, int) {}
void CTalEffect::ProcessExplosionBall(const char*, int, int) {}
