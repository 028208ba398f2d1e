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
// Marks among the amplitudes that also lift the whole band.
constexpr float kRingLiftTwo = 6.001f;
constexpr float kRingLiftOne = 24.001f;

void RingFollowOwner(CEffectPrim& prim) {
    if (!prim.owner) return;
    prim.pos[0] = prim.owner->pos[0];
    prim.pos[1] = prim.owner->pos[1];
    prim.pos[2] = prim.owner->pos[2];
}

void RingCountTick(RingBand& band) {
    if (band.ticks < std::numeric_limits<int32_t>::max()) ++band.ticks;
}

// Turns the ring; a launcher's angle outside 0..359 is brought back inside.
void RingTurn(RingBand& band, int degrees) {
    int angle = (band.startAngle + degrees) % 360;
    if (angle < 0) angle += 360;
    band.startAngle = static_cast<int16_t>(angle);
}

bool RingFading(const CEffectPrim& prim, const RingBand& band, int lead) {
    return static_cast<int64_t>(band.ticks) >= static_cast<int64_t>(prim.lifeTime) - lead;
}

void RingAlphaDown(RingBand& band, int by) { band.alpha = static_cast<int16_t>(std::max(band.alpha - by, 0)); }

void RingAlphaUp(RingBand& band, int by, int top) { band.alpha = static_cast<int16_t>(std::min(band.alpha + by, top)); }

bool ProcessRingWall(CEffectPrim& prim) {
    RingFollowOwner(prim);
    const int first = prim.scale == 3.0f ? 3 : 0;
    for (int b = first; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!band.enabled) continue;
        RingCountTick(band);
        if (b < 3) RingTurn(band, b + 3);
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
        const int phase = static_cast<int>(b < 2 ? (ticks + 90 * b) % 360 : ((ticks + 45 * b) * 2) % 360);
        const float pulse = 1.0f + 0.3f * GetSin(phase);
        for (int j = 0; j < kRingPoints; ++j) band.heights[j] = band.amplitude * GetSin(9 * j) * pulse;
    }
    return true;
}

}  // namespace

void RenderRingBands(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled || band.arc < 0) continue;
        // An arc below 20 degrees would give a step of 0 and never end: the
        // step is at least one degree.
        const int step = std::max(band.arc / 20, 1);
        const float lift = band.amplitude == kRingLiftTwo ? 2.0f : band.amplitude == kRingLiftOne ? 1.0f : 0.0f;
        const float tiltCos = GetCos(band.tilt), tiltSin = GetSin(band.tilt);
        Vector3 prevBottom, prevTop;
        for (int k = 0, acc = 0; acc <= band.arc; ++k, acc += step) {
            const int i = std::min(k, kRingPoints - 1);
            // A closed ring ends exactly where it began.
            const int a = band.arc == 360 && i == kRingPoints - 1 ? band.startAngle : (acc + band.startAngle) % 360;
            const float c = GetCos(a), s = GetSin(a);
            const float h = band.heights[i];
            const float reach = band.size + tiltCos * h;
            const Vector3 bottom(band.size * c, -lift, band.size * s);
            const Vector3 top(reach * c, -(tiltSin * h + lift), reach * s);
            if (k >= 1)
                prim.AddStripQuad(faceCounter, i - 1, band.alpha, band.alpha, prevBottom, bottom, top, prevTop, view, 0);
            prevBottom = bottom;
            prevTop = top;
        }
    }
}

void RegisterRingBandKinds(PrimKindTable& table) {
    table.SetProcess(23, ProcessRingWall);
    table.SetProcess(24, ProcessRingPulse);
    table.SetRender({23, 24, 25, 30, 31, 41, 50, 57, 60, 63, 65, 107, 108, 113, 118, 139}, RenderRingBands);
}
