#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessIncAgiDex() {}

void CTalEffect::ProcessIncAgility() {}

bool CTalEffect::ProcessConcentrationGlow() { return true; }

bool CTalEffect::ProcessAcCenter2Glow() { return true; }

bool CTalEffect::ProcessSignum() { return true; }

void CTalEffect::ProcessAlphaCenterSparks() {}

void CTalEffect::ProcessBashRingLiner() {}

void CTalEffect::ProcessOverThrust() {}

void CTalEffect::ProcessStoneCurse() {}

void CTalEffect::ProcessSand() {}

void CTalEffect::ProcessPondWater() {}
