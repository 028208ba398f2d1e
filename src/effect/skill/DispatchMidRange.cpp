#include "effect/skill/CTalEffect.h"

bool CTalEffect::ProcessMidRange() { return true; }
