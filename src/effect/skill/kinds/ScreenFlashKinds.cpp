#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessBash() {}

void CTalEffect::ProcessFrostBurst() {}

void CTalEffect::ProcessDecAgility() {}

void CTalEffect::ProcessEndure() {}

void CTalEffect::ProcessFireRing() {}

void CTalEffect::ProcessFlasher() {}

void CTalEffect::ProcessAdrenalineRush() {}
