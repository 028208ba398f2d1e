#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessHit() {}

void CTalEffect::ProcessHitDark() {}

void CTalEffect::ProcessHit2(uint8_t) {}

void CTalEffect::ProcessHit3() {}

void CTalEffect::ProcessHit4() {}

void CTalEffect::ProcessHit5() {}

void CTalEffect::ProcessHit6() {}
