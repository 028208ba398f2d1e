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

void CTalEffect::TintOwner(int red, int green, int blue) { ColourOwner(-1, red, green, blue); }

void CTalEffect::ColourOwner(int alpha, int red, int green, int blue, bool mixedWithStatus) {
    // A status that set the colour owns it while it lasts.
    if (!owner || (owner->colorLocked && !mixedWithStatus)) return;
    if (owner->colorLocked) mixedOverStatus = true;
    if (!holdsOwnerTint) {
        holdsOwnerTint = true;
        if (owner->tintHolders++ == 0) owner->tintBase = {owner->colorA, owner->colorR, owner->colorG, owner->colorB};
    }
    owner->SetColor(alpha, red, green, blue);
}

void CTalEffect::ReleaseOwnerTint() {
    if (!holdsOwnerTint || !owner) return;
    holdsOwnerTint = false;
    // Under a status's lock only a mix changes the colour, so the effect
    // that mixed puts the status's tint back itself: a holder that ends
    // after it may never have mixed.
    const auto* actor = dynamic_cast<const CGameActor*>(owner);
    if (owner->colorLocked && mixedOverStatus && actor)
        owner->SetColor(-1, actor->tintRed, actor->tintGreen, actor->tintBlue);
    if (--owner->tintHolders > 0) return;
    owner->tintHolders = 0;
    const auto& base = owner->tintBase;
    if (!owner->colorLocked) owner->SetColor(base[0], base[1], base[2], base[3]);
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
