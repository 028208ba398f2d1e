// Magic circles, squares, fans and ground glows.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessGroundMagicCircle(const char*, int) {}
void CTalEffect::ProcessMagicCircleGlints(const char*, int8_t, int) {}
void CTalEffect::ProcessPikaDisc(const char*) {}
void CTalEffect::ProcessEndlessDisc(const char*, int) {}
void CTalEffect::ProcessPoisonGlow(int) {}
void CTalEffect::ProcessTintedGlow(int, uint8_t, uint8_t, uint8_t) {}
void CTalEffect::ProcessMagicGreenSquare(int) {}
void CTalEffect::ProcessMagicBlueSquare(int) {}
void CTalEffect::ProcessMagicBlueSquareFlat(int) {}
void CTalEffect::ProcessFireIvyFan(const char*, int, uint8_t) {}
void CTalEffect::ProcessIvyFan(const char*, int, int) {}
void CTalEffect::ProcessStormColumn(const char*, int) {}
void CTalEffect::ProcessLensFlares(const char*, int) {}
void CTalEffect::ProcessLensFlaresLate(const char*, int) {}
