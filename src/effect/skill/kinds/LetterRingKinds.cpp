// Casting circles and letter rings.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessCastCircle(const char*) {}
void CTalEffect::ProcessBlueCastCircle() {}
void CTalEffect::ProcessBlackCastCircle(uint8_t) {}
void CTalEffect::ProcessWhiteYellowCircle() {}
void CTalEffect::ProcessAsura(uint8_t) {}
void CTalEffect::ProcessSoulLetters(int) {}
