#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessSpiritStrike(bool) {}

void CTalEffect::ProcessWaterBallSprite() {}

void CTalEffect::ProcessFireBallSpear() {}

void CTalEffect::ProcessShockwaveTrap(int) {}

void CTalEffect::ProcessThunderPang(bool) {}
