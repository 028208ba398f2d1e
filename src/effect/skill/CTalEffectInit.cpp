#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectLifeTimes.h"

#include <algorithm>

void CTalEffect::Init(CAbleToMakeEffect* owner_, int effectId_, float x, float y, float z) {
    effectId = effectId_;
    owner = owner_;
    if (owner) {
        std::copy_n(owner->pos, 3, pos);
        ownerAngle = owner->angle;
    }
    SetLifeTime(tal::TalEffectLifeTime(effectId));
    targetPoint = Vector3(x, y, z);
}
