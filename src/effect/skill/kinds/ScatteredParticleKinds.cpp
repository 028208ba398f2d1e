// Scattered particles: each layer of a child primitive is one particle put
// down at a random place, angle and delay (white-light sparks, rising puffs,
// dust clouds blown toward the target, circles of orbs).
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Loops with this bound index the bands array directly, so it must not exceed the number of bands
// in a primitive.
constexpr int kScatterLayers = 4;
// A counter value that asks ProcessWhiteLight to begin again, not a frame reached by counting.
constexpr int kScatterRestartFrame = 99999998;
// Five orbs at the 72-degree step of ProcessRedOrbs make one full turn.
constexpr int kScatterMostOrbs = 5;

constexpr const char* kScatterWhiteLightTexture = "effect\\whitelight.tga";
constexpr const char* kScatterCloudTexture = "effect\\cloud11.tga";
constexpr const char* kScatterHealWave = "_heal_effect.wav";
constexpr const char* kScatterDrainWave = "effect\\\xC8\xED\xB1\xE2.wav";  // effect\흡기.wav
constexpr const char* kScatterRedOrbTexture = "effect\\EI_\xC8\xAB\xBB\xF6\xB1\xB8\xBD\xBD.bmp";  // effect\EI_홍색구슬.bmp
// The literal is split because a hex escape takes in every hex digit that follows; joined, the 3
// would become part of the last byte.
constexpr const char* kScatterSphereTexture = "effect\\\xB1\xB8\xC3\xBC" "3.bmp";  // effect\구체3.bmp

// r(n): a whole number 0 to n - 1, as a float.
float ScatterR(int n) { return static_cast<float>(CTalEffect::Rand() % n); }
int16_t ScatterAngle() { return static_cast<int16_t>(CTalEffect::Rand() % 360); }

void ScatterAtEffect(CEffectPrim& p, const CTalEffect& e) { p.SetPos({e.pos[0], e.pos[1], e.pos[2]}); }

// The shared tail of a rising puff.
void ScatterPuffTail(RingBand& band, float y, float riseBase, int doneStyle) {
    band.heights[8] = 0.0f;
    band.alpha = 0;
    band.points[0].y = y;
    band.startAngle = 0;
    band.heights[1] = 0.0f;
    // A base of 0.2 gives 0.20 to 0.39, and 0.1 gives 0.10 to 0.29, so puffs of one burst drift
    // apart.
    band.heights[2] = riseBase + 0.01f * ScatterR(20);
    band.arc = 0;
    band.reached[0] = 0;
    band.reached[1] = 1;
    // A negative style leaves this field as the launch set it.
    if (doneStyle >= 0) band.reached[2] = static_cast<uint8_t>(doneStyle);
    band.heights[7] = 0.0f;
}

// The x and z of one white-light vector.
Vector3 ScatterSpread() {
    Vector3 v;
    // Whole numbers from -20 to 20, both ends included.
    v.x = -20.0f + ScatterR(41);
    v.z = -20.0f + ScatterR(41);
    return v;
}

// Dust clouds blown from around the effect toward the target point.
void ScatterCloudHit(CTalEffect& e, bool large) {
    e.FollowOwner();
    const int f = e.frameCounter;
    if (f == 10) e.PlayEffectWave("effect\\EF_hit2.wav");
    if (f == 20) e.PlayEffectWave("effect\\EF_hit4.wav");
    // Two batches, on frames 0 and 1. The sounds above come later, so they must be tested before
    // this return.
    if (f != 0 && f != 1) return;
    CEffectPrim* p = e.LaunchKindPrim(69, {kScatterCloudTexture});
    if (!p) return;
    p->scale = 0.0f;
    p->offset = e.targetPoint;
    const float x = e.pos[0], y = e.pos[1], z = e.pos[2];
    uint16_t heading = 0;
    FloatVectorAngle(e.targetPoint.x - x, e.targetPoint.z - z, heading);
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        // From -19 to 0: a negative start holds the particle back, so the clouds do not all appear
        // at once.
        band.ticks = -(CTalEffect::Rand() % 20);
        band.startAngle = static_cast<int16_t>(heading);
        band.alpha = 0;
        if (large) {
            // Spreads from 15 below the effect's x to 14.7 above it; the small version spans about
            // 3 either way.
            band.points[0].x = x - 15.0f + 0.3f * ScatterR(100);
            band.points[0].z = z - 15.0f + 0.3f * ScatterR(100);
        } else {
            band.points[0].x = x - 3.0f + 0.06f * ScatterR(100);
            band.points[0].z = z - 3.0f + 0.06f * ScatterR(100);
        }
        band.points[0].y = y;
        // The distance of the pull-back: 100 for the large hit, 0 to 14.85 for the small one.
        band.heights[1] = large ? 100.0f : 0.15f * ScatterR(100);
        // Pulled back along the heading, so the cloud blows in from behind.
        band.points[0].x -= GetCos(heading) * band.heights[1];
        band.points[0].z -= GetSin(heading) * band.heights[1];
        // Copied after the pull-back, so the second point keeps the real starting place.
        band.points[1] = {band.points[0].x, y, band.points[0].z};
        band.amplitude = 0.25f;
        band.heights[0] = 8.0f + 0.04f * ScatterR(100);
        band.size = large ? 100.0f + 0.5f * ScatterR(100) : 20.0f + 0.2f * ScatterR(100);
        band.heights[4] = large ? 5.0f : 4.0f;
    }
}

// The first part of an orb: its six spin angles and the fields both orb
// circles share; the place on the circle is the caller's.
void ScatterOrbSpins(RingBand& band) {
    band.enabled = 1;
    // Fills heights 0 to 5 only. The caller must set heights[6], the place on the circle, itself.
    for (int i = 0; i <= 5; ++i) band.heights[i] = ScatterR(360);
}

void ScatterOrbTail(RingBand& band, float radius, uint8_t done) {
    band.heights[7] = -15.0f;
    band.size = radius;
    band.heights[10] = 0.0f;
    band.reached[0] = done;
    band.heights[8] = ScatterR(360);
    band.alpha = 0;
}

// The count of orbs a target x asks for: its whole part, at most five;
// none for zero, a negative count or a value that is no number.
int ScatterOrbCount(float asked) {
    // Written as a negated comparison because NaN fails every ordering test; asked <= 0 would let
    // it through to the cast.
    if (!(asked > 0.0f)) return 0;
    // Compared before the cast, since turning a float too large for int into one is undefined. 4.9
    // gives 4.
    if (asked >= static_cast<float>(kScatterMostOrbs)) return kScatterMostOrbs;
    return static_cast<int>(asked);
}

}  // namespace

void CTalEffect::ProcessWhiteLight(int style) {
    FollowOwner();
    // A restart resets the counter, makes the effect endless and falls through to the launch.
    // Other nonzero frames only follow the owner.
    if (frameCounter == kScatterRestartFrame) {
        frameCounter = 0;
        lifeTime = kEndless;
    } else if (frameCounter != 0) {
        return;
    }
    CEffectPrim* p = LaunchKindPrim(130, {kScatterWhiteLightTexture});
    if (!p) return;
    p->scale = 0.0f;
    for (int i = 0; i < kScatterLayers; ++i) {
        RingBand& band = p->bands[i];
        // Style 1 shows the first layer alone; the others are still filled in but switched off.
        band.enabled = style == 1 && i > 0 ? 0 : 1;
        band.amplitude = 0.15f;
        band.size = 2.4f;
        // The four vectors in the order they are drawn: points 2, 0, 3, 1.
        band.points[2] = style == 1 ? Vector3{} : ScatterSpread();
        band.points[0] = ScatterSpread();
        band.points[3] = ScatterSpread();
        band.points[1] = ScatterSpread();
        for (int a = 0; a < 16; ++a) band.heights[a] = ScatterR(360);
        band.reached[0] = static_cast<uint8_t>(style);
        band.reached[5] = style == 2 ? 10 : 8;
        // Clears entries 1 to 4 and 7 to 14, stepping round entries 0 and 5, which were set just
        // above.
        std::fill_n(band.reached + 1, 4, uint8_t{0});
        std::fill_n(band.reached + 7, 8, uint8_t{0});
    }
}

void CTalEffect::ProcessPokBurst(const char* texture, int style) {
    FollowOwner();
    const int f = frameCounter;
    if (f == 0) {
        if (style == 0) PlayEffectWave(kScatterHealWave, -40.0f);
        if (style == 1) PlayEffectWave(kScatterDrainWave, -80.0f);
    }
    // Launches on frames 0, 4, 8, 12, 16 and 20, six primitives in all.
    if (f < 0 || f > 20 || f % 4 != 0) return;
    // Only style 2 uses the caller's texture; the other styles have a fixed pair.
    CEffectPrim* p = style == 2 ? LaunchKindPrim(59, {texture, texture})
                                : LaunchKindPrim(59, {"effect\\pok1.tga", "effect\\pok3.tga"});
    if (!p) return;
    p->scale = 0.0f;
    ScatterAtEffect(*p, *this);
    const float x = pos[0], y = pos[1], z = pos[2];
    // Style 3 gives 18, style 1 gives 1, and the rest, style 2 included, give 11.
    const int done = style == 3 ? 18 : style == 1 ? 1 : 11;
    for (int i = 0; i < kScatterLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        if (style == 2) {
            // The spanner puffs: two wider particles.
            if (i < 2)
                band.size = 2.0f + 0.1f * ScatterR(11);
            else
                band.enabled = 0;
            band.points[0].x = x - 9.0f + ScatterR(19);
            band.points[0].z = z - 9.0f + ScatterR(19);
        } else {
            band.size = 1.5f + 0.1f * ScatterR(10);
            band.points[0].x = x - 3.0f + ScatterR(7);
            band.points[0].z = z - 3.0f + ScatterR(7);
        }
        ScatterPuffTail(band, y - 6.0f, 0.2f, done);
    }
}

void CTalEffect::ProcessSnowBurst(const char*, int style) {
    FollowOwner();
    const int f = frameCounter;
    // Every eighth frame from 0 to 96, so thirteen primitives.
    if (f < 0 || f > 100 || f % 8 != 0) return;
    CEffectPrim* p = LaunchKindPrim(59, {"effect\\E9_snow03.tga", "effect\\E9_snow02.tga"});
    if (!p) return;
    p->scale = 0.0f;
    ScatterAtEffect(*p, *this);
    const float x = pos[0], y = pos[1], z = pos[2];
    // Stays -1 for a style not listed below, which tells ScatterPuffTail to leave its style field
    // alone.
    int done = -1;
    switch (style) {
        case 0: done = 11; break;
        case 1: case 2: done = 1; break;
        case 3: done = 13; break;
        default: break;
    }
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.ticks = 0;
        band.size = 1.5f + 0.1f * ScatterR(6);
        // A distance of 0 to 40 with a free angle; as the distance is drawn evenly, the flakes lie
        // thicker near the centre.
        const float d = ScatterR(41);
        const int a = CTalEffect::Rand() % 360;
        band.points[0].x = x + GetCos(a) * d;
        band.points[0].z = z + GetSin(a) * d;
        ScatterPuffTail(band, y - 6.0f - ScatterR(31), 0.1f, done);
    }
}

void CTalEffect::ProcessCloudHit() { ScatterCloudHit(*this, false); }

void CTalEffect::ProcessCloudHitLarge() { ScatterCloudHit(*this, true); }

void CTalEffect::ProcessThunderOrbs(int) {
    FollowOwner();
    if (frameCounter != 0) return;
    // The x of the target point carries the number of orbs here, not a position.
    const float asked = targetPoint.x;
    const int n = ScatterOrbCount(asked);
    // The body runs only when asked is at least 1, so the division below is never by zero. Asking
    // 2.5 gives two orbs, at 0 and 144 degrees; asking 8 gives five, 45 degrees apart.
    for (int k = 0; k < n; ++k) {
        CEffectPrim* p = LaunchKindPrim(145, {"effect\\thunder_center.bmp", "effect\\freeze_a.bmp"});
        if (!p) return;
        RingBand& orb = p->bands[0];
        ScatterOrbSpins(orb);
        // Spaced by the asked count, so a fraction leaves a gap.
        orb.heights[6] = 360.0f * static_cast<float>(k) / asked;
        ScatterOrbTail(orb, 1.0f, 1);
        for (int i = 0; i < kScatterLayers; ++i) {
            RingBand& band = p->bands[i];
            // Starts of 0, -20, -40 and -60 bring the layers in one after another. Layer 0 is the
            // orb itself, so its ticks are set here too.
            band.ticks = -20 * i;
            band.arc = ScatterAngle();
            band.amplitude = 3.0f;
            band.startAngle = ScatterAngle();
            band.tilt = 200;
        }
    }
}

void CTalEffect::ProcessRedOrbs(int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    const int n = ScatterOrbCount(targetPoint.x);
    for (int k = 0; k < n; ++k) {
        CEffectPrim* p = style == 10 ? LaunchKindPrim(138, {kScatterRedOrbTexture, kScatterSphereTexture})
                                     : LaunchKindPrim(138, {kScatterRedOrbTexture});
        if (!p) return;
        RingBand& orb = p->bands[0];
        ScatterOrbSpins(orb);
        // Each orb draws its own random shift. The sum is at most 288 + 359 = 647, so one
        // subtraction is enough to bring it below 360.
        float place = 72.0f * static_cast<float>(k) + ScatterR(360);
        if (place >= 360.0f) place -= 360.0f;
        orb.heights[6] = place;
        ScatterOrbTail(orb, 1.5f, static_cast<uint8_t>(style));
        orb.ticks = 0;
    }
}
