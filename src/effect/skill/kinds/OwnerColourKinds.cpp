#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessBlurTint() {}

void CTalEffect::ProcessHalluTint() {}

void CTalEffect::ProcessHallu2Tint() {}

void CTalEffect::ProcessHalluNpcTint() {}
