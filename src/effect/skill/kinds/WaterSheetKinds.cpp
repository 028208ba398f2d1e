// Water, bubble and sheet effects: a waterfall of falling sheets with its
// drops, a spray shaped by the effect's parameters, the animated water
// sheet, bubble trails toward the target, and flat torch, water and dust
// sheets. Each launches one primitive on its first frame.
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace {

// Turns an effect's raw parameters and call arguments into the settings of a launched primitive's
// four bands. The handlers share one path: test the frame counter, follow the owner, launch a
// primitive by its kind number, give up if none comes back, then choose textures and fill bands.
// Bands must be filled after the launch, since they belong to the primitive it returns. The
// helpers in the unnamed namespace hold what several handlers share: parameter decoding, random
// drop vectors, sheet defaults and the trail layout.
constexpr const char* kWaterBigDrop = "effect\\waterp1.tga";
constexpr const char* kWaterSmallDrop = "effect\\freeze_a_small.bmp";
constexpr const char* kWaterBubbles = "effect\\W_bubble%02d.tga";

// The parameter slots hold the bits of a float in an integer, so this reinterprets them instead of
// converting: 0x41200000 reads as 10.0.
float WaterParam(const CTalEffect& e, int i) { return std::bit_cast<float>(e.param[i]); }

float WaterRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

// One layer on, the other three off.
RingBand& WaterSingleLayer(CEffectPrim* p) {
    // Only the enabled flag of the other three bands is cleared; the caller fills just the band
    // returned.
    for (int i = 1; i < 4; ++i) p->bands[i].enabled = 0;
    p->bands[0].enabled = 1;
    p->bands[0].ticks = 0;
    return p->bands[0];
}

// A big drop one time in ten, else a small one; true for the big drop.
bool WaterDropTexture(CEffectPrim* p) {
    // Callers choose the drop size from the returned flag, so texture and size come from the same
    // draw.
    const bool big = CTalEffect::Rand() % 10 == 0;
    CTalEffect::SetPrimTextures(p, {big ? kWaterBigDrop : kWaterSmallDrop});
    return big;
}

// The four random flight vectors of a drop layer, each with its four random
// angles, in the order they are drawn: where each vector goes and where its
// angles start.
constexpr int kWaterDropVectorPoint[4] = {2, 0, 3, 1};

// How one layer's vectors are drawn: x lies within plus or minus xSpread, then the swap, the scale
// and the turn are applied in that order.
struct WaterDropSpread {
    int xSpread;
    bool swapXz;
    float scale;
    int turn;  // degrees, 0..359
};

void WaterDropVectors(RingBand& band, const WaterDropSpread& s) {
    for (int v = 0; v < 4; ++v) {
        float x = WaterRand(-s.xSpread, s.xSpread);
        const float y = WaterRand(0, 29);
        float z = WaterRand(-5, 5);
        // Vector v owns heights 4v to 4v+3, while its point comes from the table: v = 1 fills
        // heights 4..7 but goes to points[0].
        for (int k = 0; k < 4; ++k) band.heights[4 * v + k] = WaterRand(0, 359);
        if (s.swapXz) std::swap(x, z);
        x *= s.scale;
        z *= s.scale;
        // A rotation about the y axis, so the height is scaled but not turned. At 90 degrees, x =
        // 10 and z = 0 become x = 0 and z = 10.
        const float c = GetCos(s.turn), sn = GetSin(s.turn);
        band.points[kWaterDropVectorPoint[v]] = {c * x - sn * z, y * s.scale, sn * x + c * z};
    }
}

// The stored radius of the torch-style sheets, from the effect's first parameter.
float WaterSheetRadius(const CTalEffect& e) {
    // A radius below 5, zero included, counts as not given and becomes 20; exactly 5 is kept.
    const float r = WaterParam(e, 0);
    return r < 5.0f ? 20.0f : r;
}

int16_t WaterSheetAngle(const CTalEffect& e) {
    // An angle outside 0..359 is replaced by 45, not wrapped: 360 gives 45, not 0.
    const int a = PrimToInt(WaterParam(e, 1));
    return static_cast<int16_t>(a < 0 || a >= 360 ? 45 : a);
}

// The layers of the bubble trail and its aimed twin.
void WaterTrailLayers(CTalEffect& e, CEffectPrim* p, float height, float radius, float sideOffset) {
    uint16_t aim = 0;
    FloatVectorAngle(e.targetPoint.x - e.pos[0], e.targetPoint.z - e.pos[2], aim);
    // One subtraction is enough while aim is below 360: an aim of 200 gives 395, then 35.
    int start = aim + 195;
    if (start >= 360) start -= 360;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        // The layers are staggered: ticks start at 0, -8, -16 and -24, while a radius of 3 shrinks
        // to 2.7 and the tilt falls from 70 to 55.
        band.ticks = -8 * i;
        band.amplitude = height;
        band.startAngle = static_cast<int16_t>(start);
        band.arc = 315;
        band.alpha = 0;
        band.size = radius - 0.1f * static_cast<float>(i);
        band.tilt = static_cast<int16_t>(70 - 5 * i);
        band.points[0].y = 0.0f;
        band.points[1].x = 0.0f;
        band.points[1].z = 0.0f;
        band.points[3].x = sideOffset;
    }
}

}  // namespace

void CTalEffect::ProcessWaterfall(const char*, int a, int b, int t) {
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(79);
    if (!p) return;
    if (t == 0)
        SetNumberedTextures(p, {{"effect\\waterfall1%d.tga", 1, 3}});
    else if (t == 1)
        SetNumberedTextures(p, {{"effect\\waterfall3%d.tga", 1, 3}});
    else
        SetNumberedTextures(p, {});
    // Narrowed to eight bits, so only 0..255 passes unchanged.
    const auto fall = static_cast<uint8_t>(PrimToInt(WaterParam(*this, 0)));
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.alpha = 80;
        band.reached[0] = static_cast<uint8_t>(a);
        // Gives 36..39 when b is 0, otherwise 18..21, so no two layers share a size.
        band.size = static_cast<float>((b == 0 ? 36 : 18) + i);
        band.reached[2] = fall;
        for (int k = 0; k < 20; ++k) band.heights[k] = 40.0f * static_cast<float>(k);
        band.points[0].z = static_cast<float>(i - 1);
        band.amplitude = static_cast<float>(80 - 13 * i);
        band.reached[1] = 0;
    }
}

void CTalEffect::ProcessWaterDrops(int a, int b) {
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(80);
    if (!p) return;
    const bool big = WaterDropTexture(p);
    p->scale = 4.0f;
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.amplitude = 0.05f;
        band.reached[11] = static_cast<uint8_t>(a);
        band.reached[12] = static_cast<uint8_t>(b);
        band.size = big ? 7.0f : 4.5f;
        // A non-zero b halves the sideways spread, and a equal to 1 lays it along z instead of x.
        WaterDropVectors(band, {b == 0 ? 22 : 11, a == 1, 1.0f, 0});
        band.reached[0] = 2;
    }
}

void CTalEffect::ProcessWaterSpray(int, int) {
    if (frameCounter != 0) return;
    FollowOwner();
    // The minimum is written back into the parameter, so later reads see it too. It keeps h below
    // from becoming 0, which would collapse both the drop size and the vectors.
    if (WaterParam(*this, 0) < 10.0f) param[0] = std::bit_cast<int32_t>(10.0f);
    CEffectPrim* p = LaunchKindPrim(150);
    if (!p) return;
    const bool big = WaterDropTexture(p);
    // A negative parameter leaves a negative remainder: turned into 0..359.
    const int arc = (PrimToInt(WaterParam(*this, 1)) % 360 + 360) % 360;
    const auto tilt = static_cast<int16_t>(PrimToInt(WaterParam(*this, 0)));
    // Whole tens of the first parameter: 35 gives h = 3, so big drops measure 21 and small ones
    // 13.5.
    const int h = tilt / 10;
    const float given = WaterParam(*this, 2);
    // Converting a float outside the unsigned range is undefined in C++, so the range is tested
    // before the cast.
    const uint32_t whole = given >= 0.0f && given < 4294967296.0f ? static_cast<uint32_t>(given)
                                                                  : static_cast<uint32_t>(PrimToInt(given));
    // Keeps the last six decimal digits and splits them into three pairs: 1234567 becomes 234567,
    // stored as 23, 45 and 67.
    const uint32_t n = whole % 1000000u;
    p->scale = 4.0f;
    for (RingBand& band : p->bands) {
        band.arc = static_cast<int16_t>(arc);
        band.tilt = tilt;
        band.reached[10] = static_cast<uint8_t>(n / 10000);
        band.reached[11] = static_cast<uint8_t>(n % 10000 / 100);
        band.reached[12] = static_cast<uint8_t>(n % 100);
        band.enabled = 1;
        band.amplitude = 0.05f;
        band.size = static_cast<float>(h) * (big ? 7.0f : 4.5f);
        // The wrapped arc doubles as the turn, so a parameter of -90 turns the vectors by 270
        // degrees.
        WaterDropVectors(band, {22, false, static_cast<float>(h), arc});
        band.reached[0] = 2;
    }
}

void CTalEffect::ProcessWaterSheet(int) {
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(142);
    if (!p) return;
    SetNumberedTextures(p, {{"effect\\W_C_water_%02d.tga", 0, 29},
                          {"effect\\W_B_water_%02d.tga", 0, 29},
                          {kWaterBubbles, 1, 27},
                          {"effect\\W_A_water_%02d.tga", 0, 29}});
    RingBand& band = WaterSingleLayer(p);
    band.alpha = 230;
    band.points[0].z = 0.0f;
    const float radius = WaterParam(*this, 0);
    band.size = radius < 20.0f ? 40.0f : radius;
    const int start = PrimToInt(WaterParam(*this, 1));
    // A start of 360 or more falls back to 0 and is not wrapped: 400 gives 0, not 40.
    band.startAngle = static_cast<int16_t>(start >= 360 ? 0 : start);
}

void CTalEffect::ProcessBubbleTrail(const char*, int flag) {
    if (frameCounter != 0) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(146);
    if (!p) return;
    SetNumberedTextures(p, {{kWaterBubbles, 2, 26, 2}});
    WaterTrailLayers(*this, p, 30.0f, 3.0f, flag == 1 ? 7.0f : 0.0f);
}

void CTalEffect::ProcessAimedTrail(const char* texture, int flag) {
    const int f = frameCounter;
    // Launches on three frames, and the aim is worked out anew each time from the current position
    // and target.
    if (f != 0 && f != 20 && f != 40) return;
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(146, {texture});
    if (!p) return;
    WaterTrailLayers(*this, p, flag != 0 ? 20.0f : 30.0f, flag != 0 ? 9.0f : 6.0f, 0.0f);
}

void CTalEffect::ProcessDustTorch(const char*, int s, int a) {
    // Stands before the frame test, so the owner is followed on every call, not just at the
    // launch.
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(143);
    if (!p) return;
    if (s == 1)
        SetNumberedTextures(p, {{"effect\\torch_red%02d.bmp", 1, 13}});
    else if (s == 2)
        SetNumberedTextures(p, {{"effect\\W_c_%02d.tga", 0, 50}});
    else
        SetNumberedTextures(p, {{"effect\\dust%02d.bmp", 1, 9}});
    RingBand& band = WaterSingleLayer(p);
    // Only this variant reads its radius and angle from the effect's parameters; the others use a
    // fixed size and the angle argument.
    if (s == 2) {
        band.size = WaterSheetRadius(*this);
        band.startAngle = WaterSheetAngle(*this);
        band.heights[2] = 1.0f;
    } else {
        band.size = 18.0f;
        band.startAngle = static_cast<int16_t>(a);
        band.heights[2] = 0.0f;
    }
    band.alpha = 200;
    band.tilt = static_cast<int16_t>(RandRange(0, 359));
    band.heights[0] = -2.0f;
    band.heights[1] = 0.0f;
}

void CTalEffect::ProcessWComp(const char* first, const char* second, int) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(148, {first, second});
    if (!p) return;
    RingBand& band = WaterSingleLayer(p);
    // Same radius and angle rules as the parameter-driven sheet above, but alpha and heights[2]
    // are not set here and keep what the launch left in them.
    band.size = WaterSheetRadius(*this);
    band.startAngle = WaterSheetAngle(*this);
    band.tilt = static_cast<int16_t>(RandRange(0, 359));
    band.heights[0] = -2.0f;
    band.heights[1] = 0.0f;
}
