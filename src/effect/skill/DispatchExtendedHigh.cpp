#include "effect/skill/CTalEffect.h"

bool CTalEffect::ProcessExtendedHigh() { return true; }
