#include "effect/skill/CTalEffect.h"

void CTalEffect::LaunchTexturePrim23(const char*, int8_t) {}

void CTalEffect::LaunchTexturePrim30(int, const char*, int8_t) {}

void CTalEffect::LaunchTexturePrim89(const char*, int, int8_t) {}

void CTalEffect::LaunchPrim64(const char*, int8_t) {}

void CTalEffect::LaunchNotePrim47(const char*, int8_t) {}

void CTalEffect::LaunchPrim82(const char*, int8_t) {}

void CTalEffect::LaunchTexturePrim53(const char*, int8_t) {}

void CTalEffect::LaunchRayPrim70(int8_t) {}

void CTalEffect::LaunchGlowPrim29(int8_t) {}
