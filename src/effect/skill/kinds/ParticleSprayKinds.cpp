#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <string>

namespace {

// The sprite stems in the client's code page: "이팩트\particle1", "이팩트\particle2",
// "이팩트\particle3", "이팩트\particle6", "이팩트\축복" and "이팩트\동전".
constexpr const char* kSprayParticle1 = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle1";
constexpr const char* kSprayParticle2 = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle2";
constexpr const char* kSprayParticle3 = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle3";
constexpr const char* kSprayParticle6 = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle6";
constexpr const char* kSprayBlessing = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xC3\xE0\xBA\xB9";
constexpr const char* kSprayCoin = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xB5\xBF\xC0\xFC";

// A per-frame rate that spreads an amount over a lifetime; nothing for an
// empty one.
float SprayPerFrame(float amount, int lifeTime) {
    return lifeTime != 0 ? amount / static_cast<float>(lifeTime) : 0.0f;
}

// The point (x, y, z) through the primitive's matrix.
Vector3 SprayThroughMatrix(const CEffectPrim& prim, float x, float y, float z) {
    return prim.matrix.TransformPoint({x, y, z});
}

// The sprite of a stem (".spr" and ".act"), then the trail starts from the
// launch state.
void SpraySpriteFinish(CEffectPrim& prim, const char* stem) {
    prim.SetSprName(std::string(stem) + ".spr");
    prim.SetActName(std::string(stem) + ".act");
    prim.CopyToSegments();
}

struct SprayRise {
    int speedLow, speedHigh;  // hundredths of a unit per frame
    int sizeLow, sizeHigh;
    float sizeDivisor;
    const char* sprite;
};

// A particle launched a little beside the owner that travels upward and
// slows to half its speed.
void SprayRisingParticle(CTalEffect& effect, const SprayRise& rise) {
    CEffectPrim* prim = effect.LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 40;
    prim->alpha = 0.0f;
    prim->matrix.MakeYRotation(GetRadian(CTalEffect::RandRange(0, 359)));
    const int r = CTalEffect::RandRange(2, 7);
    prim->base = SprayThroughMatrix(*prim, 0.0f, 0.0f, static_cast<float>(r));
    prim->matrix.MakeXRotation(GetRadian(90));
    prim->speed = static_cast<float>(CTalEffect::RandRange(rise.speedLow, rise.speedHigh)) / 100.0f;
    prim->speedAccel = SprayPerFrame(prim->speed, prim->lifeTime) * -0.5f;
    prim->scale = static_cast<float>(CTalEffect::RandRange(rise.sizeLow, rise.sizeHigh)) / rise.sizeDivisor;
    prim->spinSpeed = 3.0f;
    prim->alphaSpeed = prim->alphaMax / 10.0f;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 5;
    SpraySpriteFinish(*prim, rise.sprite);
}

// A particle circling the owner on a small radius while it sinks back.
void SprayCirclingParticle(CTalEffect& effect, int lifeTime, const char* sprite) {
    CEffectPrim* prim = effect.LaunchPrim(7);
    if (!prim) return;
    prim->paramFloat14 = 3.0f;
    prim->lifeTime = lifeTime;
    prim->direction = static_cast<float>(CTalEffect::RandRange(0, 359));
    prim->paramFloat2 = -1.2f;
    prim->paramFloat3 = SprayPerFrame(prim->paramFloat2, prim->lifeTime) / -1.5f;
    prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
    prim->base = SprayThroughMatrix(*prim, 0.0f, 0.0f, prim->paramFloat14);
    prim->scale = 0.55f;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 3;
    SpraySpriteFinish(*prim, sprite);
}

struct SprayColumn {
    float radius;
    float height;
    float maxAlpha;
};

// A faint column of light around the owner that fades in over 30 frames.
CEffectPrim* SprayColumnAt(CTalEffect& effect, int lifeTime, const SprayColumn& column) {
    CEffectPrim* prim = effect.LaunchPrim(13);
    if (!prim) return nullptr;
    prim->lifeTime = lifeTime;
    prim->paramFloat5 = column.radius;
    prim->paramFloat4 = column.radius;
    prim->height = column.height;
    prim->alpha = 0.0f;
    prim->alphaMax = column.maxAlpha;
    prim->alphaSpeed = prim->alphaMax / 30.0f;
    prim->fadeOutFrame = prim->lifeTime - 20;
    CTalEffect::SetPrimTextures(prim, {"effect\\alpha_down.tga"});
    return prim;
}

}  // namespace

void CTalEffect::ProcessDetoxication() {
    if (frameCounter % (MinimalEffects() ? 15 : 5) != 0) return;
    if (frameCounter == 0) PlayEffectWave("effect\\EF_Detoxication.wav");
    SprayRisingParticle(*this, {30, 59, 40, 89, 100.0f, kSprayParticle2});
}

void CTalEffect::ProcessEnchantPoison() {
    for (const int frame : {0, 5, 11, 18, 26, 40})
        if (frameCounter == frame) PlayEffectWave("effect\\assasin_enchantpoison.wav");
    if (frameCounter % 3 == 0) SprayRisingParticle(*this, {30, 79, 20, 39, 100.0f, kSprayParticle3});
}

void CTalEffect::ProcessPoisonAttack(uint8_t variant) {
    const bool loud = variant == 0;
    if (frameCounter == 0 && loud) {
        PlayEffectWave("effect\\assasin_enchantpoison.wav");
        PlayEffectWave("effect\\EF_PoisonAttack.wav");
    }
    if (frameCounter % (loud ? 5 : 9) != 0) return;
    SprayRisingParticle(*this, {30, 59, 40, 89, loud ? 100.0f : 170.0f, kSprayParticle3});
}

void CTalEffect::ProcessHeal() {
    FollowOwner();
    if (frameCounter == 0) {
        lifeTime = 100;
        SprayColumnAt(*this, 100, {4.5f, 35.0f, 90.0f});
        PlayEffectWave("_heal_effect.wav");
    }
    if (MinimalEffects() || frameCounter % 9 != 0) return;
    SprayCirclingParticle(*this, 50, kSprayParticle1);
}

void CTalEffect::ProcessHealRings() {
    FollowOwner();
    if (frameCounter == 0) {
        lifeTime = 100;
        static constexpr SprayColumn kColumns[] = {{2.5f, 15.0f, 16.0f}, {3.5f, 25.0f, 32.0f}, {4.5f, 35.0f, 64.0f}};
        for (const SprayColumn& column : kColumns) {
            CEffectPrim* prim = SprayColumnAt(*this, lifeTime, column);
            if (!prim) break;
            prim->paramFloat12 = 5.0f;
            prim->red = 32;
            prim->green = 176;
            prim->blue = 232;
        }
        PlayEffectWave("_heal_effect.wav");
    }
    if (frameCounter % 2 == 0) SprayCirclingParticle(*this, 30, kSprayParticle2);
}

bool CTalEffect::ProcessAspersio() {
    if (frameCounter == 70) PlayEffectWave("effect\\priest_aspersio.wav");
    if (frameCounter % 5 == 0 && frameCounter > 60 && frameCounter < 140) {
        CEffectPrim* prim = LaunchPrim(7);
        lifeTime = 400;
        if (prim) {
            prim->lifeTime = 40;
            prim->paramFloat14 = 1.5f;
            prim->paramFloat2 = 0.19f;
            prim->paramFloat3 = 0.01f;
            prim->direction = static_cast<float>(RandRange(0, 359));
            prim->scale = 1.2f;
            prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
            prim->base = SprayThroughMatrix(*prim, 0.0f, -30.0f, prim->paramFloat14);
            prim->fadeOutFrame = 30;
            SpraySpriteFinish(*prim, kSprayParticle1);
        }
    }
    if (frameCounter == lifeTime) return false;
    StepStrAnimation(0.0f, -80.0f, 0.0f);
    return true;
}

void CTalEffect::ProcessBlessing() {
    FollowOwner();
    if (frameCounter == 0) {
        PlayEffectWave("effect\\EF_Blessing.wav");
        if (CEffectPrim* ring = LaunchPrim(12)) {
            ring->lifeTime = lifeTime;
            ring->motionFlags |= 1;
            ring->renderFlags |= 0x200;
            ring->paramFloat14 = 10.0f;
            ring->pitch = 90.0f;
            ring->red = 32;
            ring->green = 176;
            ring->blue = 232;
            ring->alpha = 0.0f;
            ring->alphaMax = 100.0f;
            ring->alphaSpeed = ring->alphaMax / 30.0f;
            ring->fadeOutFrame = ring->lifeTime - 30;
            ring->CopyToSegments();
            SetPrimTextures(ring, {"effect\\alpha_down.tga"});
        }
    }
    if (frameCounter >= 0 && frameCounter <= 9 && frameCounter % 3 == 0) {
        if (CEffectPrim* picture = LaunchPrim(5)) {
            picture->lifeTime = lifeTime;
            picture->animDelay = 2;
            picture->alpha = static_cast<float>(200 - 6 * frameCounter);
            picture->base = {0.0f, -25.0f, 0.0f};
            SpraySpriteFinish(*picture, kSprayBlessing);
        }
    }
    if (frameCounter % 4 != 0) return;
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 80;
    prim->motionFlags |= 0x80;
    prim->matrix.MakeYRotation(GetRadian(RandRange(0, 359)));
    const int e = RandRange(2, 8);
    prim->base = SprayThroughMatrix(*prim, 0.0f, -25.0f, static_cast<float>(e));
    prim->matrix.MakeXRotation(GetRadian(-90));
    prim->speed = static_cast<float>(RandRange(20, 39)) / 100.0f;
    prim->speedAccel = SprayPerFrame(prim->speed, prim->lifeTime) * -0.5f;
    prim->alpha = 0.0f;
    prim->scale = 0.5f;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 5;
    prim->alphaSpeed = prim->alphaMax / 10.0f;
    SpraySpriteFinish(*prim, kSprayParticle6);
}

bool CTalEffect::ProcessCoinShower() {
    if (frameCounter == 20 && !MinimalEffects()) {
        for (int coin = 0; coin < 5; ++coin) {
            CEffectPrim* prim = LaunchPrim(6);
            if (!prim) break;
            prim->lifeTime = RandRange(40, 69);
            prim->direction = static_cast<float>(30 * RandRange(0, 11));
            prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
            const int t = RandRange(2, 3);
            const Vector3 out = SprayThroughMatrix(*prim, 0.0f, 0.0f, static_cast<float>(t));
            prim->base = {out.x, out.y - 10.0f, out.z};
            prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
            prim->speed = static_cast<float>(RandRange(50, 99)) / 100.0f;
            prim->speedAccel = SprayPerFrame(prim->speed, prim->lifeTime) / -3.5f;
            prim->paramFloat2 = static_cast<float>(RandRange(50, 149)) / -25.0f;
            prim->paramFloat3 = -(SprayPerFrame(prim->paramFloat2, prim->lifeTime) * 4.0f);
            prim->scale = 2.0f;
            prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 3;
            prim->paramInt3 = 1;
            prim->animDelay = 1;
            prim->segmentCount = 2;
            SpraySpriteFinish(*prim, kSprayCoin);
        }
    }
    StepStrAnimation(0.0f, -80.0f, 0.0f);
    return frameCounter < 100;
}

void CTalEffect::ProcessFloatingSpark() {
    if (frameCounter % 130 != 0) return;
    CEffectPrim* prim = LaunchPrim(7);
    lifeTime = 200;
    if (!prim) return;
    prim->lifeTime = 300;
    prim->paramFloat14 = 0.1f;
    prim->paramFloat15 = 0.2f;
    prim->paramFloat2 = 0.1f;
    prim->paramFloat3 = 0.005f;
    prim->direction = 2.0f;
    prim->paramFloat12 = 15.0f;
    prim->paramFloat13 = -0.01f;
    prim->scale = 1.2f;
    prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
    prim->base = SprayThroughMatrix(*prim, 0.0f, -30.0f, prim->paramFloat14);
    SpraySpriteFinish(*prim, kSprayParticle1);
}

void CTalEffect::ProcessDriftingSpark() {
    if (frameCounter != 0) return;
    CEffectPrim* prim = LaunchPrim(5);
    lifeTime = 140;
    if (!prim) return;
    prim->motionFlags |= 0x4 | 0x80;
    prim->lifeTime = 140;
    prim->speed = static_cast<float>(RandRange(15, 49)) / 100.0f;
    prim->direction = static_cast<float>(RandRange(0, 359));
    prim->pitch = static_cast<float>(RandRange(0, 359));
    prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
    prim->matrix.AppendXRotation(GetRadian(PrimToInt(prim->pitch)));
    const int r = RandRange(2, 14);
    const Vector3 out = SprayThroughMatrix(*prim, 0.0f, 0.0f, static_cast<float>(r));
    prim->base = {out.x, out.y - 10.0f, out.z};
    prim->stopFrame = RandRange(5, 29);
    prim->scale = static_cast<float>(RandRange(30, 99)) / 100.0f;
    prim->alpha = 0.0f;
    prim->alphaMax = 80.0f;
    prim->alphaSpeed = prim->alphaMax / 1.5f;
    prim->alphaKeysOn = 1;
    prim->keyIndex = 0;
    prim->keyFrames.push_back(40.0f);
    prim->keyValues.push_back(120.0f);
    prim->keyAlphaMax.push_back(200.0f);
    prim->keyFrames.push_back(100.0f);
    prim->keyValues.push_back(0.0f);
    prim->keyAlphaMax.push_back(80.0f);
    SpraySpriteFinish(*prim, kSprayParticle1);
}
