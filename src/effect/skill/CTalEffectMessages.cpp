#include "effect/skill/CTalEffect.h"

int64_t CTalEffect::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    return CTalEffectBase::SendMsg(sender, msg, p1, p2, p3, p4);
}
