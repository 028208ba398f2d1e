/*
 * Launches sprites and textured primitives that fly from an effect to its target point, or that
 * flash and glow at the owner's place. Each method picks its frames from the effect's frame
 * counter, plays its sound if it has one, launches a primitive and fills it in. The flight helpers
 * turn distance into speed by dividing by the primitive's lifetime, so the lifetime must be set
 * before they are called. Sprites copy their state to the segments as the last step, once
 * everything else is set.
 */
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <string>

namespace {

// A lifetime of 0 counts as one frame, which avoids a division by zero and returns the full value.
float BoltPerFrame(float v, int frames) { return v / static_cast<float>(frames != 0 ? frames : 1); }

void BoltSprite(CEffectPrim* prim, const char* stem) {
    prim->SetSprName(std::string(stem) + ".spr");
    prim->SetActName(std::string(stem) + ".act");
}

// Turns the primitive toward the effect's target point: its facing, then
// the heading the kinds read.
void BoltAim(const CTalEffect& effect, CEffectPrim* prim) {
    prim->FaceTo(effect.targetPoint.x, effect.targetPoint.z);
    prim->direction = -prim->angle;
}

// Aimed, the facing mirrored, and moving backward along the heading so that
// the target is reached at the end of the lifetime.
void BoltAimBackward(const CTalEffect& effect, CEffectPrim* prim) {
    // The heading is stored before the facing is mirrored, so the flight still follows the true
    // direction. A facing of 30 becomes 150, and 270 becomes -90 and then 270 again.
    BoltAim(effect, prim);
    prim->angle = 180.0f - prim->angle;
    if (prim->angle < 0.0f) prim->angle += 360.0f;
    // At a distance of 30 and a lifetime of 15 the speed is -2 a frame.
    prim->speed = -BoltPerFrame(prim->DistanceTo(effect.targetPoint.x, effect.targetPoint.z), prim->lifeTime);
    prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
}

// The arc of a kind-8 bolt toward the target: its travel and lift, its swing
// off the path and the axis the swing turns about.
void BoltFlight(const CTalEffect& effect, CEffectPrim* prim, float roll) {
    prim->paramFloat14 = prim->DistanceTo(effect.targetPoint.x, effect.targetPoint.z);
    BoltAim(effect, prim);
    prim->speed = BoltPerFrame(prim->paramFloat14, prim->lifeTime);
    prim->paramFloat2 = 3.5f;
    // The change per frame is twice the start value spread over the life, with the sign turned.
    // For 40 frames it is -0.175, in all -7, which takes 3.5 through zero at half time to -3.5.
    // The pitch pair below does the same from -2 to 2 in steps of 0.1.
    prim->paramFloat3 = BoltPerFrame(3.5f, prim->lifeTime) * -2.0f;
    prim->pitchSpeed = -2.0f;
    prim->pitchAccel = BoltPerFrame(-2.0f, prim->lifeTime) * -2.0f;
    prim->spin = roll;
    prim->matrix.MakeYRotation(GetRadian(PrimToInt(prim->direction)));
    // Read only after the rotation is built, since the axis is the matrix's third row turned to
    // the heading.
    prim->paramVec = prim->matrix.Row(2) + prim->matrix.Translation();
    prim->axis = prim->paramVec;
}

// Bolts by level: count, first roll and the roll step of the fan.
struct BoltFan {
    // The bolt number counts from 1 and the roll is start + step * number, so level 3 gives 0, 90
    // and 180 degrees.
    int count;
    int start;
    int step;
};

BoltFan BoltFanOfLevel(int level) {
    switch (level) {
        // One bolt flies straight (roll 0).
        case 1: return {1, 0, 0};
        case 2: return {2, -90, 180};
        case 3: return {3, -90, 90};
        case 4: return {4, -90, 60};
        case 5: return {5, -90, 45};
        case 6: return {6, -90, 30};
        case 7: return {7, -90, 25};
        // Any level outside 1 to 7 has no bolts, and the strike then returns before it plays a
        // sound.
        default: return {0, 0, 0};
    }
}

}  // namespace

void CTalEffect::ProcessSpiritStrike(bool variant) {
    const BoltFan fan = BoltFanOfLevel(level);
    // Bolts leave eleven frames apart: frame 6 gives 11 and bolt 1, frame 17 gives 22 and bolt 2,
    // and so on up to the count for the level.
    const int t = frameCounter + 5;
    if (t % 11 != 0) return;
    const int k = t / 11;
    if (k < 1 || k > fan.count) return;
    PlayEffectWave("effect\\EF_SpiritStrike.wav");
    CEffectPrim* prim = LaunchPrim(8);
    if (!prim) return;
    // Must come before BoltFlight, which divides by it.
    prim->lifeTime = 40;
    prim->base = {0.0f, -10.0f, 0.0f};
    BoltFlight(*this, prim, static_cast<float>(fan.start + fan.step * k));
    prim->scale = 2.75f;
    BoltSprite(prim, variant ? "\xc0\xcc\xc6\xd1\xc6\xae\\particle5" : "\xc0\xcc\xc6\xd1\xc6\xae\\particle1");  // 이팩트\particle5, 이팩트\particle1
    prim->segmentCount = 12;
    prim->CopyToSegments();
}

void CTalEffect::ProcessWaterBallSprite() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\wizard_waterball_chulung.wav");
    CEffectPrim* prim = LaunchPrim(8);
    if (!prim) return;
    BoltSprite(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\Waterball");  // 이팩트\Waterball
    prim->lifeTime = 40;
    prim->base = {0.0f, -10.0f, 0.0f};
    // Roll 0, the same as a single strike bolt.
    BoltFlight(*this, prim, 0.0f);
    prim->scale = 0.75f;
    prim->segmentCount = 12;
    prim->CopyToSegments();
}

void CTalEffect::ProcessFireBallSpear() {
    float alpha;
    switch (frameCounter) {
        // A negative alpha marks the first spear, which keeps the opacity it was launched with.
        // The three that follow at four-frame steps are fainter each time, like a trail.
        case 0: alpha = -1.0f; break;
        case 4: alpha = 180.0f; break;
        case 8: alpha = 130.0f; break;
        case 12: alpha = 80.0f; break;
        default: return;
    }
    PlayEffectWave("effect\\EF_FireBall.wav");
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 15;
    prim->motionFlags |= 0x120;
    prim->base = {0.0f, -15.0f, 0.0f};
    BoltAimBackward(*this, prim);
    prim->scale = 1.0f;
    prim->animDelay = 1;
    if (alpha >= 0.0f) prim->alpha = alpha;
    BoltSprite(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\\xc3\xa2");  // 이팩트\창
    prim->CopyToSegments();
}

void CTalEffect::ProcessShockwaveTrap(int) {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\hunter_shockwavetrap.wav");
    CEffectPrim* prim = LaunchPrim(15);
    if (!prim) return;
    prim->lifeTime = 20;
    prim->motionFlags |= 0x400;
    prim->renderFlags |= 2;
    prim->width = prim->height = 3.5f;
    BoltAimBackward(*this, prim);
    prim->base.y = -5.0f;
    prim->alpha = 170.0f;
    SetPrimTextures(prim, {"effect\\thunder_center.bmp"});

    prim = LaunchPrim(15);
    // Both primitives share lifetime and target, so they get their speed in the same way and
    // travel together. If the first launch fails, the second is not tried.
    if (!prim) return;
    prim->lifeTime = 20;
    prim->motionFlags = 0x400;
    prim->renderFlags |= 2;
    prim->loopAnim = 1;
    prim->width = prim->height = 4.5f;
    BoltAimBackward(*this, prim);
    prim->base.y = -5.0f;
    prim->animDelay = 1;
    SetPrimTextures(prim, {"effect\\thunder_ball_a.bmp", "effect\\thunder_ball_b.bmp", "effect\\thunder_ball_c.bmp",
                           "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"});
}

void CTalEffect::ProcessThunderPang(bool variant) {
    // Runs every frame, so primitives launched later start where the owner is then. Without an
    // owner the effect stays where it is.
    if (owner) std::copy_n(owner->pos, 3, pos);
    if (frameCounter % 20 == 0) {
        CEffectPrim* prim = LaunchPrim(15);
        // A failed flash only skips itself; the longer glow on frame 10 must still get its chance.
        // Flashes start every 20 frames from 0 and live 10, so each is followed by a gap of the
        // same length.
        if (prim) {
            prim->lifeTime = 10;
            prim->renderFlags |= 2;
            prim->renderFlags |= 0x200;
            prim->base.y = -5.0f;
            prim->widthSpeed = prim->heightSpeed = 2.5f;
            prim->switchFrame = 10;
            prim->switchWidthSpeed = prim->switchHeightSpeed = 0.0f;
            prim->switchWidthAccel = prim->switchHeightAccel = 0.0f;
            prim->fadeOutFrame = 1;
            SetPrimTextures(prim, {variant ? "effect\\pokjuk_d.bmp" : "effect\\thunder_pang.bmp"});
        }
    }
    if (frameCounter != 10) return;
    CEffectPrim* prim = LaunchPrim(15);
    if (!prim) return;
    prim->lifeTime = 300;
    prim->renderFlags |= 0x200;
    prim->renderFlags |= 2;
    prim->base.y = -5.0f;
    prim->loopAnim = 1;
    prim->width = prim->height = 7.5f;
    prim->animDelay = 1;
    // Both lists have five pictures, so the loop keeps its length; the variant puts the soft twirl
    // between the ball pictures.
    if (variant)
        SetPrimTextures(prim, {"effect\\twirl_soft.bmp", "effect\\thunder_ball_b.bmp", "effect\\twirl_soft.bmp",
                               "effect\\thunder_ball_c.bmp", "effect\\twirl_soft.bmp"});
    else
        SetPrimTextures(prim, {"effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
                               "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp",
                               "effect\\thunder_ball_f.bmp"});
}
