// Shockwaves, sprays and bursts: the four layers of one child primitive
// spread over directions around the owner (tilted shockwave rings, a
// sphere of points, stone bursts, electric arcs, ice sticks, freeze bursts).
#include "3dlib/TrigTables.h"
#include "actor/CRenderObject.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>

namespace {

// The loops below index bands up to this count, so a primitive has to hold at least four of them.
constexpr int kShockwaveLayers = 4;
// ProcessElecRing clears heights and reached up to index 20, so both arrays of a band need at
// least 21 entries.
constexpr int kShockwavePoints = 21;
constexpr float kShockwaveSphereRadius = 70.0f;
constexpr const char* kShockwaveElecTexture = "effect\\elec1.tga";

// Callers switch off the whole set first and then enable the layers they fill, so no other layer
// stays on from the launch.
void ShockwaveAllOff(CEffectPrim& p) {
    for (RingBand& band : p.bands) band.enabled = 0;
}

float ShockwaveRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

// What sets one shockwave member apart from the others.
struct ShockwaveStyle {
    int kind;
    int16_t alpha;
    float radius;
    // When false, the amplitude stays as the launch left it and height goes unused.
    bool setHeight;
    float height;
    // This flag clears heights[1] and the next one heights[10]; when false, the launched value
    // stays.
    bool clearSecondPoint;
    bool clearEleventhPoint;
};

constexpr ShockwaveStyle kShockwaveRing{163, 255, 50.0f, false, 0.0f, true, false};
constexpr ShockwaveStyle kShockwaveWide{164, 255, 100.0f, true, 15.0f, true, false};
constexpr ShockwaveStyle kShockwaveFlat{165, 0, 0.0f, true, 15.0f, true, true};
constexpr ShockwaveStyle kShockwaveAlphaWave{162, 255, 100.0f, false, 0.0f, false, false};

// Four rings per frame over frames 0 to 2, turned 30 degrees apart, so that
// the twelve stand all round.
void ShockwaveRings(CTalEffect& e, const char* texture, const ShockwaveStyle& s) {
    e.FollowOwner();
    const int f = e.frameCounter;
    if (f < 0 || f > 2) return;
    CEffectPrim* p = e.LaunchKindPrim(s.kind, {texture});
    if (!p) return;
    ShockwaveAllOff(*p);
    for (int i = 0; i < kShockwaveLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.alpha = s.alpha;
        band.size = s.radius;
        if (s.setHeight) band.amplitude = s.height;
        // Frame 0 gives 0, 30, 60 and 90, frame 1 gives 120 to 210 and frame 2 gives 240 to 330.
        // The step of 120 per frame must equal four layers times 30 for the rings to stay evenly
        // spaced.
        band.tilt = static_cast<int16_t>(30 * i + 120 * f);
        band.startAngle = 0;
        band.heights[0] = -5.0f;
        if (s.clearSecondPoint) band.heights[1] = 0.0f;
        if (s.clearEleventhPoint) band.heights[10] = 0.0f;
    }
}

// Fills the four layers of one primitive of the double shockwave. The values grow and second are
// stored as they are in heights[2] and heights[3].
void ShockwaveDoubleLayer(CEffectPrim& p, int f, float radius, int16_t alpha, float grow, float second) {
    ShockwaveAllOff(p);
    for (int i = 0; i < kShockwaveLayers; ++i) {
        RingBand& band = p.bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.startAngle = 0;
        band.heights[0] = -5.0f;
        band.heights[1] = 0.0f;
        band.heights[9] = 0.0f;
        // Steps of 45 with 180 per frame: 0 to 135 on frame 0 and 180 to 315 on frame 1, eight
        // directions in all.
        band.tilt = static_cast<int16_t>(45 * i + 180 * f);
        band.size = radius;
        band.alpha = alpha;
        band.heights[2] = grow;
        band.heights[3] = second;
    }
}

}  // namespace

// The four ring effects differ just in the style they pass; their two unnamed ints are ignored.
void CTalEffect::ProcessShockwaveRing(const char* texture, int, int) { ShockwaveRings(*this, texture, kShockwaveRing); }

void CTalEffect::ProcessShockwaveWide(const char* texture, int, int) { ShockwaveRings(*this, texture, kShockwaveWide); }

void CTalEffect::ProcessShockwaveFlat(const char* texture, int, int) { ShockwaveRings(*this, texture, kShockwaveFlat); }

void CTalEffect::ProcessAlphaCenterWave(const char* texture, int, int) {
    ShockwaveRings(*this, texture, kShockwaveAlphaWave);
}

void CTalEffect::ProcessShockwaveDouble(const char* texture, int, int) {
    FollowOwner();
    const int f = frameCounter;
    if (f != 0 && f != 1) return;
    // The inner and outer primitives are launched separately, so one failing does not stop the
    // other. Both use the same tilts.
    if (CEffectPrim* inner = LaunchKindPrim(166, {texture})) ShockwaveDoubleLayer(*inner, f, 6.0f, 205, 0.01f, 0.0f);
    if (CEffectPrim* outer = LaunchKindPrim(166, {texture}))
        ShockwaveDoubleLayer(*outer, f, 10.5f, 255, 0.015f, 1.0f);
}

void CTalEffect::ProcessAlphaCenterSphere(const char* texture, int style, int) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(159, {texture});
    if (!p) return;
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.heights[4] = 0.0f;
        // Start counts from -100 to 0 put the layers out of step with one another.
        band.ticks = -RandRange(0, 100);
        band.size = 4.0f;
        band.alpha = 0;
        const int t = RandRange(0, 359);
        const int s = RandRange(0, 359);
        band.tilt = static_cast<int16_t>(t);
        band.startAngle = static_cast<int16_t>(s);
        band.heights[0] = -5.0f;
        band.heights[1] = 0.5f;
        band.reached[0] = 0;
        band.reached[1] = 0;
        band.reached[2] = static_cast<uint8_t>(style);
        // Spherical coordinates with s as the turn and t as the elevation give a point 70 units
        // from the centre. heights[0] must be set by now, as it moves the sphere by -5 in y: s = 0
        // and t = 0 give (70, -5, 0).
        band.points[0].x = GetCos(s) * GetCos(t) * kShockwaveSphereRadius;
        band.points[0].y = GetSin(s) * GetCos(t) * kShockwaveSphereRadius + band.heights[0];
        band.points[0].z = GetSin(t) * kShockwaveSphereRadius;
    }
}

void CTalEffect::ProcessStoneBurst(const char* texture, int) {
    FollowOwner();
    const int f = frameCounter;
    // Launches on frames 0, 10, 20 and so on up to 990, if the effect lives that long.
    if (f < 0 || f >= 1000 || f % 10 != 0) return;
    CEffectPrim* p = LaunchKindPrim(157, {texture});
    if (!p) return;
    p->scale = 0.0f;
    ShockwaveAllOff(*p);
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.amplitude = 2.5f + 0.01f * ShockwaveRand(0, 50);
        band.size = 7.0f + 0.1f * ShockwaveRand(0, 30);
        band.ticks = 0;
        band.arc = static_cast<int16_t>(RandRange(0, 359));
        band.heights[0] = ShockwaveRand(0, 32);
        band.points[0].y = ShockwaveRand(-80, -60);
        band.alpha = 0;
        band.reached[0] = static_cast<uint8_t>(RandRange(0, 2));
    }
}

void CTalEffect::ProcessElecRing(int, int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(135, {kShockwaveElecTexture});
    if (!p) return;
    p->scale = 0.0f;
    const CRenderObject* holder = OwnerObject();
    // A quarter turn back from the facing of the owner's object, or from ownerAngle when there is
    // none. One added turn is enough for angles from -270 up: 30 gives -60, then 300.
    int tilt = static_cast<int>((holder ? holder->angle : ownerAngle) - 90.0f);
    if (tilt < 0) tilt += 360;
    ShockwaveAllOff(*p);
    for (int i = 0; i < kShockwaveLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.amplitude = 0.1f;
        // Gives 250 for the first layer, then 110, 80 and 50, so the later layers are fainter.
        band.alpha = static_cast<int16_t>(i == 0 ? 250 : 140 - 30 * i);
        band.tilt = static_cast<int16_t>(tilt);
        band.size = 20.0f;
        band.heights[0] = 0.0f;
        band.points[1].x = 0.01f * ShockwaveRand(0, 10);
        band.points[0] = {pos[0], pos[1] - 10.0f, pos[2]};
        band.points[1].y = 20.0f;
        // Starts at index 1 because heights[0] was set above; indices 1 to 20 are cleared.
        std::fill_n(band.heights + 1, kShockwavePoints - 1, 0.0f);
        std::fill_n(band.reached, kShockwavePoints, uint8_t{0});
        band.tag = static_cast<int16_t>(style);
        band.arc = 0;
    }
}

void CTalEffect::ProcessFreezingStick(const char* texture, int value) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(141, {texture});
    if (!p) return;
    p->scale = 0.0f;
    ShockwaveAllOff(*p);
    for (int i = 0; i < kShockwaveLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = -10 * i;
        band.size = 20.0f;
        band.reached[2] = 2;
        // Each stick stands ten lower than the one before.
        band.points[2].y = pos[1] - static_cast<float>(30 - 10 * i);
        band.arc = 215;
        band.heights[8] = 0.0f;
        band.alpha = 255;
        band.points[0].x = pos[0];
        band.points[0].z = pos[2];
        band.startAngle = 0;
        band.reached[0] = 0;
        band.reached[4] = static_cast<uint8_t>(value);
    }
}

// Two bursts, on frames 0 and 10. If the primitive has more than four bands, the others keep their
// launched state, as nothing switches them off here.
void CTalEffect::ProcessFreezeBurst(const char* texture, int style) {
    FollowOwner();
    if (frameCounter != 0 && frameCounter != 10) return;
    CEffectPrim* p = LaunchKindPrim(132, {texture});
    if (!p) return;
    p->scale = 1.0f;
    for (int i = 0; i < kShockwaveLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        // The layers start 20 ticks apart: 0, -20, -40 and -60.
        band.ticks = -20 * i;
        band.arc = static_cast<int16_t>(RandRange(0, 359));
        band.amplitude = 10.0f;
        band.startAngle = static_cast<int16_t>(RandRange(0, 359));
        band.alpha = 100;
        band.heights[4] = 10.0f;
        band.heights[3] = static_cast<float>(i);
        band.heights[5] = static_cast<float>(style);
    }
}
