// Screen-anchored sparks and small effect hooks.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessAcCenterSparks(int) {}
void CTalEffect::ProcessAcCenterSparksTinted(int) {}
void CTalEffect::ProcessBeginSpellRings() {}
void CTalEffect::ProcessYBFireBegin() {}
void CTalEffect::ProcessDarkCloaking() {}
bool CTalEffect::ProcessStrUntilDone() { return true; }
