#include "effect/skill/CTalEffect.h"

bool CTalEffect::ProcessExtended() { return ProcessExtendedHigh(); }
