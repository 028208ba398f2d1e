#include "effect/skill/CTalEffect.h"

bool CTalEffect::ProcessMain() { return true; }
