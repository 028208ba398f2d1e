// Up to four long, thin strips lying flat beside the effect's centre line,
// along a heading: kind 55 shows slash marks that fade in and out where they
// lie, kind 56 streaks that slide along the heading, wrap round and fade.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimParticleKinds.h"

#include <algorithm>
#include <cstdint>

namespace {

// The streaks lie just above the ground, so that they do not flicker with it.
constexpr float kStripStreakHeight = -6.0f;
// A streak's travel position runs over 0..200 and starts again at the near end.
constexpr float kStripTravel = 200.0f;

int16_t StripAlphaUp(int16_t alpha, int by) { return static_cast<int16_t>(std::min(alpha + by, 255)); }

int16_t StripAlphaDown(int16_t alpha, int by) { return static_cast<int16_t>(std::max(alpha - by, 0)); }

// A horizontal unit vector at whole degrees.
Vector3 StripDir(int degrees) {
    const int a = tal::WrapDegrees(degrees);
    return {GetCos(a), 0.0f, GetSin(a)};
}

struct StripLook {
    uint8_t red, green, blue;
    int16_t blendMode;
    uint8_t depthMode;
};

// The strip from `from` to `to` along its heading and from o - w to o + w
// across it: a and d lie at the far end, b and c at the near end.
void StripQuad(CEffectPrim& prim, int& faceCounter, const RingBand& band, float from, float to, float y,
               const StripLook& look, const Matrix& view) {
    const Vector3 along = StripDir(band.tilt);
    const Vector3 across = StripDir(band.tilt - 90);
    const float o = band.heights[0], w = band.amplitude;
    Vector3 a = along * to + across * (o - w);
    Vector3 b = along * from + across * (o - w);
    Vector3 c = along * from + across * (o + w);
    Vector3 d = along * to + across * (o + w);
    a.y = b.y = c.y = d.y = y;
    prim.AddQuad(faceCounter, band.alpha, a, b, c, d, view, look.blendMode, 0, false, look.red, look.green, look.blue,
                 0.0f, 1.0f, 0.0f, 1.0f, look.depthMode);
}

bool StripShows(const RingBand& band) { return band.enabled == 1 && band.alpha > 0; }

// ---- Kind 55: slash strips ----------------------------------------------------

bool ProcessSlashStrips(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 20) band.alpha = StripAlphaUp(band.alpha, 4);
        if (band.ticks > 50) band.alpha = StripAlphaDown(band.alpha, 2);
    }
    return true;
}

void RenderSlashStrips(CEffectPrim& prim, const Matrix& view) {
    constexpr StripLook kSlashLook{255, 255, 255, 1, 0};
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!StripShows(band)) continue;
        StripQuad(prim, faceCounter, band, -band.size, band.size, 0.0f, kSlashLook, view);
    }
}

// ---- Kind 56: sliding streaks ---------------------------------------------------

// Types 10 and up are the bright ones: they flare faster, speed up and fade slower.
bool StripBright(uint8_t type) { return type >= 10; }

bool ProcessLineStreaks(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const uint8_t type = band.reached[0];
        const int32_t before = band.ticks;
        tal::BandTick(band.ticks);
        if (before < 10) band.alpha = StripAlphaUp(band.alpha, StripBright(type) ? 20 : 12);
        if (StripBright(type)) band.heights[3] += 0.05f;
        float& travel = band.heights[1];
        travel += band.heights[3];
        if (travel >= kStripTravel) travel -= kStripTravel;
        if (band.ticks > 20) band.alpha = StripAlphaDown(band.alpha, StripBright(type) ? 2 : 4);
    }
    return true;
}

// False: a type without a look is not drawn.
bool StreakLookOf(uint8_t type, StripLook& out) {
    switch (type) {
        case 0: out = {225, 225, 255, 1, 0}; return true;
        case 1: out = {205, 205, 255, 1, 0}; return true;
        case 2: out = {185, 185, 255, 1, 0}; return true;
        case 10: out = {255, 255, 225, 1, 0}; return true;
        case 11: out = {255, 255, 205, 1, 0}; return true;
        case 12: out = {255, 255, 185, 1, 0}; return true;
        case 20: out = {225, 255, 225, 1, 0}; return true;
        case 21: out = {205, 255, 205, 1, 0}; return true;
        case 22: out = {185, 255, 185, 1, 0}; return true;
        // The deep blue streaks glow additively in front of everything.
        case 30: out = {105, 105, 255, 0, 1}; return true;
        case 31: out = {65, 65, 255, 0, 1}; return true;
        case 32: out = {25, 25, 255, 0, 1}; return true;
        default: return false;
    }
}

void RenderLineStreaks(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!StripShows(band)) continue;
        StripLook look{};
        if (!StreakLookOf(band.reached[0], look)) continue;
        // A travel position of 0..200 on a line of half length 100 runs from end to end.
        const float start = band.heights[1] - band.size;
        const float end = band.heights[1] + band.heights[2] - band.size;
        StripQuad(prim, faceCounter, band, start, end, kStripStreakHeight, look, view);
    }
}

}  // namespace

void RegisterGroundStripKinds(PrimKindTable& table) {
    table.SetProcess(55, ProcessSlashStrips);
    table.SetRender(55, RenderSlashStrips);
    table.SetProcess(56, ProcessLineStreaks);
    table.SetRender(56, RenderLineStreaks);
}
