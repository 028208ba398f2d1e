#include "effect/skill/CRollingCutterTalEffect.h"

bool CRollingCutterTalEffect::OnProcess() { return false; }

void CRollingCutterTalEffect::LaunchSpinRings(int, const char*) {}
