// Layered ring sets: one child primitive whose four layers each describe a
// ring (a healing cloud, nested white rings, a disc, scattered bursts), and
// the portal's growing ring set with its glow and rising sparks.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>

namespace {

// The tables below have this many rows and the loops use it to index the bands of a primitive, so
// it must not exceed the number of bands there. Some handlers also address bands[3] directly as
// the last layer.
constexpr int kLayeredRingLayers = 4;
// The number of entries written to both heights and reached for a band; neither array may be
// shorter than this.
constexpr int kLayeredRingPoints = 21;
// A handler that wants its sequence started over sets the frame to this.
constexpr int kLayeredRingRestartFrame = 99999998;

constexpr const char* kLayeredRingHealTexture = "effect\\cloud11.tga";
constexpr const char* kLayeredRingHealWave = "_heal_effect.wav";
constexpr const char* kLayeredRingGlowTexture = "effect\\alpha_down.tga";
constexpr const char* kLayeredRingWhiteTexture = "effect\\ring_white.tga";
// "이팩트\particle1" in the client's code page.
constexpr const char* kLayeredRingSparkSpr = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle1.spr";
constexpr const char* kLayeredRingSparkAct = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle1.act";

// Gives all points of a band one common height and one common reached value, so that nothing from
// earlier use remains in them. The white ring set passes 1 for done; the other callers pass 0.
void LayeredRingFillPoints(RingBand& band, float height, uint8_t done) {
    std::fill_n(band.heights, kLayeredRingPoints, height);
    std::fill_n(band.reached, kLayeredRingPoints, done);
}

// Switches off all bands first, so a handler that fills just some of them, such as the two-layer
// disc, leaves the rest disabled.
void LayeredRingAllOff(CEffectPrim& p) {
    for (RingBand& band : p.bands) band.enabled = 0;
}

// For a non-negative draw the result is a whole number from 0 to modulus - 1, and modulus must not
// be zero. With 11 and a factor of 0.1 the caller gets steps from 0.0 to 1.0.
float LayeredRingRand(int modulus) { return static_cast<float>(CTalEffect::Rand() % modulus); }

// In the table below, the start angle plus half the arc is 45 in each row, for example 10 + 70 / 2
// and 30 + 30 / 2. The arcs therefore shrink around a common middle while radius grows and point,
// the height given to the whole band, falls.
struct LayeredRingCloudLayer {
    int16_t arc;
    int16_t startAngle;
    float radius;
    float point;
};

constexpr LayeredRingCloudLayer kLayeredRingCloud[kLayeredRingLayers] = {
    {90, 0, 3.0f, 3.0f},
    {70, 10, 3.2f, 2.5f},
    {50, 20, 3.4f, 2.0f},
    {30, 30, 3.6f, 1.5f},
};

struct LayeredRingSetLayer {
    int16_t startAngle;
    float radius;
    int16_t tilt;
};

// The portal's two ring sets, laid on frames 1 and 2.
constexpr LayeredRingSetLayer kLayeredRingPortalSets[2][kLayeredRingLayers] = {
    {{270, 2.5f, 53}, {0, 5.0f, 60}, {90, 7.5f, 55}, {180, 10.0f, 50}},
    {{271, 2.7f, 52}, {1, 5.2f, 59}, {91, 7.7f, 54}, {181, 10.2f, 49}},
};

// Lays one of the two portal ring sets. The frame must be 1 or 2, because frame - 1 indexes the
// table; ProcessParticleRing checks this before the call. Where no primitive is returned, nothing
// is laid for that frame.
void LayeredRingPortalSet(CTalEffect& e, const char* texture, int style, int frame) {
    e.FollowOwner();
    CEffectPrim* p = e.LaunchKindPrim(65, {texture});
    if (!p) return;
    // Only style 0 tells the frames apart, with a scale of 11 on the first set and 4 on the
    // second. Other styles get 18 both times.
    if (frame == 1)
        p->scale = style == 0 ? 11.0f : 18.0f;
    else
        p->scale = style == 0 ? 4.0f : 18.0f;
    for (int i = 0; i < kLayeredRingLayers; ++i) {
        const LayeredRingSetLayer& l = kLayeredRingPortalSets[frame - 1][i];
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.arc = 360;
        band.alpha = 0;
        band.startAngle = l.startAngle;
        band.size = l.radius;
        band.amplitude = l.radius;
        band.tilt = l.tilt;
        band.points[0].y = 0.0f;
        LayeredRingFillPoints(band, 0.0f, 0);
    }
}

// A soft glow under the ring set that lasts as long as its effect.
void LayeredRingPortalGlow(CTalEffect& e) {
    CEffectPrim* p = e.LaunchPrim(12);
    if (!p) return;
    p->renderFlags = 5;
    p->lifeTime = CTalEffect::kEndless;
    p->motionFlags |= 1;
    p->paramFloat14 = 15.0f;
    p->base.y -= 1.5f;
    p->pitch = 90.0f;
    p->alpha = 0.0f;
    p->alphaMax = 128.0f;
    // A tenth of the maximum, 12.8 per step, so ten steps lead from 0 to 128. It is derived from
    // alphaMax, which has to be set first.
    p->alphaSpeed = p->alphaMax / 10.0f;
    // Depends on lifeTime having been set above; the fade is placed ten frames before the end of
    // that life.
    p->fadeOutFrame = p->lifeTime - 10;
    p->CopyToSegments();
    CTalEffect::SetPrimTextures(p, {kLayeredRingGlowTexture});
}

// A sprite spark spiralling up around the ring set.
void LayeredRingPortalSpark(CTalEffect& e) {
    CEffectPrim* p = e.LaunchPrim(7);
    if (!p) return;
    p->renderFlags = 5;
    p->paramFloat14 = CTalEffect::Rand() % 2 == 0 ? 4.5f : 5.25f;
    p->paramFloat15 = 0.0005f;
    p->lifeTime = 70;
    p->direction = static_cast<float>(CTalEffect::RandRange(0, 359));
    // The sign is drawn first and the size second, giving 1.5 to 2.5 or -2.5 to -1.5. Values near
    // zero cannot occur, so a spark is not left with almost no turn.
    if (CTalEffect::Rand() % 2 == 0)
        p->paramFloat12 = 2.5f - 0.1f * LayeredRingRand(11);
    else
        p->paramFloat12 = 0.1f * LayeredRingRand(11) - 2.5f;
    p->paramFloat2 = -0.3f;
    // Has the opposite sign to paramFloat2: -0.3 / 70 / -1.5 is about 0.00286. Added once a frame
    // over the 70 frames it would amount to 0.2, taking -0.3 to -0.1 without changing its sign.
    p->paramFloat3 = p->paramFloat2 / static_cast<float>(p->lifeTime) / -1.5f;
    // The rotation has to be built before the point is transformed. Turning (0, 0, radius) by the
    // random direction puts the spark on a circle of that radius, and the result replaces base
    // instead of being added to it.
    p->matrix.MakeYRotation(GetRadian(static_cast<int>(p->direction)));
    p->base = p->matrix.TransformPoint({0.0f, 0.0f, p->paramFloat14});
    p->scale = 0.7f;
    // Integer division makes this 70 - 23 = 47, so the last third of the life is left for the
    // fade.
    p->fadeOutFrame = p->lifeTime - p->lifeTime / 3;
    p->SetSprName(kLayeredRingSparkSpr);
    p->SetActName(kLayeredRingSparkAct);
    p->CopyToSegments();
}

// The size of a burst by style; false keeps the primitive's own.
bool LayeredRingBurstSize(int style, bool aimed, float& size) {
    switch (style) {
        case 0: case 1: size = 4.0f; return true;
        case 2: size = 7.0f; return true;
        case 3: size = 6.0f; return true;
        case 10: size = static_cast<float>(CTalEffect::RandRange(4, 8)); return true;
        case 11: size = 5.0f; return true;
        case 12:
            // Aimed bursts of style 12 leave size unwritten and return false, so the random choice
            // below applies to the scattered form alone.
            if (aimed) return false;
            switch (CTalEffect::Rand() % 3) {
                case 0: size = 4.0f; break;
                case 1: size = 40.0f; break;
                default: size = 41.0f; break;
            }
            return true;
        default: return false;
    }
}

// Four small rings scattered around the owner; aimed ones carry the way to
// the target point.
void LayeredRingBurst(CTalEffect& e, const char* texture, int style, bool aimed) {
    e.FollowOwner();
    // The owner is followed on each call, but the rings are launched on frame 0 alone; later
    // frames end here.
    if (e.frameCounter != 0) return;
    CEffectPrim* p = e.LaunchKindPrim(137, {texture});
    if (!p) return;
    float size = 0.0f;
    if (LayeredRingBurstSize(style, aimed, size)) p->scale = size;
    // Style 12 gets its wider spread only when it is not aimed. An aimed style 12 falls through to
    // the general values for alpha, amplitude, ticks and distance.
    const bool wide = style == 12 && !aimed;
    LayeredRingAllOff(*p);
    for (int i = 0; i < kLayeredRingLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.arc = 360;
        band.startAngle = static_cast<int16_t>(90 * i);
        // Style 11 steps the amplitude through 60, 80, 100 and 120, the wide form through 30, 60,
        // 90 and 120, and the remaining styles use 120 for all four rings.
        if (style == 11) {
            band.alpha = 50;
            band.amplitude = static_cast<float>(60 + 20 * i);
        } else if (wide) {
            band.alpha = 130;
            band.amplitude = static_cast<float>(30 + 30 * i);
        } else {
            band.alpha = 150;
            band.amplitude = 120.0f;
        }
        band.points[0].y = 0.0f;
        float d = 5.0f;
        // The branches give the rings different starting ticks so that they do not run in step.
        // Style 10 may start from 0, the wide form from 50 and the others from 60, none of them
        // beyond 99.
        if (style == 10) {
            band.ticks = CTalEffect::RandRange(0, 99);
            d = static_cast<float>(CTalEffect::RandRange(0, 40));
        } else if (wide) {
            band.ticks = 50 + CTalEffect::RandRange(0, 49);
            d = static_cast<float>(CTalEffect::RandRange(0, 16));
        } else {
            band.ticks = 60 + CTalEffect::RandRange(0, 39);
            if (style == 11) d = 6.0f + 0.1f * static_cast<float>(CTalEffect::RandRange(0, 30));
        }
        const int h = CTalEffect::RandRange(0, 359);
        // Turns the random heading and distance into an offset on the ground plane. With a
        // distance of 5 and a heading of 90 degrees the ring lies at about x 0, z 5.
        band.points[0].x = GetCos(h) * d;
        band.points[0].z = GetSin(h) * d;
        band.size = 0.15f + 0.015f * static_cast<float>(CTalEffect::RandRange(0, 10));
        band.tag = 0;
        band.tilt = 90;
        LayeredRingFillPoints(band, 0.0f, 0);
        // The way to the target is a difference of positions taken once, at launch, after
        // FollowOwner has run. A target point that moves later does not change it. Scattered
        // bursts store zeros so that no old offset remains.
        if (aimed)
            band.points[3] = {e.targetPoint.x - e.pos[0], e.targetPoint.y - e.pos[1], e.targetPoint.z - e.pos[2]};
        else
            band.points[3] = {};
    }
}

struct LayeredRingWhiteLayer {
    int32_t ticks;
    int16_t startAngle;
    int16_t tilt;
};

// Three rings that start ten frames apart.
constexpr LayeredRingWhiteLayer kLayeredRingWhiteSet[3] = {{0, 0, 2}, {-10, 25, 3}, {-20, 50, 4}};

// Shared by both white ring handlers, which differ in the scale and in the tag of the fourth band.
// It does not call FollowOwner, and it launches a new set on frames 0, 100, 200 and so on.
void LayeredRingWhiteSet(CTalEffect& e, float size, int16_t lastStyle) {
    if (e.frameCounter % 100 != 0) return;
    CEffectPrim* p = e.LaunchKindPrim(63, {kLayeredRingWhiteTexture});
    if (!p) return;
    p->scale = size;
    for (int i = 0; i < 3; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        // Negative ticks delay a ring: counting up by one a frame, -20 reaches 0 twenty frames
        // after the first ring.
        band.ticks = kLayeredRingWhiteSet[i].ticks;
        band.startAngle = kLayeredRingWhiteSet[i].startAngle;
        band.tilt = kLayeredRingWhiteSet[i].tilt;
        band.arc = 360;
        band.amplitude = 6.001f;
        band.alpha = 0;
        band.size = 0.0f;
        band.tag = 100;
        band.points[0].y = 0.0f;
        LayeredRingFillPoints(band, 0.0f, 1);
    }
    // The fourth band is disabled as a ring, but its tag still carries lastStyle with the
    // primitive, so it must be written even though the layer is off.
    RingBand& last = p->bands[3];
    last.enabled = 0;
    last.ticks = 0;
    last.tag = lastStyle;
}

}  // namespace

void CTalEffect::ProcessHealCloud() {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(62, {kLayeredRingHealTexture});
    if (p) {
        p->scale = 4.0f;
        for (int i = 0; i < kLayeredRingLayers; ++i) {
            const LayeredRingCloudLayer& l = kLayeredRingCloud[i];
            RingBand& band = p->bands[i];
            band.enabled = 1;
            band.ticks = 0;
            band.amplitude = 8.0f;
            band.alpha = 0;
            band.tilt = 90;
            band.tag = 0;
            band.arc = l.arc;
            band.startAngle = l.startAngle;
            band.size = l.radius;
            LayeredRingFillPoints(band, l.point, 0);
        }
    }
    // Stands outside the null check, so the sound is played on frame 0 even when no primitive
    // could be launched.
    PlayEffectWave(kLayeredRingHealWave);
}

void CTalEffect::ProcessParticleRing(const char* texture, int style) {
    // The reset comes before the frame is read, so the call that finds the restart value already
    // acts as frame 0 and launches the glow and the first spark. The two ring sets follow on
    // frames 1 and 2.
    if (frameCounter == kLayeredRingRestartFrame) frameCounter = 0;
    const int f = frameCounter;
    if (f == 1 || f == 2) LayeredRingPortalSet(*this, texture, style, f);
    if (f == 0) LayeredRingPortalGlow(*this);
    // Sparks start on frames 0, 10, 20 and so on. As one lives 70 frames, about seven overlap once
    // the effect is under way.
    if (f % 10 == 0) LayeredRingPortalSpark(*this);
}

void CTalEffect::ProcessWhiteRings(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(60, {texture});
    if (!p) return;
    p->scale = 16.0f;
    // The two lists are read in parallel: the ring with the largest amplitude, 80, has the
    // smallest size, 0.7, so the layers nest without coinciding.
    constexpr float kHeights[3] = {74.0f, 77.0f, 80.0f};
    constexpr float kRadii[3] = {1.3f, 1.0f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.arc = 360;
        band.startAngle = static_cast<int16_t>(RandRange(0, 359));
        band.alpha = 0;
        band.tilt = 90;
        band.tag = 3080;
        band.points[0].y = 0.0f;
        LayeredRingFillPoints(band, 0.0f, 0);
        band.amplitude = kHeights[i];
        band.size = kRadii[i];
    }
    p->bands[3].enabled = 0;
}

void CTalEffect::ProcessCircleDisc(const char* texture, int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(161, {texture});
    if (!p) return;
    switch (style) {
        case 1: p->scale = 15.0f; break;
        case 2: p->scale = 17.0f; break;
        case 3: p->scale = 18.0f; break;
        default: p->scale = 4.0f; break;
    }
    LayeredRingAllOff(*p);
    // Two layers share size and alpha and differ in tilt, 0 against 180, so they face opposite
    // ways. Here only heights[0] is written, not the whole point array.
    for (int i = 0; i < 2; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.size = style == 3 ? 24.0f : 15.0f;
        band.ticks = 0;
        band.alpha = 200;
        band.heights[0] = -1.0f;
        band.tilt = static_cast<int16_t>(i == 0 ? 0 : 180);
    }
}

void CTalEffect::ProcessRingBurst(const char* texture, int style) { LayeredRingBurst(*this, texture, style, false); }

void CTalEffect::ProcessRingBurstToTarget(const char* texture, int style) {
    LayeredRingBurst(*this, texture, style, true);
}

void CTalEffect::ProcessRingWhiteSet(int style) {
    // Styles 1 and 2 give scales of 8 and 6, and any other style gives 4. The closing tag is 4 in
    // each case.
    LayeredRingWhiteSet(*this, style == 1 ? 8.0f : style == 2 ? 6.0f : 4.0f, 4);
}

void CTalEffect::ProcessRingWhiteSetSized(int size) {
    // The argument is used directly as the scale, and 29 also selects a closing tag of 5 in place
    // of 1. Changing that size at a call site therefore changes more than the scale.
    LayeredRingWhiteSet(*this, static_cast<float>(size), static_cast<int16_t>(size == 29 ? 5 : 1));
}
