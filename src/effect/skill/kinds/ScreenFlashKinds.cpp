// Flashes, rays, rings and sparks drawn flat on the screen around the owner:
// each call projects the owner onto the screen so the pieces stay on it.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

namespace {

constexpr const char* kScreenFlashRayTexture = "EFFECT\\alpha_center.tga";
constexpr const char* kScreenFlashDownTexture = "effect\\alpha_down.tga";

float ScreenFlashRandOver(int low, int high, float divisor) {
    return static_cast<float>(CTalEffect::RandRange(low, high)) / divisor;
}

// value / lifetime, 0 for a primitive without a lifetime.
float ScreenFlashPerFrame(float value, int lifeTime) {
    // Callers negate or scale this share to make an acceleration. A speed of -4 over 40 frames
    // gives -0.1, and adding the opposite, 0.1, on forty frames brings that speed to 0.
    return lifeTime != 0 ? value / static_cast<float>(lifeTime) : 0.0f;
}

void ScreenFlashAnchor(CTalEffect& effect) {
    Vector3 screen;
    // When the projection fails, the previous screen point stays in place instead of being
    // overwritten.
    if (!CTalEffect::ProjectToScreen(effect.OwnerPos(), screen)) return;
    effect.screenPointX = screen.x;
    effect.screenPointY = screen.y;
}

// A spinning ray above the owner; the caller sets its height rule after.
CEffectPrim* ScreenFlashRay(CTalEffect& effect, int lifeTime) {
    CEffectPrim* p = effect.LaunchPrim(3);
    if (!p) return nullptr;
    p->lifeTime = lifeTime;
    p->base.y = -40.0f;
    p->direction = static_cast<float>(CTalEffect::RandRange(0, 359));
    p->paramFloat12 = ScreenFlashRandOver(10, 69, 10.0f);
    // The share of paramFloat12 per frame, reversed and cut to two thirds: 6.0 over 40 frames
    // gives 0.15 / -1.5 = -0.1. Summed over the lifetime that is -4.0, a third less than nothing
    // lost. It needs lifeTime to be set first.
    p->paramFloat13 = ScreenFlashPerFrame(p->paramFloat12, p->lifeTime) / -1.5f;
    p->paramFloat1 = ScreenFlashRandOver(5, 29, 10.0f);
    return p;
}

// Twenty rays of a flash, their heights drawn from the ranges given.
void ScreenFlashRays(CTalEffect& effect, int lifeTime, int speedLow, int speedHigh) {
    for (int i = 0; i < 20; ++i) {
        CEffectPrim* p = ScreenFlashRay(effect, lifeTime);
        if (!p) return;
        p->height = static_cast<float>(CTalEffect::RandRange(20, 59));
        p->heightSpeed = ScreenFlashRandOver(speedLow, speedHigh, 10.0f);
        CTalEffect::SetPrimTextures(p, {kScreenFlashRayTexture});
        p->alpha = 0.0f;
        p->alphaMax = 200.0f;
        p->alphaSpeed = p->alphaMax / 10.0f;
        // Integer division puts the fade at frame 27 for a lifetime of 40 (40 - 13) and at 47 for
        // 70 (70 - 23).
        p->fadeOutFrame = p->lifeTime - p->lifeTime / 3;
    }
}

}  // namespace

// Minimal effects skip the whole effect, sound included. Otherwise the screen point is refreshed
// on each call, while the wave, the central primitive and the rays belong to frame 0 alone.
void CTalEffect::ProcessBash() {
    if (MinimalEffects()) return;
    ScreenFlashAnchor(*this);
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_Bash.wav");
    CEffectPrim* p = LaunchPrim(4);
    if (!p) return;
    p->lifeTime = 40;
    // Adds one bit and keeps the flags the launch gave, unlike ProcessFlasher, which replaces
    // motionFlags.
    p->motionFlags |= 1;
    p->base.y = -40.0f;
    p->paramFloat14 = 100.0f;
    p->alpha = 0.0f;
    p->alphaMax = 170.0f;
    p->alphaSpeed = p->alphaMax / 6.0f;
    p->fadeOutFrame = p->lifeTime - 10;
    SetPrimTextures(p, {kScreenFlashDownTexture});
    ScreenFlashRays(*this, 40, 20, 49);
}

// Nine ice shards burst out on frame 0, and a puff of smoke is launched on frame 0 and another on
// frame 7. The anchor sits between the two parts so that it runs on each call, before the frame
// test returns.
void CTalEffect::ProcessFrostBurst() {
    if (frameCounter == 0) {
        for (int i = 0; i < 9; ++i) {
            const int a = 40 * i;
            CEffectPrim* p = LaunchPrim(2);
            // Leaves the loop, not the method, so the screen point and the smoke are still
            // handled.
            if (!p) break;
            p->lifeTime = 15;
            p->direction = static_cast<float>(RandRange(0, 59) + a - 15);
            p->spin = p->direction;
            // Every third shard is a large one.
            if (i % 3 == 0) {
                p->height = static_cast<float>(RandRange(100, 109));
                p->width = 10.0f;
                // The division is between integers, so the random part is a whole number from 0 to
                // 4: the speed is 12.8, 13.8 and so on up to 16.8.
                p->speed = static_cast<float>(RandRange(0, 44) / 10) + 12.8f;
            } else {
                p->height = static_cast<float>(RandRange(45, 49));
                p->width = 4.0f;
                p->speed = static_cast<float>(RandRange(0, 44) / 10) + 4.8f;
            }
            p->speedAccel = -ScreenFlashPerFrame(p->speed, p->lifeTime) / 1.5f;
            const float r = static_cast<float>(RandRange(0, 4));
            p->base.x = GetSin(a) * r;
            // Places the shard up to 4 units from a centre 20 above the base, at slot angle a and
            // not at the shifted direction: angle 0 with r = 4 gives (0, -24).
            p->base.y = -(GetCos(a) * r) - 20.0f;
            p->matrix.MakeXRotation(GetRadian(PrimToInt(p->pitch)));
            // The pitch turn must come first, since this call adds the heading to it; rotation
            // then receives the finished matrix.
            p->matrix.AppendYRotation(GetRadian(PrimToInt(p->direction)));
            p->rotation = p->matrix;
            p->stopFrame = 20;
            p->alpha = 200.0f;
            p->fadeOutFrame = p->lifeTime - 10;
            SetPrimTextures(p, {"effect\\ice.tga"});
        }
    }
    ScreenFlashAnchor(*this);
    if (frameCounter != 0 && frameCounter != 7) return;
    CEffectPrim* p = LaunchPrim(0);
    if (!p) return;
    p->lifeTime = 25;
    p->speed = 0.85f;
    p->direction = static_cast<float>(RandRange(-20, 19));
    p->width = 1.0f;
    p->height = 1.0f;
    p->switchWidthSpeed = 0.5f;
    p->switchHeightSpeed = 0.5f;
    p->heightSpeed = 6.0f;
    p->widthSpeed = 6.0f;
    p->switchFrame = 10;
    p->fadeOutFrame = p->lifeTime - p->lifeTime / 3;
    SetPrimTextures(p, {"effect\\smoke.tga"});
    p->bands[0].enabled = 0;
}

// The member pos is refreshed from the owner on each call. The slow picture and its wave come
// once, on frame 0, while a small spark is launched on even frames for as long as the method is
// called.
void CTalEffect::ProcessDecAgility() {
    ScreenFlashAnchor(*this);
    const Vector3 at = OwnerPos();
    pos[0] = at.x;
    pos[1] = at.y;
    pos[2] = at.z;
    if (frameCounter == 0) {
        PlayEffectWave("effect\\EF_DecAgility.wav");
        if (CEffectPrim* p = LaunchPrim(0)) {
            p->lifeTime = GetLifeTime();
            p->base.y -= 80.0f;
            p->direction = 180.0f;
            p->speed = 1.0f;
            p->speedAccel = -ScreenFlashPerFrame(p->speed, p->lifeTime);
            p->width = 40.0f;
            p->height = 10.0f;
            p->alpha = 0.0f;
            p->alphaMax = 200.0f;
            p->alphaSpeed = p->alphaMax / 15.0f;
            p->fadeOutFrame = p->lifeTime - 15;
            SetPrimTextures(p, {"effect\\slow.bmp"});
            p->bands[0].enabled = 0;
        }
    }
    if (frameCounter % 2 != 0) return;
    CEffectPrim* p = LaunchPrim(16);
    if (!p) return;
    p->lifeTime = 50;
    p->matrix.MakeYRotation(GetRadian(RandRange(0, 359)));
    const float m = static_cast<float>(RandRange(2, 8));
    // The matrix serves twice. Its random yaw picks a start point 2 to 8 units out along the third
    // row, and the base must be read here because MakeXRotation below rebuilds the matrix.
    p->base = p->matrix.Row(2) * m + p->matrix.Translation();
    p->base.y -= 20.0f;
    p->matrix.MakeXRotation(GetRadian(-90));
    p->speedAccel = 0.015f;
    p->width = ScreenFlashRandOver(30, 89, 10.0f);
    p->height = 0.18f;
    p->alpha = 0.0f;
    p->alphaMax = 200.0f;
    p->alphaSpeed = p->alphaMax / 20.0f;
    p->fadeOutFrame = p->lifeTime - 20;
    SetPrimTextures(p, {"effect\\ac_center2.tga"});
    p->bands[0].enabled = 0;
}

// A large picture shrinks around the owner from frame 0 on, and frames 0 to 49 launch one streak
// each.
void CTalEffect::ProcessEndure() {
    ScreenFlashAnchor(*this);
    if (frameCounter == 0) {
        PlayEffectWave("effect\\EF_Endure.wav");
        if (CEffectPrim* p = LaunchPrim(0)) {
            p->lifeTime = GetLifeTime();
            p->motionFlags |= 2;
            p->base.y = -20.0f;
            p->width = 150.0f;
            p->height = 150.0f;
            p->widthSpeed = -5.0f;
            p->heightSpeed = -5.0f;
            p->stopFrame = p->lifeTime - 35;
            // The braking is spread over stopFrame, not the lifetime, so that the shrinking has
            // slowed to 0 by then. A lifetime of 85 gives stopFrame 50 and 5 / 50 = 0.1 a frame. A
            // stopFrame of 0 gives no braking, because the helper returns 0.
            p->widthAccel = -ScreenFlashPerFrame(p->widthSpeed, p->stopFrame);
            p->heightAccel = -ScreenFlashPerFrame(p->heightSpeed, p->stopFrame);
            p->alpha = 0.0f;
            p->alphaSpeed = p->alphaMax / 20.0f;
            p->fadeOutFrame = p->lifeTime - p->lifeTime / 3;
            SetPrimTextures(p, {"effect\\endure.tga"});
            p->bands[0].enabled = 0;
        }
    }
    if (frameCounter < 0 || frameCounter >= 50) return;
    CEffectPrim* p = LaunchPrim(0);
    if (!p) return;
    p->lifeTime = 40;
    p->direction = static_cast<float>(RandRange(0, 359));
    p->spin = p->direction;
    p->speed = -4.0f;
    p->speedAccel = -ScreenFlashPerFrame(p->speed, p->lifeTime);
    p->width = ScreenFlashRandOver(60, 159, 100.0f);
    p->height = static_cast<float>(RandRange(30, 49));
    p->alpha = 0.0f;
    p->alphaSpeed = p->alphaMax / 20.0f;
    p->fadeOutFrame = p->lifeTime - p->lifeTime / 3;
    const float d = static_cast<float>(RandRange(100, 139));
    const int heading = PrimToInt(p->direction);
    p->base.x = GetSin(heading) * d;
    // Start point on a circle of radius d around a centre 20 above the base. With d = 100, heading
    // 0 gives (0, -120) and heading 90 gives (100, -20).
    p->base.y = -(GetCos(heading) * d) - 20.0f;
    SetPrimTextures(p, {kScreenFlashDownTexture});
    p->bands[0].enabled = 0;
}

void CTalEffect::ProcessFireRing() {
    ScreenFlashAnchor(*this);
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchPrim(0);
    if (!p) return;
    p->lifeTime = 30;
    p->base.y = -20.0f;
    p->width = 10.0f;
    p->height = 10.0f;
    p->widthSpeed = 5.7f;
    p->heightSpeed = 5.7f;
    p->spin = static_cast<float>(RandRange(0, 359));
    p->spinSpeed = -18.0f;
    // This is -18 / 30 / -2.5 = 0.24 a frame, or 7.2 over the lifetime, so the ring still turns at
    // about -10.8 when it ends.
    p->spinAccel = ScreenFlashPerFrame(p->spinSpeed, p->lifeTime) / -2.5f;
    p->fadeOutFrame = p->lifeTime - p->lifeTime / 2;
    SetPrimTextures(p, {"effect\\FireRing.tga"});
    p->bands[0].enabled = 0;
}

void CTalEffect::ProcessFlasher() {
    if (frameCounter == 0) PlayEffectWave("effect\\hunter_flasher.wav");
    ScreenFlashAnchor(*this);
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchPrim(15);
    if (!p) return;
    p->lifeTime = 70;
    p->motionFlags = 1;
    p->renderFlags |= 2;
    p->base.y = -10.0f;
    p->width = 20.0f;
    p->height = 20.0f;
    p->alpha = 0.0f;
    p->alphaMax = 200.0f;
    p->alphaSpeed = p->alphaMax / 6.0f;
    p->alphaKeysOn = 1;
    // The three key lists run in step: entry i of each belongs to one key. These are (40, 120,
    // 200) and (100, 0, 80), so a new key has to be appended to all three.
    p->keyFrames.push_back(40.0f);
    p->keyValues.push_back(120.0f);
    p->keyAlphaMax.push_back(200.0f);
    p->keyFrames.push_back(100.0f);
    p->keyValues.push_back(0.0f);
    p->keyAlphaMax.push_back(80.0f);
    p->fadeOutFrame = p->lifeTime - 10;
    SetPrimTextures(p, {"effect\\thunder_center.bmp"});
    ScreenFlashRays(*this, 70, 50, 79);
}

void CTalEffect::ProcessAdrenalineRush() {
    if (frameCounter == 0) {
        SetLifeTime(300);
        PlayEffectWave("effect\\black_adrenalinerush_a.wav");
    }
    // Stands above the frame 0 test below, which would otherwise return before this wave could
    // play on frame 30.
    if (frameCounter == 30) PlayEffectWave("effect\\black_adrenalinerush_b.wav");
    ScreenFlashAnchor(*this);
    if (frameCounter != 0) return;
    for (int i = 0; i < 20; ++i) {
        CEffectPrim* p = ScreenFlashRay(*this, 80);
        if (!p) return;
        p->height = 0.0f;
        p->heightSpeed = ScreenFlashRandOver(50, 69, 13.0f);
        SetPrimTextures(p, {kScreenFlashRayTexture});
        p->switchFrame = 40;
        p->switchSpeed = ScreenFlashRandOver(15, 24, 10.0f);
        p->switchSpeedAccel = 0.0f;
        p->switchHeightSpeed = 0.0f;
    }
    for (int yaw = 0; yaw < 360; yaw += 90) {
        CEffectPrim* p = LaunchPrim(7);
        if (!p) return;
        p->lifeTime = 100;
        p->paramFloat14 = 7.0f;
        p->paramFloat2 = -0.1f;
        p->paramFloat3 = -0.002f;
        p->direction = static_cast<float>(yaw);
        p->paramFloat13 = 0.2f;
        // The return above leaves frameCounter at 0 here, so the start value is 0.3.
        p->paramFloat12 = static_cast<float>(frameCounter) * p->paramFloat13 + 0.3f;
        p->scale = 1.2f;
        p->matrix.MakeYRotation(GetRadian(yaw));
        p->fadeOutFrame = p->lifeTime - p->lifeTime / 10;
        // "이팩트\\particle1" in the client's code page.
        p->SetSprName("\xc0\xcc\xc6\xd1\xc6\xae\\particle1.spr");
        p->SetActName("\xc0\xcc\xc6\xd1\xc6\xae\\particle1.act");
        p->CopyToSegments();
    }
}
