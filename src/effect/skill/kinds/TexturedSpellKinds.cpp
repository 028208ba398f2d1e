#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessIceArrow() {}

void CTalEffect::ProcessIceWallStones() {}

void CTalEffect::ProcessNapalmBeat() {}

void CTalEffect::ProcessSonicBlow() {}

bool CTalEffect::ProcessFrostGale() { return true; }
