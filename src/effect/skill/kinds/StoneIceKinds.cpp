#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessEarthSpikeGrid() {}

void CTalEffect::ProcessEarthSpike(uint8_t) {}

void CTalEffect::ProcessIceWall() {}

void CTalEffect::ProcessFrostDiver2() {}

void CTalEffect::ProcessIceLine(uint8_t) {}

void CTalEffect::ProcessFrostDiver() {}

void CTalEffect::ProcessStoneTriad() {}
