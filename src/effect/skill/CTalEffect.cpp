#include "effect/skill/CTalEffect.h"

#include "actor/CAbleToMakeEffect.h"

CTalEffect::CTalEffect() = default;

CTalEffect::~CTalEffect() = default;

int CTalEffect::GetLifeTime() { return lifeTime; }

void CTalEffect::SetLifeTime(int frames) { lifeTime = frames; }
