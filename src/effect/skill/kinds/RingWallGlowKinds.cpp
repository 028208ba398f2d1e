#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessDetecting(uint8_t) {}

void CTalEffect::ProcessGreatExplosion() {}

void CTalEffect::ProcessGreenWall() {}

void CTalEffect::ProcessVioletWall() {}

bool CTalEffect::ProcessGlassWall() { return true; }

void CTalEffect::ProcessRingSweep() {}

bool CTalEffect::ProcessBlastBreakBurst() { return true; }

void CTalEffect::ProcessCurse() {}

void CTalEffect::ProcessRingFountain() {}

void CTalEffect::ProcessRingSpin() {}

void CTalEffect::ProcessFireIvy() {}

void CTalEffect::ProcessTripleRing(uint8_t) {}
