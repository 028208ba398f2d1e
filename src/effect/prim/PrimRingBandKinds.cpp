// Kinds 23 and 24: up to four rings of wall quads around the owner. Kind 23
// raises its walls once and fades out; kind 24 lets them pulse. The render
// step draws many later ring kinds as well.
#include "effect/prim/PrimRingBandKinds.h"

#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kRingPoints = 21;

void RingFollowOwner(CEffectPrim& prim) {
    if (!prim.owner) return;
    prim.pos[0] = prim.owner->pos[0];
    prim.pos[1] = prim.owner->pos[1];
    prim.pos[2] = prim.owner->pos[2];
}

// The count stops at the largest value instead of overflowing, so a ring that has begun to fade
// goes on fading.
void RingCountTick(RingBand& band) {
    if (band.ticks < std::numeric_limits<int32_t>::max()) ++band.ticks;
}

// Turns the ring; a launcher's angle outside 0..359 is brought back inside.
void RingTurn(RingBand& band, int degrees) {
    // The remainder of a negative sum is negative, so a full turn is added: -10 + 3 = -7 becomes
    // 353.
    int angle = (band.startAngle + degrees) % 360;
    if (angle < 0) angle += 360;
    band.startAngle = static_cast<int16_t>(angle);
}

bool RingFading(const CEffectPrim& prim, const RingBand& band, int lead) {
    // With a lifetime of 100 and a lead of 40, fading starts at tick 60. The 64-bit subtraction
    // cannot overflow, even for a very low lifetime.
    return static_cast<int64_t>(band.ticks) >= static_cast<int64_t>(prim.lifeTime) - lead;
}

void RingAlphaDown(RingBand& band, int by) { band.alpha = static_cast<int16_t>(std::max(band.alpha - by, 0)); }

void RingAlphaUp(RingBand& band, int by, int top) { band.alpha = static_cast<int16_t>(std::min(band.alpha + by, top)); }

bool ProcessRingWall(CEffectPrim& prim) {
    RingFollowOwner(prim);
    // At a scale of exactly 3 only the last band is stepped.
    const int first = prim.scale == 3.0f ? 3 : 0;
    for (int b = first; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!band.enabled) continue;
        RingCountTick(band);
        if (b < 3) RingTurn(band, b + 3);
        // Fading is tested first, so a short-lived ring never brightens and fades on the same
        // tick. From 180, a loss of 5 per tick takes 36 ticks, within the lead of 40. A tag of 1
        // skips the fade-in and keeps the alpha set at launch.
        if (RingFading(prim, band, 40)) RingAlphaDown(band, b == 3 ? 2 : 5);
        else if (band.ticks < 20 && band.tag != 1) RingAlphaUp(band, b == 3 ? 8 : 10, b == 3 ? 60 : 180);
        tal::RiseBandProfile(band);
    }
    return true;
}

bool ProcessRingPulse(CEffectPrim& prim) {
    RingFollowOwner(prim);
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!band.enabled) continue;
        RingCountTick(band);
        RingTurn(band, b % 2 == 0 ? 1 : 2);
        if (RingFading(prim, band, 20)) RingAlphaDown(band, 5);
        else if (band.ticks < 100) RingAlphaUp(band, 1, 80);
        const int64_t ticks = band.ticks;
        // The rings start a quarter cycle apart: at ticks 0 the phases are 0, 90, 180 and 270. The
        // last two run at double speed. The 64-bit count keeps the sum and the doubling from
        // overflowing.
        const int phase = static_cast<int>(b < 2 ? (ticks + 90 * b) % 360 : ((ticks + 45 * b) * 2) % 360);
        const float pulse = 1.0f + 0.3f * GetSin(phase);
        // The 21 heights span 0 to 180 degrees, an arch that is 0 at both ends and highest at
        // point 10, where it swings between 0.7 and 1.3 times amplitude.
        for (int j = 0; j < kRingPoints; ++j) band.heights[j] = band.amplitude * GetSin(9 * j) * pulse;
    }
    return true;
}

}  // namespace

// Only reads the bands, so any kind that fills in the same fields can share it.
void RenderRingBands(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled || band.arc < 0) continue;
        const float lift = tal::RingMarkLift(band.amplitude);
        const tal::RingSweep ring{.arc = band.arc,
                                  .startAngle = band.startAngle,
                                  .radius = band.size,
                                  .height = -lift,
                                  .tilt = band.tilt,
                                  .lengths = band.heights};
        tal::SweepRing(ring, [&](int index, const Vector3& prevBottom, const Vector3& bottom, const Vector3& top,
                                 const Vector3& prevTop) {
            prim.AddStripQuad(faceCounter, index, band.alpha, band.alpha, prevBottom, bottom, top, prevTop, view, 0);
        });
    }
}

void RegisterRingBandKinds(PrimKindTable& table) {
    table.SetProcess(23, ProcessRingWall);
    table.SetProcess(24, ProcessRingPulse);
    table.SetRender({23, 24, 25, 30, 31, 41, 50, 57, 60, 63, 65, 107, 108, 113, 118, 139}, RenderRingBands);
}
