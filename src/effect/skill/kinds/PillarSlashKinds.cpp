// Pillars, slashes, element circles and sprays.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessStyledPillars(const char*, int) {}
void CTalEffect::ProcessSlashFan(int) {}
void CTalEffect::ProcessLineBurst(int) {}
void CTalEffect::ProcessElementCircle(int) {}
void CTalEffect::ProcessSuperSparks(int, uint8_t) {}
void CTalEffect::ProcessSuperSparksWide(int, uint8_t) {}
void CTalEffect::ProcessCloudColumns(const char*, int) {}
void CTalEffect::ProcessSoulChange(int) {}
void CTalEffect::ProcessStoneIceBurst() {}
