#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessAqua() {}

void CTalEffect::ProcessChristmas() {}

void CTalEffect::ProcessDarkBreath() {}

void CTalEffect::ProcessChimneySmoke() {}

void CTalEffect::ProcessCloaking() {}

void CTalEffect::ProcessHalluTrail() {}
