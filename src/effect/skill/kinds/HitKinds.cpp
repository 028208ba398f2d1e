/*
 * Builds the burst shown when a blow lands: rings and sparks aimed along the owner's front
 * heading, or flat flashes around it on screen. Each Process method does its launching on frame 0
 * only. Those that refresh the screen point do so before the frame test, so it keeps following the
 * owner after the launch. The helpers draw random values within given ranges and derive the
 * slowing, shrinking and fading from the life they drew, so a primitive's lifeTime has to be set
 * before its rates.
 */
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CRenderObject.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <string>

namespace {

// A zero life gives a rate of 0, so the value simply does not change, instead of dividing by zero.
float HitPerFrame(float amount, int lifeTime) { return lifeTime != 0 ? amount / static_cast<float>(lifeTime) : 0.0f; }

// Keeps the screen-space flares on the owner as it moves.
void HitScreenAnchor(CTalEffect& effect) {
    Vector3 screen;
    // On failure the previous screen point is kept.
    if (!CTalEffect::ProjectToScreen(effect.OwnerPos(), screen)) return;
    effect.screenPointX = screen.x;
    effect.screenPointY = screen.y;
}

struct HitRing {
    int lifeTime;
    // Equal radii make a tube and different ones a cone.
    float highRadius, lowRadius;
    float height, heightSpeed, heightAccel;
    // Used as a whole-number divisor, so it must not be zero: a life of 15 with divisor 3 fades
    // from frame 10.
    int fadeDivisor;  // fades out over the last 1/divisor of its life
    const char* texture;
};

// A small ring thrown forward from the owner's front.
void HitFrontRing(CTalEffect& effect, int heading, const HitRing& ring) {
    CEffectPrim* prim = effect.LaunchPrim(13);
    if (!prim) return;
    prim->lifeTime = ring.lifeTime;
    prim->direction = static_cast<float>(heading);
    prim->pitch = -90.0f;
    prim->matrix.MakeXRotation(GetRadian(-90));
    // The ring is first tipped over on its side and only then turned to the heading; the other
    // order would tip it about the wrong axis.
    prim->matrix.AppendYRotation(GetRadian(heading));
    prim->base = {0.0f, -10.0f, 0.0f};
    prim->speed = 0.7f;
    // Loses half of the speed over the life: 0.7 over 10 frames slows by 0.035 each, ending near
    // 0.35.
    prim->speedAccel = HitPerFrame(prim->speed, prim->lifeTime) * -0.5f;
    prim->paramFloat5 = ring.highRadius;
    prim->paramFloat4 = ring.lowRadius;
    prim->height = ring.height;
    prim->heightSpeed = ring.heightSpeed;
    prim->heightAccel = ring.heightAccel;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / ring.fadeDivisor;
    CTalEffect::SetPrimTextures(prim, {ring.texture});
}

// Heading within 80 degrees from the base and pitch within 50 either way;
// the spark starts 4 to 7 units out along that direction.
void HitSparkAim(CEffectPrim& prim, int base) {
    // Callers pass the edge of the fan and not its middle. A base of heading - 40 covers -40 to
    // +39 around the front, and heading + 140 covers 140 to 219, centred on the back.
    prim.direction = static_cast<float>(CTalEffect::RandRange(0, 79) + base);
    prim.pitch = static_cast<float>(CTalEffect::RandRange(0, 99) - 50);
    prim.matrix.MakeYRotation(GetRadian(PrimToInt(prim.direction)));
    prim.matrix.AppendXRotation(GetRadian(PrimToInt(prim.pitch)));
    const float d = static_cast<float>(CTalEffect::RandRange(4, 7));
    const Vector3 row = prim.matrix.Row(2);
    const Vector3 centre = prim.matrix.Translation();
    // Keeps the start point without the lift, while base below is the same point raised by 10.
    prim.paramVec = {d * row.x + centre.x, d * row.y + centre.y, d * row.z + centre.z};
    prim.base = {prim.paramVec.x, prim.paramVec.y - 10.0f, prim.paramVec.z};
}

// "이팩트\particle1" in the client's code page.
void HitSparkFinish(CEffectPrim& prim) {
    // Named once: every hit launches its sparks by the handful.
    static const std::string kSpr = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle1.spr";
    static const std::string kAct = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle1.act";
    prim.SetSprName(kSpr);
    prim.SetActName(kAct);
    // Set before CopyToSegments, so the count and the caller's settings are in place when it runs.
    // New fields belong above that call.
    prim.segmentCount = 3;
    prim.CopyToSegments();
}

float HitRandHundredths(int low, int high) { return static_cast<float>(CTalEffect::RandRange(low, high)) / 100.0f; }

// Two gliding sparks ahead and two bouncing ones behind; dark sparks are
// nearly black.
void HitSparkPairs(CTalEffect& effect, int heading, bool dark) {
    for (int i = 0; i < 2; ++i) {
        CEffectPrim* prim = effect.LaunchPrim(5);
        if (!prim) return;
        HitSparkAim(*prim, heading - 40);
        prim->speed = HitRandHundredths(60, 149);
        prim->lifeTime = CTalEffect::RandRange(6, 29);
        // Needs both speed and lifeTime, so it has to follow the two random draws.
        prim->speedAccel = HitPerFrame(prim->speed, prim->lifeTime) * -0.5f;
        prim->scale = HitRandHundredths(60, 159);
        if (dark) prim->red = prim->green = prim->blue = 20;
        prim->fadeOutFrame = 0;
        HitSparkFinish(*prim);
    }
    for (int i = 0; i < 2; ++i) {
        CEffectPrim* prim = effect.LaunchPrim(6);
        if (!prim) return;
        HitSparkAim(*prim, heading + 140);
        // Drops the pitch that HitSparkAim put into the matrix and keeps only the yaw. The start
        // point has already been worked out with the pitch, so it is not affected.
        prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
        prim->lifeTime = CTalEffect::RandRange(6, 29);
        prim->speed = HitRandHundredths(60, 149);
        prim->speedAccel = HitPerFrame(prim->speed, prim->lifeTime) * -0.5f;
        prim->paramFloat2 = static_cast<float>(CTalEffect::RandRange(30, 119)) / -100.0f;
        // Twice the opposite of paramFloat2 spread over the life, so the value ends mirrored. With
        // -0.6 and 20 frames the step is 0.06, which takes it to +0.6, an even rise and fall.
        prim->paramFloat3 = -(HitPerFrame(prim->paramFloat2, prim->lifeTime) * 2.0f);
        prim->scale = HitRandHundredths(60, 159);
        if (dark) prim->red = prim->green = prim->blue = 20;
        prim->fadeOutFrame = 0;
        HitSparkFinish(*prim);
    }
}

// Sparks that shrink to nothing over their life.
void HitShrinkingSparks(CTalEffect& effect, int heading, int count, int speedLow, int speedHigh) {
    for (int i = 0; i < count; ++i) {
        CEffectPrim* prim = effect.LaunchPrim(5);
        if (!prim) return;
        HitSparkAim(*prim, heading - 40);
        prim->speed = HitRandHundredths(speedLow, speedHigh);
        prim->lifeTime = CTalEffect::RandRange(6, 29);
        prim->speedAccel = HitPerFrame(prim->speed, prim->lifeTime) * -0.5f;
        prim->scale = HitRandHundredths(60, 159);
        // Exactly uses up the scale: 1.2 over 20 frames shrinks by 0.06 each.
        prim->paramFloat10 = -HitPerFrame(prim->scale, prim->lifeTime);
        prim->fadeOutFrame = 0;
        HitSparkFinish(*prim);
    }
}

struct HitCross {
    int widthLow, widthHigh;
    int heightLow, heightHigh;
    float heightSpeed;
};

// Two flashes crossed at right angles at a random turn.
void HitCrossedFlashes(CTalEffect& effect, const HitCross& cross) {
    const int turn = CTalEffect::RandRange(0, 359);
    // The same random turn serves both flashes, which keeps them at right angles although their
    // sizes are drawn separately.
    for (const int roll : {turn, turn + 90}) {
        CEffectPrim* prim = effect.LaunchPrim(0);
        if (!prim) return;
        prim->lifeTime = 17;
        prim->base.y = -20.0f;
        prim->spin = static_cast<float>(roll);
        prim->spinSpeed = -5.0f;
        // The sign is opposite to spinSpeed, so the turning slows: about 0.196 a frame for 17
        // frames takes -5 to roughly -1.7.
        prim->spinAccel = HitPerFrame(prim->spinSpeed, prim->lifeTime) / -1.5f;
        prim->width = static_cast<float>(CTalEffect::RandRange(cross.widthLow, cross.widthHigh));
        prim->height = static_cast<float>(CTalEffect::RandRange(cross.heightLow, cross.heightHigh));
        prim->heightSpeed = cross.heightSpeed;
        // The width closes to zero as the life ends while the height keeps growing, so the flash
        // thins into a line.
        prim->widthSpeed = -HitPerFrame(prim->width, prim->lifeTime);
        prim->heightAccel = 0.5f;
        prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 2;
        CTalEffect::SetPrimTextures(prim, {"effect\\lens2.tga"});
        prim->bands[0].enabled = 0;
    }
}

}  // namespace

void CTalEffect::ProcessHit() {
    if (frameCounter != 0) return;
    const int heading = FrontHeading();
    HitFrontRing(*this, heading, {10, 10.0f, 5.0f, 3.5f, 0.0f, 0.0f, 2, "effect\\ring_blue.tga"});
    // With minimal effects only the ring is shown. The test comes after the ring so that a hit
    // stays visible.
    if (MinimalEffects()) return;
    HitSparkPairs(*this, heading, false);
}

void CTalEffect::ProcessHitDark() {
    if (frameCounter != 0) return;
    const int heading = FrontHeading();
    HitFrontRing(*this, heading, {10, 10.0f, 5.0f, 3.5f, 0.0f, 0.0f, 2, "effect\\ring_blue.tga"});
    HitSparkPairs(*this, heading, true);
}

void CTalEffect::ProcessHit2(uint8_t tint) {
    HitScreenAnchor(*this);
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_hit2.wav");
    for (int i = 0; i < 8; ++i) {
        const int a = 45 * i;
        CEffectPrim* prim = LaunchPrim(0);
        if (!prim) return;
        prim->motionFlags = 1;
        prim->lifeTime = RandRange(10, 29);
        // Gives a - 15 to a + 14, so each flare wanders within its own 45-degree sector and
        // neighbours cannot swap places.
        prim->spin = prim->direction = static_cast<float>(RandRange(0, 29) + a - 15);
        prim->speed = static_cast<float>(RandRange(5, 49)) / 10.0f;
        prim->speedAccel = HitPerFrame(prim->speed, prim->lifeTime) * -0.5f;
        prim->width = static_cast<float>(RandRange(5, 19));
        prim->height = static_cast<float>(RandRange(20, 39));
        prim->widthSpeed = -HitPerFrame(prim->width, prim->lifeTime);
        prim->heightSpeed = 1.5f;
        prim->heightAccel = 0.25f;
        const float r = static_cast<float>(RandRange(0, 4));
        // Starts up to 4 units from a centre raised by 20. For a = 90 and r = 4 the point is (4,
        // -20).
        prim->base.x = GetSin(a) * r;
        prim->base.y = -(GetCos(a) * r) - 20.0f;
        if (tint != 0) {
            // Blue is left alone, so any nonzero tint pushes the flare towards blue.
            prim->red = 120;
            prim->green = 120;
        }
        prim->alpha = 0.0f;
        // An eighth of the maximum, so full alpha takes eight steps, within even the shortest life
        // of 10.
        prim->alphaSpeed = prim->alphaMax * 0.125f;
        prim->bands[0].enabled = 0;
        SetPrimTextures(prim, {i % 2 == 0 ? "effect\\lens1.tga" : "effect\\lens2.tga"});
    }
}

void CTalEffect::ProcessHit3() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_hit3.wav");
    const int heading = FrontHeading();
    // A narrow tube and a wider cone share heading and life. Both start with no height and are
    // drawn out by their height speed.
    HitFrontRing(*this, heading, {15, 1.5f, 1.5f, 0.0f, 0.5f, 0.2f, 3, "effect\\lens2.tga"});
    HitFrontRing(*this, heading, {15, 4.0f, 1.5f, 0.0f, 0.25f, 0.2f, 3, "effect\\lens2.tga"});
    HitShrinkingSparks(*this, heading, 8, 80, 199);
}

void CTalEffect::ProcessHit4() {
    HitScreenAnchor(*this);
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_hit4.wav");
    const int heading = FrontHeading();
    HitFrontRing(*this, heading, {15, 4.0f, 0.5f, 0.0f, 0.25f, 0.15f, 3, "effect\\lens2.tga"});
    HitShrinkingSparks(*this, heading, 5, 60, 149);
}

void CTalEffect::ProcessHit5() {
    HitScreenAnchor(*this);
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_hit5.wav");
    // Uses the larger sizes; ProcessHit6 runs the same cross at about half of them, with slower
    // growth.
    HitCrossedFlashes(*this, {20, 24, 30, 39, 2.5f});
}

void CTalEffect::ProcessHit6() {
    HitScreenAnchor(*this);
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_hit6.wav");
    HitCrossedFlashes(*this, {10, 14, 15, 19, 1.7f});
}
