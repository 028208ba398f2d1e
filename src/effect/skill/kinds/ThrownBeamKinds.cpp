// Things sent from the caster toward a point or an actor: thrown item
// pictures and coins, white streaks, boomerangs and ivy shots, thunder
// sparks at the target, beams locked onto a target actor and volleys of
// streaks along the direction to the target. Each layer of the primitive is
// one flying piece; the primitive kind flies it.
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cmath>
#include <cstdint>

namespace {

// Sends pieces out from an effect or its target point by filling the layers of a freshly launched
// primitive, whose kind then moves them. The Process methods mostly pass a short row of settings
// to one of four helpers, for spinning pictures, single flights, beams and streak volleys. They
// read the effect's position and targetPoint at launch; for beams the y of targetPoint carries an
// actor id, not a height. Negative starting ticks hold a piece back, and random spreads in them
// keep the layers from moving in step.
constexpr const char* kThrownBoomerangWave = "effect\\cru_shield boomerang.wav";
constexpr const char* kThrownIvyWave = "effect\\mon_\xc5\xba\xc1\xf6\xbd\xc5\xc5\xeb.wav";  // effect\mon_탄지신통.wav
constexpr const char* kThrownCenterTexture = "effect\\alpha_center.tga";
constexpr const char* kThrownCloudTexture = "effect\\cloud11.tga";

float ThrownRand(int low, int high) { return static_cast<float>(CTalEffect::RandRange(low, high)); }
int16_t ThrownRandAngle() { return static_cast<int16_t>(CTalEffect::RandRange(0, 359)); }

// Layers the kind should carry along but not draw.
void ThrownQuietLayers(CEffectPrim& p) {
    // Starts at 1 because layer 0 is the flying piece. The others stay enabled with alpha 0,
    // unlike in the beams, where they are disabled.
    for (int i = 1; i < 4; ++i) {
        p.bands[i].enabled = 1;
        p.bands[i].alpha = 0;
    }
}

// Ground distance from the effect to its target point.
float ThrownGroundDistance(const CTalEffect& e) {
    // Height is left out on purpose: callers need the length along the ground, and a target
    // straight above gives 0.
    const float dx = e.targetPoint.x - e.pos[0];
    const float dz = e.targetPoint.z - e.pos[2];
    return FloatSqrt(dx * dx + dz * dz);
}

// One thrown picture per layer, spinning out of the target point.
struct ThrownSpin {
    // In the notes on these settings structs, pointHeight[n] means heights[n] and pointDone[n]
    // means reached[n] of the band; height goes into amplitude and radius into size.
    float growth;  // pointHeight[0]
    float speed;   // pointHeight[1]
    uint8_t style;
};

// Here the frame test comes before FollowOwner, so the effect follows its owner only on frame 0,
// whereas ThrownFly follows on every call.
void ThrownSpinLayers(CTalEffect& e, const char* texture, const ThrownSpin& spin) {
    if (e.frameCounter != 0) return;
    e.FollowOwner();
    CEffectPrim* p = e.LaunchKindPrim(43, {texture});
    if (!p) return;
    // Raises the effect itself by 12 units, and only after a successful launch. The layers below
    // start at targetPoint, so this doesn't move them.
    e.pos[1] -= 12.0f;
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.points[0] = e.targetPoint;
        // Start ticks run from -18 to -47, drawn per layer, so the four pictures set off at
        // different moments.
        band.ticks = -18 - CTalEffect::RandRange(0, 29);
        band.size = 12.0f;
        band.heights[0] = spin.growth;
        band.tilt = ThrownRandAngle();
        band.arc = ThrownRandAngle();
        band.startAngle = ThrownRandAngle();
        band.heights[2] = ThrownRand(0, 359);
        band.heights[1] = spin.speed;
        band.alpha = 0;
        band.reached[0] = spin.style;
    }
}

// A boomerang or ivy shot flying from the effect to the target point.
struct ThrownFlight {
    // Filled by position in the callers. A null wave means a flight without sound, and negative
    // ticks delay the start.
    int kind;
    const char* texture;
    const char* wave;
    int32_t ticks;
    float size;
    int16_t alpha;
    uint8_t trail;  // pointDone[2]
};

void ThrownFly(CTalEffect& e, const ThrownFlight& f) {
    e.FollowOwner();
    if (e.frameCounter != 0) return;
    if (f.wave) e.PlayEffectWave(f.wave);
    CEffectPrim* p = e.LaunchKindPrim(f.kind, {f.texture});
    if (!p) return;
    p->scale = 0.0f;
    // The target goes to the primitive as its offset, while the layer gets its start point, ground
    // distance and speeds separately.
    p->offset = e.targetPoint;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = f.ticks;
    const float distance = ThrownGroundDistance(e);
    band.amplitude = distance;
    band.size = f.size;
    band.alpha = f.alpha;
    // The piece starts 8 units above the effect, but the climb below is measured from the effect's
    // own height, so the path runs 8 units above the straight line to the target.
    band.points[0] = {e.pos[0], e.pos[1] - 8.0f, e.pos[2]};
    band.startAngle = 0;
    // Used for both the ground speed and the climb, so the two finish together. With distance 40
    // and a target 10 units higher, the climb is 2 / 40 * -10 = -0.5 per step: 20 steps cover
    // both.
    constexpr float kSpeed = 2.0f;
    band.heights[1] = kSpeed;
    // A target straight above leaves no ground to climb over: it flies flat.
    band.heights[2] = distance > 0.0f && std::isfinite(distance)
                          ? kSpeed / distance * (e.targetPoint.y - e.pos[1])
                          : 0.0f;
    band.arc = 0;
    band.reached[0] = band.reached[1] = 0;
    band.reached[2] = f.trail;
    band.heights[8] = 0.0f;
    ThrownQuietLayers(*p);
}

// A beam from the effect to the actor named in the target point.
struct ThrownBeam {
    // The notes give the band fields: width becomes amplitude and variant becomes heights[4].
    const char* texture;
    int16_t alpha;
    float width;    // height
    float variant;  // pointHeight[4]
};

void ThrownBeamTo(CTalEffect& e, const ThrownBeam& b) {
    e.FollowOwner();
    if (e.frameCounter != 0) return;
    CEffectPrim* p = e.LaunchKindPrim(38, {b.texture});
    if (!p) return;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.alpha = b.alpha;
    band.size = 0.0f;
    band.amplitude = b.width;
    band.heights[4] = b.variant;
    band.points[1] = {e.pos[0], e.pos[1], e.pos[2]};
    // This is the actor id in float form, handed on as it is; the lookup below uses the whole id
    // from the effect.
    band.heights[0] = e.targetPoint.y;
    // The float holds ids exactly only up to 2^24; the effect keeps the whole one.
    const uint32_t id = e.targetPoint.y > 0.0f ? e.SecondActorId() : 0;
    // Both the world and the actor may be missing. An id of 0 skips the lookup, and each of these
    // cases ends with target null.
    CWorld* world = tal::CurrentWorld();
    const CGameActor* target = id != 0 && world ? world->GetActorByAID(id) : nullptr;
    // The beam runs from points[1] to points[3]. Without a target there is no end point, so the
    // layer is turned off and not drawn toward a stale one.
    if (target) band.points[3] = {target->pos[0], target->pos[1], target->pos[2]};
    else band.enabled = 0;
    for (int i = 1; i < 4; ++i) p->bands[i].enabled = 0;
}

// Streaks launched on frames first..last along the direction to the target.
struct ThrownStreaks {
    // Filled by position with fourteen values, so a field inserted in the middle shifts the
    // meaning of every later number in the three callers.
    const char* texture;
    int first, last;
    int delayBase, delaySpread;  // frame = -(base + random 0..spread)
    float spreadBase, spreadStep;  // start offset = base + step x random 0..99
    float widthBase, widthStep;    // height = base + step x random 0..10 (step 0: no draw)
    float lengthBase, lengthStep;  // pointHeight[0] = base + step x random 0..99
    bool withDistance;             // radius starts from the ground distance
    float reachStep;               // radius += step x random 0..99
    float variant;                 // pointHeight[4]
};

void ThrownStreakVolley(CTalEffect& e, const ThrownStreaks& s) {
    e.FollowOwner();
    // Both ends count: first 0 and last 3 give four launches. A new primitive starts on each of
    // these frames, with every layer drawn afresh.
    if (e.frameCounter < s.first || e.frameCounter > s.last) return;
    CEffectPrim* p = e.LaunchKindPrim(69, {s.texture});
    if (!p) return;
    p->scale = 0.0f;
    p->offset = e.targetPoint;
    const float distance = ThrownGroundDistance(e);
    uint16_t heading = 0;
    // The angle is measured from x toward z, which is why the code below pairs GetCos with x and
    // GetSin with z.
    FloatVectorAngle(e.targetPoint.x - e.pos[0], e.targetPoint.z - e.pos[2], heading);
    const int a = heading;
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.ticks = -(s.delayBase + CTalEffect::RandRange(0, s.delaySpread));
        band.startAngle = static_cast<int16_t>(a);
        band.alpha = 0;
        // Sets the start back by up to 14.85 units against the heading, and the same distance is
        // kept in heights[1]. Both must come from this one draw.
        const float back = 0.15f * ThrownRand(0, 99);
        band.heights[1] = back;
        // Separate draws for x and z scatter the starts over a square; base -4 and step 0.08 give
        // offsets from -4 to 3.92.
        const float sx = s.spreadBase + s.spreadStep * ThrownRand(0, 99);
        const float sz = s.spreadBase + s.spreadStep * ThrownRand(0, 99);
        band.points[0] = {e.pos[0] + sx - GetCos(a) * back, e.pos[1], e.pos[2] + sz - GetSin(a) * back};
        band.points[1] = band.points[0];
        // A step of 0 skips the draw altogether, so a volley with fixed width uses one random
        // number less per layer.
        band.amplitude = s.widthStep != 0.0f ? s.widthBase + s.widthStep * ThrownRand(0, 10) : s.widthBase;
        band.heights[0] = s.lengthBase + s.lengthStep * ThrownRand(0, 99);
        // With withDistance the reach is the ground distance plus a random extra, so it doesn't
        // fall short of the target; otherwise it starts from a fixed 20.
        band.size = (s.withDistance ? distance : 20.0f) + s.reachStep * ThrownRand(0, 99);
        band.heights[4] = s.variant;
    }
}

}  // namespace

void CTalEffect::ProcessThrownItems(const char* texture, float speed, uint8_t style) {
    // Maps the item style to the value stored in reached[0]: 1 gives 6, 7 stays 7, and all others,
    // 0 included, give 2. The coins use 1, which this mapping doesn't produce.
    const uint8_t look = style == 1 ? 6 : style == 7 ? 7 : 2;
    ThrownSpinLayers(*this, texture, {1.0f, speed, look});
}

void CTalEffect::ProcessStolenCoins(const char* texture) { ThrownSpinLayers(*this, texture, {1.5f, 3.5f, 1}); }

void CTalEffect::ProcessWhiteStreaks(int mode) {
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(43, {mode == 4 ? "effect\\white03.bmp" : "effect\\white01.bmp"});
    if (!p) return;
    // Raises the effect by 9 units once the launch has succeeded; the streaks still start at
    // targetPoint.
    pos[1] -= 9.0f;
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.points[0] = targetPoint;
        band.size = 12.0f;
        band.heights[0] = 1.5f;
        band.tilt = ThrownRandAngle();
        band.arc = ThrownRandAngle();
        band.startAngle = ThrownRandAngle();
        band.heights[2] = ThrownRand(0, 359);
        band.alpha = 0;
        // The mode sets the delay, look and speed; the size, angles and growth above are common to
        // all modes.
        switch (mode) {
            case 2:
                // Gives even delays from 0 to -50, so a streak can start at once; the other modes
                // wait at least 30 ticks.
                band.ticks = -2 * RandRange(0, 25);
                band.reached[0] = 2;
                band.heights[1] = 2.5f;
                break;
            case 3:
                band.ticks = -70 - RandRange(0, 29);
                // Picks look 3, 4 or 5 per layer, so one launch can mix them.
                band.reached[0] = static_cast<uint8_t>(3 + RandRange(0, 2));
                band.heights[1] = 4.0f;
                break;
            case 4:
                band.ticks = -30 - RandRange(0, 19);
                band.reached[0] = static_cast<uint8_t>(3 + RandRange(0, 2));
                band.heights[1] = 3.0f;
                break;
            default:
                band.ticks = -70 - RandRange(0, 29);
                band.reached[0] = 0;
                band.heights[1] = 3.5f;
                break;
        }
    }
}

void CTalEffect::ProcessShieldBoomerang(const char* texture) {
    // The values after the sound are ticks 0, size 7, alpha 255 and trail 0: it starts at once at
    // full alpha, while the ivy waits 15 ticks and starts at alpha 5.
    ThrownFly(*this, {42, texture, kThrownBoomerangWave, 0, 7.0f, 255, 0});
}

void CTalEffect::ProcessBlueIvyThrow() {
    // The size grows with the level: level 1 gives 2.4, level 5 gives 4.0.
    const float size = 0.4f * static_cast<float>(level) + 2.0f;
    ThrownFly(*this, {42, "effect\\blue_ivy.bmp", kThrownIvyWave, -15, size, 5, 1});
}

void CTalEffect::ProcessBlueIvy() {
    const float size = 0.4f * static_cast<float>(level) + 2.0f;
    // Same settings as ProcessBlueIvyThrow, but flown by primitive kind 97 and without a sound.
    ThrownFly(*this, {97, "effect\\blue_ivy.bmp", nullptr, -15, size, 5, 1});
}

void CTalEffect::ProcessBoomerangVolley(const char* texture) {
    FollowOwner();
    if (frameCounter == 0) PlayEffectWave(kThrownBoomerangWave);
    // Lets through frames 0, 3, 6, 9 and 12, five launches in all. The sound test above comes
    // first, so it plays once for the volley.
    if (frameCounter < 0 || frameCounter > 12 || frameCounter % 3 != 0) return;
    CEffectPrim* p = LaunchKindPrim(116, {texture});
    if (!p) return;
    p->scale = 0.0f;
    RingBand& band = p->bands[0];
    band.enabled = 1;
    band.ticks = 0;
    band.size = 5.0f;
    band.alpha = 25;
    // Each boomerang gets its own random heading, and targetPoint isn't used. The start point is
    // set back along this same angle.
    const int a = RandRange(0, 359);
    band.startAngle = static_cast<int16_t>(a);
    band.heights[1] = 2.5f;
    // Fifteen steps back along the heading, so it passes the caster.
    band.points[0] = {pos[0] - 37.5f * GetCos(a), pos[1] - 8.0f, pos[2] - 37.5f * GetSin(a)};
    band.heights[8] = 0.0f;
    band.arc = 0;
    band.reached[0] = band.reached[2] = 0;
    ThrownQuietLayers(*p);
}

void CTalEffect::ProcessThunderCenter() {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(45, {"effect\\thunder_center.bmp"});
    if (!p) return;
    p->scale = 0.0f;
    p->offset = targetPoint;
    // The primitive sits at the effect, but the sparks get their points around the target, 8 units
    // above it.
    p->SetPos({pos[0], pos[1], pos[2]});
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        // Delays run from -40 to -31, so all the sparks begin within ten ticks of one another.
        band.ticks = RandRange(0, 9) - 40;
        band.size = 0.1f + 0.05f * ThrownRand(0, 15);
        band.points[0] = {targetPoint.x, targetPoint.y - 8.0f, targetPoint.z};
        band.heights[1] = 0.75f + 0.01f * ThrownRand(0, 49);
        // Ranges from -1.00 to 0.99, so a spark's value can take either sign.
        band.heights[2] = 0.01f * ThrownRand(0, 199) - 1.0f;
        band.reached[2] = 2;
        band.alpha = 0;
        band.startAngle = 0;
        band.arc = 0;
        band.reached[0] = band.reached[1] = 0;
        band.heights[7] = band.heights[8] = 0.0f;
    }
}

void CTalEffect::ProcessAlphaCenterBeam() { ThrownBeamTo(*this, {kThrownCenterTexture, 0, 0.2f, 2.0f}); }

// Differs from ProcessAlphaCenterBeam only in width, 0.7 against 0.2, and in the variant passed
// on, 3 against 2.
void CTalEffect::ProcessAlphaCenterBeamWide() { ThrownBeamTo(*this, {kThrownCenterTexture, 0, 0.7f, 3.0f}); }

void CTalEffect::ProcessCloudBeam(int mode) {
    // Starts at alpha 45, where the other two beams start at 0. Mode 2 selects variant 4 and any
    // other mode 0.
    ThrownBeamTo(*this, {kThrownCloudTexture, 45, 0.4f, mode == 2 ? 4.0f : 0.0f});
}

void CTalEffect::ProcessSharpShootingStreaks() {
    // Four launches on frames 0 to 3, with delays of 45 to 64 ticks, a fixed width of 0.05 and up
    // to 59.4 units of reach beyond the target distance.
    ThrownStreakVolley(*this, {kThrownCenterTexture, 0, 3, 45, 19, -4.0f, 0.08f, 0.05f, 0.0f, 8.0f, 0.04f, true,
                               0.6f, 2.0f});
}

void CTalEffect::ProcessArrowVulcanStreaks() {
    // Nine launches, and the wide delay range of 30 to 139 ticks spreads the streaks out in time.
    // The width is random here, from 0.02 to 0.10.
    ThrownStreakVolley(*this, {kThrownCenterTexture, 0, 8, 30, 109, -4.0f, 0.08f, 0.02f, 0.008f, 4.0f, 0.06f, true,
                               0.3f, 3.0f});
}

void CTalEffect::ProcessCloudHits() {
    // Two launches with a reach of 20 to 39.8 units however far away the target is, and delays
    // from 0 to 19 ticks.
    ThrownStreakVolley(*this, {kThrownCloudTexture, 0, 1, 0, 19, -3.0f, 0.06f, 0.25f, 0.0f, 8.0f, 0.04f, false,
                               0.2f, 0.0f});
    // These tests stand outside the volley helper, which returns early after frame 1, so the hit
    // sounds still come at frames 10, 20 and 30.
    if (frameCounter == 10 || frameCounter == 30) PlayEffectWave("effect\\EF_hit2.wav");
    if (frameCounter == 20) PlayEffectWave("effect\\EF_hit4.wav");
}
