// Sprites apart from the argument table: one that turns to the screen
// direction of the effect, ground sprites held where the effect started,
// ghosts and bats launched one a frame, and groups of three particle sparks.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <string>

namespace {

constexpr int kFacingLayers = 4;
// The spark particles live a second.
constexpr int kFacingSparkLife = 60;

// The sprite and its action file share one stem, so both must exist under the same name.
void FacingSpriteName(CEffectPrim& prim, const char* stem) {
    const std::string name = stem;
    prim.SetSprName(name + ".spr");
    prim.SetActName(name + ".act");
}

// Only the first band is used by these sprites, and the caller fills that one itself.
void FacingLayersAfterFirstOff(CEffectPrim& prim) {
    for (int i = 1; i < kFacingLayers; ++i) prim.bands[i].enabled = 0;
}

struct FacingGroundSprite {
    float size;
    // Subtracted from the effect's y, where smaller is higher: with y at 10 and a value of 5, the
    // sprite is held at 5.
    float lowered;  // the held point's height above the effect
    float alpha;
    const char* sprite;
};

// Held at the effect's place of its first frame.
void FacingGround(CTalEffect& effect, const FacingGroundSprite& look) {
    // Tested before following, unlike in the other methods here, so the owner's place is taken
    // once and the effect is not moved again by this code.
    if (effect.frameCounter != 0) return;
    effect.FollowOwner();
    CEffectPrim* prim = effect.LaunchPrim(51);
    if (!prim) return;
    prim->lifeTime = effect.lifeTime;
    RingBand& band = prim->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.amplitude = 0.0f;
    prim->scale = look.size;
    band.points[2] = {effect.pos[0], effect.pos[1] - look.lowered, effect.pos[2]};
    band.reached[4] = 0;
    prim->alpha = look.alpha;
    FacingSpriteName(*prim, look.sprite);
    prim->animDelay = 4;
    prim->SetAction(0, 16, 0);
    prim->CopyToSegments();
    FacingLayersAfterFirstOff(*prim);
}

// The colour of a burst particle; other variants keep white.
void FacingBurstColour(CEffectPrim& prim, uint8_t variant) {
    // The greys draw one number and give it to all three channels. Variant 0 draws red and blue
    // separately under full green, so its tints vary but stay greenish.
    switch (variant) {
        case 0:
            prim.red = CTalEffect::RandRange(160, 240);
            prim.green = 255;
            prim.blue = CTalEffect::RandRange(160, 240);
            return;
        case 1: prim.red = prim.green = prim.blue = CTalEffect::RandRange(200, 254); return;
        case 2: prim.red = prim.green = prim.blue = CTalEffect::RandRange(20, 119); return;
        default: return;
    }
}

// The flight of one spark particle turned by roll degrees: it faces the
// point, swings out by its radius and sinks back over its life.
void FacingSparkFlight(CEffectPrim& prim, float faceX, float faceZ, float roll) {
    // The caller must have set paramFloat14, the travel, before this, and must give the particle
    // the same 60-frame life that the rates here are divided by.
    prim.FaceTo(faceX, faceZ);
    prim.direction = -prim.angle;
    constexpr float life = static_cast<float>(kFacingSparkLife);
    // A travel of 30 gives a speed of 1.0 a frame, which adds up to 60, twice the travel, over the
    // life.
    prim.speed = prim.paramFloat14 / life * 2.0f;
    prim.paramFloat2 = 2.0f;
    // Over 60 frames this change adds up to -4, taking 2 through zero at half time to -2. The
    // pitch pair turns round in the same way, from -2 to 2.
    prim.paramFloat3 = prim.paramFloat2 / life * -2.0f;
    prim.pitchSpeed = -2.0f;
    prim.pitchAccel = prim.pitchSpeed / life * -2.0f;
    prim.spin = roll;
    // The heading is cut to whole degrees for the rotation, and the axis below is read from the
    // finished matrix.
    prim.matrix.MakeYRotation(GetRadian(PrimToInt(prim.direction)));
    const Vector3 forward = prim.matrix.Row(2);
    const Vector3 moved = prim.matrix.Translation();
    prim.paramVec = {forward.x + moved.x, forward.y + moved.y, forward.z + moved.z};
    prim.axis = prim.paramVec;
}

void FacingSparkFinish(CEffectPrim& prim) {
    FacingSpriteName(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\particle1");  // 이팩트\particle1
    prim.segmentCount = 7;
    prim.CopyToSegments();
}

// One particle per roll: two swing to opposite sides and one goes between them.
constexpr float kFacingSparkRolls[3] = {-90.0f, 0.0f, 90.0f};

}  // namespace

void CTalEffect::ProcessFacingSprite(uint8_t variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    if (variant == 0) PlayEffectWave("effect\\mon_\xc4\xa7\xc5\xf5\xb0\xe6.wav");  // effect\mon_침투경.wav
    CEffectPrim* prim = LaunchPrim(46);
    if (!prim) return;
    prim->lifeTime = lifeTime;
    prim->bands[0].enabled = 1;
    prim->bands[0].amplitude = 0.0f;
    // The first band keeps the target point as it was on frame 0.
    prim->bands[0].points[2] = targetPoint;
    // Stays null for variant 0, which sets its look inside the switch and so skips the shared look
    // below. The other named variants only choose a sprite and take that shared look.
    const char* sprite = nullptr;
    switch (variant) {
        case 0:
            prim->alpha = 200.0f;
            FacingSpriteName(*prim, "\xc0\xcc\xc6\xd1\xc6\xae\\\xc4\xa7\xc5\xf5\xb0\xe6_");  // 이팩트\침투경_
            prim->animDelay = 2;
            prim->scale = 2.5f;
            break;
        case 1: sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\wink"; break;  // 이팩트\wink
        case 2: sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\fvoice"; break;  // 이팩트\fvoice
        case 12: sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc7\xe5\xb5\xe5\xb7\xb9\xb5\xe5\xbd\xba\xc7\xc7\xbe\xee"; break;  // 이팩트\헌드레드스피어
        default: break;
    }
    if (sprite) {
        FacingSpriteName(*prim, sprite);
        prim->animDelay = 6;
        prim->scale = 1.0f;
        prim->loopAnim = 0;
        prim->motionFlags |= 0x200;
    }
    prim->renderFlags |= 0x200;
    // Maps a quarter turn to an action: a direction of 200 gives index 2 and action 0. The
    // direction must lie in 0 to 359, or the index leaves the table.
    static constexpr int kQuarterActions[4] = {2, 1, 0, 3};
    prim->SetAction(kQuarterActions[ScreenDirection() / 90], 16, 1);
    prim->CopyToSegments();
    FacingLayersAfterFirstOff(*prim);
}

// The values are scale, height above the effect, opacity and sprite, in the order of the struct's
// fields.
void CTalEffect::ProcessDemonstration() {
    FacingGround(*this, {1.2f, 1.0f, 200.0f,
                         "\xc0\xcc\xc6\xd1\xc6\xae\\\xb5\xa5\xb8\xf3\xbd\xba\xc6\xae\xb7\xb9\xc0\xcc\xbc\xc7"});  // 이팩트\데몬스트레이션
}

void CTalEffect::ProcessRingSprite() { FacingGround(*this, {1.5f, 5.0f, 250.0f, "\xc0\xcc\xc6\xd1\xc6\xae\\ring"}); }  // 이팩트\ring

void CTalEffect::ProcessGhostBats(uint8_t variant) {
    FollowOwner();
    // One primitive a frame for frames 0 to 9, ten in all.
    if (frameCounter >= 10) return;
    CEffectPrim* prim = LaunchPrim(84);
    if (!prim) return;
    prim->lifeTime = lifeTime;
    RingBand& band = prim->bands[0];
    band.ticks = 0;
    band.enabled = 1;
    prim->scale = 1.5f;
    // Taken from the effect on the launch frame, so with a moving owner the ten start at different
    // places.
    band.points[0] = {pos[0], pos[1], pos[2]};
    band.startAngle = 0;
    band.tilt = 0;
    // Bats of variant 2 start high above and swoop down.
    const float drop = static_cast<float>(3 * (10 - frameCounter));
    band.reached[0] = variant == 2 ? 2 : 1;
    // The value falls by 3 a frame, from 30 on frame 0 to 3 on frame 9. For variant 2 only the
    // first bat gets 250 in place of 30; the next one has 27.
    band.heights[1] = variant == 2 && frameCounter == 0 ? 250.0f : drop;
    // The raw variant is kept here as well, since reached[0] above tells only variant 2 from the
    // rest.
    band.reached[2] = variant;
    band.size = 16.0f;
    band.amplitude = 4.0f;
    prim->alpha = 0.0f;
    FacingSpriteName(*prim, variant == 0 ? "\xc0\xcc\xc6\xd1\xc6\xae\\\xc0\xaf\xb7\xc9"  // 이팩트\유령
                                         : "\xc0\xcc\xc6\xd1\xc6\xae\\\xb9\xda\xc1\xe3");  // 이팩트\박쥐
    prim->animDelay = 2;
    prim->renderFlags |= 0x200;
    prim->SetAction(0, 16, 1);
    prim->CopyToSegments();
    FacingLayersAfterFirstOff(*prim);
}

void CTalEffect::ProcessParticleSparks() {
    if (frameCounter != 0) return;
    for (float roll : kFacingSparkRolls) {
        CEffectPrim* prim = LaunchPrim(8);
        // A failed launch ends the whole group, so the remaining rolls are not tried.
        if (!prim) return;
        prim->lifeTime = kFacingSparkLife;
        prim->base = {targetPoint.x - pos[0], -10.0f, targetPoint.z - pos[2]};
        // Measured to the midpoint between effect and target. FacingSparkFlight doubles the speed
        // it derives from this, so it has to be set before that call.
        prim->paramFloat14 = prim->DistanceTo((pos[0] + targetPoint.x) / 2.0f, (pos[2] + targetPoint.z) / 2.0f);
        // Away from the target: its mirror image through the effect.
        FacingSparkFlight(*prim, 2.0f * pos[0] - targetPoint.x, 2.0f * pos[2] - targetPoint.z, roll);
        prim->red = RandRange(160, 240);
        prim->green = RandRange(160, 240);
        prim->blue = 255;
        prim->scale = 1.5f + 0.1f * static_cast<float>(RandRange(0, 5));
        FacingSparkFinish(*prim);
    }
}

void CTalEffect::ProcessParticleBurst(uint8_t variant) {
    // Three particles on each of frames 0 to 4, fifteen if every launch succeeds.
    if (frameCounter < 0 || frameCounter > 4) return;
    for (float roll : kFacingSparkRolls) {
        CEffectPrim* prim = LaunchPrim(8);
        if (!prim) return;
        prim->lifeTime = kFacingSparkLife;
        prim->base = {0.0f, -10.0f, 0.0f};
        prim->paramFloat14 = prim->DistanceTo(pos[0], pos[2]);
        // The sideways offsets: z drawn first.
        const float dz = static_cast<float>(RandRange(0, 6) - 3);
        // Two separate statements fix the order of the random draws; C++ leaves the order open if
        // both are written as arguments of one call.
        const float dx = static_cast<float>(RandRange(0, 6) - 3);
        FacingSparkFlight(*prim, pos[0] + dx, pos[2] + dz, roll);
        FacingBurstColour(*prim, variant);
        // The scale is drawn after the offsets and the colour, so moving this line would change
        // which random numbers each of them gets.
        prim->scale = 1.0f + 0.1f * static_cast<float>(RandRange(0, 5));
        // Comes last because it copies the particle to its segments, and colour and scale must be
        // set by then.
        FacingSparkFinish(*prim);
    }
}
