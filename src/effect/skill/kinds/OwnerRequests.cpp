#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "effect/skill/CTalEffect.h"

CGameActor* CTalEffect::OwnerActor() const { return dynamic_cast<CGameActor*>(owner); }

bool CTalEffect::SetFx(uint32_t bit) {
    if (!owner || (owner->fxFlags & bit)) return false;
    owner->fxFlags |= bit;
    return true;
}

void CTalEffect::OrFx(uint32_t bit) {
    if (owner) owner->fxFlags |= bit;
}

void CTalEffect::TintOwner(int red, int green, int blue) {
    if (owner) owner->SetColor(-1, red, green, blue);
}

void CTalEffect::FlashOwner(int red, int green, int blue) {
    if (frameCounter % 2 == 0) {
        SetFx(0x1);
        TintOwner(red, green, blue);
    } else {
        TintOwner(255, 255, 255);
    }
}

void CTalEffect::RandomTintOwner(int modulus) {
    if (modulus <= 0) return;
    const int blue = Rand() % modulus;
    const int green = Rand() % modulus;
    const int red = Rand() % modulus;
    TintOwner(red, green, blue);
}

void CTalEffect::SpinOwner(float degrees) {
    if (!owner) return;
    owner->angle += degrees;
    if (owner->angle > 360.0f) owner->angle -= 360.0f;
}

void CTalEffect::OwnerMotion(int state, int action, int first, int last, int holdAction, int holdMotion, int timed,
                             int durationMs, int loop) {
    if (!owner) return;
    owner->state = state;
    owner->SetTimedMotion(action, first, last, holdAction, holdMotion, timed, static_cast<uint32_t>(durationMs), loop);
}
