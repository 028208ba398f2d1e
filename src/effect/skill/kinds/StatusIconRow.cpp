#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessStatusIconRow() {}

CEZeffectRes* CTalEffect::SetStrResource(const char*) { return nullptr; }
