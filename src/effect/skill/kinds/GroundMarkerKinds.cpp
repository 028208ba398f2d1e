/*
 * Launches marks, rings and bursts at ground level and keeps the lasting ones in place. Process
 * methods look at frameCounter to decide whether to launch, let the Marker helpers fill a
 * primitive's fields, and then give it its texture. Those that track the owner call FollowOwner
 * first and, for the flat marks, MarkerOnGround last, so the ground height is taken at the new
 * position. The endless marks rewind the shared frameCounter to relaunch themselves. The magic
 * circle instead keeps steering its first child through that child's switched flag.
 */
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace {

constexpr const char* kMarkerLockOnTexture = "effect\\LockOn128.tga";
constexpr const char* kMarkerRingBlue = "effect\\ring_blue.tga";
constexpr const char* kMarkerRingYellow = "effect\\ring_yellow.tga";
constexpr const char* kMarkerWaterWave = "effect\\wizard_waterball_chulung.wav";
// Endless markers start again one frame before their primitive of 9999 frames ends.
constexpr int kMarkerRestartFrame = 9998;

// Spreads v over a life. A zero life counts as one frame, so the whole of v comes back and nothing
// is divided by zero.
float MarkerPerFrame(float v, int frames) { return v / static_cast<float>(frames != 0 ? frames : 1); }

// Just above the ground under the effect (height 0 off the map).
void MarkerOnGround(CTalEffect& effect) {
    const CWorld* world = tal::CurrentWorld();
    const float ground = world ? world->GetHeight(effect.pos[0], effect.pos[2]) : 0.0f;
    // Smaller y is higher, so this lifts the mark 2 units clear of the ground. It overwrites
    // pos[1] from pos[0] and pos[2], so call it after anything that moves the effect. Without a
    // world the result is -2.
    effect.pos[1] = ground - 2.0f;
}

// A flat mark of kind 15 lying on the ground, turning yawSpeed a frame.
CEffectPrim* MarkerFlatMark(CTalEffect& effect, int frames, float yaw, float yawSpeed, float side) {
    CEffectPrim* prim = effect.LaunchPrim(15);
    // The caller receives null when the launch fails and otherwise still has to set colour and
    // texture.
    if (!prim) return nullptr;
    prim->lifeTime = frames;
    prim->direction = yaw;
    prim->paramFloat12 = yawSpeed;
    prim->spin = 90.0f;
    prim->width = prim->height = side;
    return prim;
}

// The shrinking lock-on mark; the magic circle is the same without colour.
CEffectPrim* MarkerLockOnMark(CTalEffect& effect, float yaw, float yawSpeed, int switchFrame) {
    CEffectPrim* prim = MarkerFlatMark(effect, effect.lifeTime, yaw, yawSpeed, 30.0f);
    if (!prim) return nullptr;
    prim->motionFlags |= 0x800;
    // The side starts at 30 and loses 1 a frame until switchFrame, when the zero speeds and
    // accelerations below freeze it. Switching at 20 leaves about 10, and at 22 about 8.
    prim->widthSpeed = prim->heightSpeed = -1.0f;
    prim->switchFrame = switchFrame;
    prim->switchWidthSpeed = prim->switchHeightSpeed = 0.0f;
    prim->switchWidthAccel = prim->switchHeightAccel = 0.0f;
    return prim;
}

void MarkerBlastRing(CTalEffect& effect, int frames, int fadeOutFrame, const char* texture) {
    CEffectPrim* prim = effect.LaunchPrim(12);
    if (!prim) return;
    prim->lifeTime = frames;
    prim->renderFlags |= 0x200;
    prim->pitch = 90.0f;
    prim->paramFloat15 = 1.75f;
    // Half of the starting value is lost over the life: with 30 frames the step is about -0.029,
    // which takes 1.75 down to 0.875.
    prim->paramFloat16 = MarkerPerFrame(1.75f, frames) * -0.5f;
    prim->paramFloat4 = 12.0f;
    prim->alpha = 0.0f;
    // Depends on the alphaMax the launch left in place, and reaches it in 15 steps. Setting
    // another maximum later would not change this speed.
    prim->alphaSpeed = prim->alphaMax / 15.0f;
    prim->fadeOutFrame = fadeOutFrame;
    prim->CopyToSegments();
    CTalEffect::SetPrimTextures(prim, {texture});
}

void MarkerBlastBurst(CTalEffect& effect, int frames, int fadeOutFrame, const char* texture) {
    CEffectPrim* prim = effect.LaunchPrim(14);
    if (!prim) return;
    prim->lifeTime = frames;
    prim->paramFloat15 = 1.15f;
    prim->paramFloat16 = MarkerPerFrame(1.15f, frames) * -0.5f;
    prim->paramFloat12 = 3.0f;
    prim->alpha = 0.0f;
    prim->alphaSpeed = prim->alphaMax / 15.0f;
    prim->fadeOutFrame = fadeOutFrame;
    CTalEffect::SetPrimTextures(prim, {texture});
}

// The flat blue ring that spreads from the owner's feet.
void MarkerSpreadingRing(CTalEffect& effect) {
    CEffectPrim* prim = effect.LaunchPrim(12);
    if (!prim) return;
    prim->lifeTime = 30;
    prim->base.y = -1.0f;
    prim->paramFloat4 = 8.0f;
    prim->pitch = 90.0f;
    prim->matrix.MakeXRotation(GetRadian(90));
    prim->paramFloat15 = 1.0f;
    prim->paramFloat16 = MarkerPerFrame(1.0f, prim->lifeTime) * -0.5f;
    // Fades over the second half, from frame 15 of 30. Callers launch a ring every 14 frames, so
    // up to three are visible at once, each at another stage.
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 2;
    prim->CopyToSegments();
    CTalEffect::SetPrimTextures(prim, {kMarkerRingBlue});
}

void MarkerTurningRing(CTalEffect& effect, float radius, float yawSpeed, float height) {
    CEffectPrim* prim = effect.LaunchPrim(13);
    if (!prim) return;
    prim->lifeTime = effect.lifeTime;
    prim->paramFloat1 = 36.0f;
    // Both radii get the same value, so the ring is a straight cylinder and not a cone.
    prim->paramFloat5 = prim->paramFloat4 = radius;
    prim->paramFloat12 = yawSpeed;
    prim->height = height;
    prim->alpha = 0.0f;
    prim->alphaMax = 128.0f;
    prim->alphaSpeed = 128.0f / 6.0f;
    // Six steps in and the last six frames out, so the effect's lifeTime has to be more than 12
    // for a steady stretch between.
    prim->fadeOutFrame = prim->lifeTime - 6;
    CTalEffect::SetPrimTextures(prim, {kMarkerRingBlue});
}

// The magic circle's switch frame and turn by the effect's frame: from each
// start frame on, the next switch and its turn.
struct MarkerCircleStage {
    int from;
    int switchFrame;
    float turn;
};
// Kept from the latest start to the earliest because the first match wins; in ascending order, 300
// would match for all later frames. At frame 700 the entry for 500 applies, giving switch frame
// 998 and turn -4.5.
constexpr MarkerCircleStage kMarkerCircleStages[] = {
    {2000, 1, 4.5f}, {1500, 1998, -4.5f}, {1000, 1498, 4.5f}, {500, 998, -4.5f}, {300, 498, 4.5f}};

}  // namespace

void CTalEffect::ProcessTeleportRing() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_Teleportation.wav");
    CEffectPrim* prim = LaunchPrim(13);
    if (!prim) return;
    prim->lifeTime = 60;
    prim->motionFlags |= 1;
    prim->paramFloat5 = prim->paramFloat4 = 4.0f;
    prim->heightSpeed = 5.0f;
    prim->heightAccel = 0.25f;
    prim->paramFloat12 = 2.0f;
    prim->fadeOutFrame = 0;
    SetPrimTextures(prim, {kMarkerRingBlue});
}

void CTalEffect::ProcessReadyPortalRings() {
    // Frame 0 passes too, so the first ring and its sound come at once.
    if (frameCounter % 14 != 0) return;
    PlayEffectWave("effect\\EF_ReadyPortal.wav");
    MarkerSpreadingRing(*this);
}

void CTalEffect::ProcessBlueRingPillar() {
    if (frameCounter == 0) {
        // Two nested cylinders with different speeds and heights stand for the whole effect, while
        // the flat rings keep spreading below them.
        MarkerTurningRing(*this, 3.5f, 4.0f, 40.0f);
        MarkerTurningRing(*this, 4.0f, 5.0f, 50.0f);
    }
    if (frameCounter % 14 == 0) MarkerSpreadingRing(*this);
}

void CTalEffect::ProcessLockOn() {
    FollowOwner();
    if (frameCounter == 0) {
        // The two marks differ only in a 45-degree starting yaw. They turn at the same speed, so
        // that offset holds.
        for (float yaw : {0.0f, 45.0f}) {
            CEffectPrim* prim = MarkerLockOnMark(*this, yaw, 4.5f, 20);
            if (!prim) break;
            prim->paramInt4 = 20;
            prim->red = 250;
            prim->green = 150;
            prim->blue = 150;
            // Green and blue start at 150 and reach zero in ten steps, turning the pale mark to a
            // strong red.
            prim->greenSpeed = prim->blueSpeed = -15;
            SetPrimTextures(prim, {kMarkerLockOnTexture});
        }
    }
    MarkerOnGround(*this);
}

void CTalEffect::ProcessWaterOut() {
    if (frameCounter != 0) return;
    PlayEffectWave(kMarkerWaterWave);
    CEffectPrim* prim = LaunchPrim(15);
    if (!prim) return;
    prim->lifeTime = lifeTime;
    prim->motionFlags = 0x100;
    prim->renderFlags |= 2;
    prim->loopAnim = 1;
    prim->width = prim->height = 3.5f;
    // Negative y is upwards, so the water rises 25 units over its life however long that is.
    prim->velocity.y = -MarkerPerFrame(25.0f, prim->lifeTime);
    prim->base.y = -5.0f;
    prim->animDelay = 5;
    SetPrimTextures(prim, {"effect\\water_out_a.bmp", "effect\\water_out_b.bmp", "effect\\water_out_c.bmp"});
}

void CTalEffect::ProcessYellowRingPulse() {
    // Each ring lives 60 frames and a new one comes every 25, so the pulses overlap.
    if (frameCounter % 25 != 0) return;
    CEffectPrim* prim = LaunchPrim(13);
    if (!prim) return;
    prim->lifeTime = 60;
    prim->paramFloat12 = 1.5f;
    prim->paramFloat13 = 0.03f;
    prim->paramFloat5 = 10.5f;
    prim->paramFloat6 = -0.12f;
    prim->paramFloat8 = 0.003f;
    prim->paramFloat7 = -0.12f;
    prim->paramFloat9 = 0.003f;
    prim->paramFloat4 = 7.5f;
    prim->height = 7.5f;
    prim->alpha = 240.0f;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 2;
    // The shared values above are pulse settings, and this block has to follow them to override
    // them. Zeroing the four rates keeps the first ring still, and the fade is worked out again
    // from the longer life: 1000 frames would fade from 900.
    if (frameCounter == 0) {
        // The first ring stands for the whole effect.
        prim->lifeTime = lifeTime;
        prim->paramFloat6 = prim->paramFloat8 = prim->paramFloat7 = prim->paramFloat9 = 0.0f;
        prim->paramFloat5 = 11.0f;
        prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 10;
    }
    SetPrimTextures(prim, {kMarkerRingYellow});
}

void CTalEffect::ProcessLockOnLevel() {
    FollowOwner();
    // Rewinding before the launch test makes the new mark appear in this same call, while the old
    // one still has its last frame, so there is no blink.
    if (frameCounter == kMarkerRestartFrame) frameCounter = 0;
    if (frameCounter == 0) {
        CEffectPrim* prim = MarkerFlatMark(*this, 9999, 0.0f, 4.5f, 4.0f);
        if (prim) {
            // Level 11 has to be caught before the formula, which would clamp it to plain red like
            // level 10.
            if (level == 11) {
                prim->red = 0;
                prim->green = 250;
                prim->blue = 0;
            } else {
                // Levels above 10 would make the channels negative.
                const int pale = std::clamp((10 - level) * 25, 0, 250);
                // Higher levels look redder: level 1 gives 225 for green and blue, level 4 gives
                // 150 and level 10 gives 0.
                prim->red = 250;
                prim->green = prim->blue = pale;
            }
            SetPrimTextures(prim, {kMarkerLockOnTexture});
        }
    }
    MarkerOnGround(*this);
}

void CTalEffect::ProcessPartyMark() {
    FollowOwner();
    // Uses the same restart as ProcessLockOnLevel; this mark has no yaw speed.
    if (frameCounter == kMarkerRestartFrame) frameCounter = 0;
    if (frameCounter == 0) {
        CEffectPrim* prim = MarkerFlatMark(*this, 9999, 0.0f, 0.0f, 4.0f);
        if (prim) {
            prim->red = 50;
            prim->green = 50;
            prim->blue = 253;
            SetPrimTextures(prim, {"effect\\party.tga"});
        }
    }
    MarkerOnGround(*this);
}

void CTalEffect::ProcessWaterBallRings() {
    if (frameCounter != 0) return;
    ListenerCue(kMarkerWaterWave);
    MarkerBlastRing(*this, 30, 10, kMarkerRingBlue);
    MarkerBlastBurst(*this, 30, 10, "effect\\ice.tga");
    // A second ring with the same fade frame but a life of 20 slows down faster, so the two rings
    // separate as they spread.
    MarkerBlastRing(*this, 20, 10, kMarkerRingBlue);
}

void CTalEffect::ProcessKingsGrace() {
    FollowOwner();
    if (frameCounter != 0) return;
    // Four primitives a quarter turn apart; the angle goes into heights[6].
    for (int a : {0, 90, 180, 270}) {
        CEffectPrim* prim = LaunchPrim(171);
        if (!prim) return;
        prim->renderFlags = 5;
        prim->lifeTime = lifeTime;
        RingBand& band = prim->bands[0];
        band.enabled = 1;
        // Clears entries 0 to 10, so it must stay above the lines that set heights[6] and
        // heights[7].
        std::fill(band.heights, band.heights + 11, 0.0f);
        band.heights[6] = static_cast<float>(a);
        band.heights[7] = -8.0f;
        band.size = 8.0f;
        band.reached[0] = 1;
        band.alpha = 0;
        band.ticks = 0;
        prim->textureCount = 1;
        SetPrimTextures(prim, {"effect\\lg_kings_grace.tga"});
    }
}

void CTalEffect::ProcessBlastBreakRings() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_BlastBreak.wav");
    // The fade takes the last 15 frames, so lifeTime should be above 15. The closing ring below
    // has its own fixed 30 frames.
    MarkerBlastRing(*this, lifeTime, lifeTime - 15, kMarkerRingYellow);
    MarkerBlastBurst(*this, lifeTime, lifeTime - 15, "effect\\\xb4\xeb\xc6\xf8\xb9\xdf.tga");  // effect\대폭발.tga
    MarkerBlastRing(*this, 30, 15, kMarkerRingYellow);
}

void CTalEffect::ProcessMagicCircle() {
    FollowOwner();
    if (frameCounter == 0) {
        // Starts without turning; the first turn comes from the stage table, at frame 300 at the
        // earliest.
        CEffectPrim* prim = MarkerLockOnMark(*this, 0.0f, 0.0f, 22);
        if (prim) SetPrimTextures(prim, {"effect\\MagicCircle.bmp"});
    } else if (!Children().empty()) {
        // The front child is the circle itself, the only primitive this method launches. Had that
        // launch failed, the empty check would have skipped this branch.
        CEffectPrim* first = Children().front();
        for (const MarkerCircleStage& stage : kMarkerCircleStages) {
            if (frameCounter < stage.from) continue;
            // The mark reports each switch it made; the next one is set once.
            if (first->switched) {
                // Clearing switched afterwards is what makes this happen once per switch. Left
                // set, the same values would be written again on each frame.
                first->switchFrame = stage.switchFrame;
                first->paramFloat12 = stage.turn;
                first->switched = 0;
            }
            break;
        }
    }
    MarkerOnGround(*this);
}
