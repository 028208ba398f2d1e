// Electric rings.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessElecArcs(uint8_t, int) {}
void CTalEffect::ProcessElecRingsEarly(uint8_t, int) {}
void CTalEffect::ProcessElecRingsMiddle(uint8_t, int) {}
void CTalEffect::ProcessElecRingsLate(uint8_t, int) {}
