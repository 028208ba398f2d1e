// Rings swept band by band around the primitive: an opening crown (62), a
// short flat flash (73), a soft ring laid ten times over (74), a ring on edge
// that spins (77) or also wobbles and grows (91), and a rainbow arch (93).
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"

#include <algorithm>
#include <cstdint>

namespace {

// The sweep index stops here: the walls have 21 heights.
constexpr int kBandRingLastIndex = 20;
// The flat flash draws no further band once this many faces are used.
constexpr int kBandRingFlashFaceCap = 256;
// Number of times RenderLayeredBandRing sweeps the whole arc, so a low alpha adds up where the
// passes overlap.
constexpr int kBandRingLayers = 10;
// Row count of kStripes and the number of passes RenderRainbow makes. Each stripe takes 5% of the
// radius, so seven of them reach from the full radius down to 65% of it.
constexpr int kBandRingStripes = 7;

void BandRingFollowOwner(CEffectPrim& prim) { prim.SetPos(prim.OwnerPos()); }

// The floor of 0 also lifts an alpha that was already negative.
void BandRingAlphaDown(RingBand& band, int by) { band.alpha = static_cast<int16_t>(std::max(band.alpha - by, 0)); }

// Raised by `by`, never past `top` (an alpha already above it is kept).
void BandRingAlphaUp(RingBand& band, int by, int top) {
    if (band.alpha < top) band.alpha = static_cast<int16_t>(std::min(band.alpha + by, top));
}

// The sum is wrapped before it is narrowed, so repeated turning cannot run the 16-bit angle out of
// its range.
int16_t BandRingTurned(int angle, int by) { return static_cast<int16_t>(tal::WrapDegrees(angle + by)); }

// Turn by a fractional number of degrees. The result is stored as a whole angle, so a fraction
// left over in one tick is not carried into the next.
int16_t BandRingTurnedBy(int angle, float by) {
    return static_cast<int16_t>(tal::WrapDegrees(PrimToInt(static_cast<float>(angle) + by)));
}

// The angle step of a sweep over the arc in `parts` parts. Arcs too small for
// a whole degree per part still step by one, so every sweep ends.
int BandRingStep(int arc, int parts) { return std::max(arc / parts, 1); }

// Wall direction of a lean beta at the sweep angle theta.
Vector3 BandRingLean(int beta, int theta) {
    // The result has length 1, so multiplying it by a height gives a wall of exactly that length.
    // A beta of 0 lays the wall flat, pointing outward from the ring; a beta of 90 gives (0, -1,
    // 0), straight up, since up is negative y here.
    const float cb = GetCos(beta);
    return {cb * GetCos(theta), -GetSin(beta), cb * GetSin(theta)};
}

// The strip quad from the previous sweep point (points 0 and 1) to the
// current one (points 2 and 3), which then becomes the previous one.
void BandRingStripTo(CEffectPrim& prim, RingBand& band, int& faceCounter, int k, bool draw, const Matrix& view) {
    // Callers must fill points 2 and 3 before the call. The points are shared scratch space of the
    // band, so nothing else may use them between two steps of a sweep.
    Vector3* q = band.points;
    // The first point of a sweep has no predecessor, so k = 0 draws nothing. The corners go round
    // the outline (old base, new base, new top, old top); another order would make the quad cross
    // itself.
    if (k >= 1 && draw) prim.AddStripQuad(faceCounter, k - 1, band.alpha, band.alpha, q[0], q[2], q[3], q[1], view, 0);
    // The shift happens even when draw is false. Otherwise the next quad drawn would stretch back
    // to an outdated point.
    q[0] = q[2];
    q[1] = q[3];
}

// ---- Kind 62: crown ----------------------------------------------------------

bool ProcessCrownBands(CEffectPrim& prim) {
    // The tag picks the life of a crown: 1 and 2 grow and fade early, each at its own pace, 3 is
    // spared the late fade, and other values only take that late fade.
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        // A band set up with negative ticks waits here, neither turning nor opening, until its
        // count has passed 0.
        if (band.ticks <= 0) continue;
        band.startAngle = BandRingTurned(band.startAngle, 5);
        const int mode = band.tag;
        const int widest = mode == 2 ? 180 : 120;
        // The crown opens by 3 degrees a tick. From an arc of 0 it takes 40 ticks to reach 120, or
        // 60 ticks to reach 180 in mode 2.
        band.arc = static_cast<int16_t>(std::min(band.arc + 3, widest));
        if (mode == 2) {
            if (band.ticks > 50) BandRingAlphaDown(band, 1);
            if (band.ticks > 12) band.size += 0.1f;
        } else if (mode == 1 && band.ticks > 20) {
            BandRingAlphaDown(band, 2);
            band.size += 0.1f;
        }
        // The late fade adds to the fades above, so past tick 1400 mode 2 loses 4 a tick in all
        // and mode 1 loses 5.
        if (band.ticks > 1400 && mode != 3) BandRingAlphaDown(band, 3);
        // Ticks 1 to 11 brighten the band. From an alpha of 0 that gives 110 in most modes but
        // only 11 in mode 2, which starts much fainter.
        if (band.ticks < 12) BandRingAlphaUp(band, mode == 2 ? 1 : 10, mode == 2 ? 255 : 250);
    }
    return true;
}

void RenderCrownBands(CEffectPrim& prim, const Matrix& view) {
    // The counter is shared by all bands, so the face limit holds for the whole primitive and not
    // for each band.
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.arc <= 0) continue;
        // An arc of 120 gives a step of 5 and 24 sweep points; an arc of 3 would give 0, which
        // BandRingStep raises to 1.
        const int step = BandRingStep(band.arc, 21);
        const float r = band.size;
        int k = 0;
        for (int c = 0; c < band.arc && faceCounter < CEffectPrim::kFaceLimit; c += step) {
            const int theta = band.arc == 360 && k == kBandRingLastIndex ? band.startAngle : band.startAngle + c;
            // The foot of the wall lies on a circle of the band's size, raised by amplitude; the
            // wall then leans from there by the tilt, with its own height at each sweep point.
            const Vector3 a{r * GetCos(theta), -band.amplitude, r * GetSin(theta)};
            band.points[2] = a;
            band.points[3] = a + BandRingLean(band.tilt, theta) * band.heights[k];
            BandRingStripTo(prim, band, faceCounter, k, true, view);
            // Sweeps can have more points than there are heights, as with the 24 points of an arc
            // of 120. The index then stays at 20, so the remaining points reuse the last height
            // instead of reading past the array.
            k = std::min(k + 1, kBandRingLastIndex);
        }
    }
}

// ---- Kind 73: flat flash ring ------------------------------------------------

bool ProcessFlashBands(CEffectPrim& prim) {
    BandRingFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.tilt < 0) band.tilt = 0;
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle));
        // Eight ticks of brightening bring a band from 0 to its top, 80 by steps of 10 for tag 0
        // and 40 by steps of 5 for the others. The fade after that is much quicker: 80 goes to 50,
        // then 20, and the next tick switches the band off.
        if (band.ticks < 9) {
            if (band.tag == 0) BandRingAlphaUp(band, 10, 80);
            else BandRingAlphaUp(band, 5, 40);
        } else if (band.alpha - 30 < 0) {
            band.alpha = 0;
            // Once disabled, the band is skipped by both this step and RenderFlatBandRing, so its
            // ticks stop as well.
            band.enabled = 0;
        } else {
            band.alpha = static_cast<int16_t>(band.alpha - 30);
        }
    }
    return true;
}

void RenderFlatBandRing(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        // Tested only between bands: a band begun below the cap may run past it, up to kFaceLimit.
        if (faceCounter >= kBandRingFlashFaceCap) break;
        if (!band.enabled || band.arc < 0) continue;
        const int step = BandRingStep(band.arc, 20);
        const float r = band.size;
        int k = 0;
        for (int c = 0; c <= band.arc && faceCounter < CEffectPrim::kFaceLimit; c += step) {
            // A full circle has a step of 18, so its 21st point (index 20, c = 360) takes the
            // start angle itself and the ring closes on the very point it began at.
            const int theta = band.arc == 360 && k == kBandRingLastIndex ? band.startAngle : band.startAngle + c;
            const Vector3 a{r * GetCos(theta), -3.0f, r * GetSin(theta)};
            band.points[2] = a;
            band.points[3] = a + BandRingLean(band.tilt, theta) * band.amplitude;
            // A band with no alpha adds no faces, yet its points still move along with the sweep.
            BandRingStripTo(prim, band, faceCounter, k, band.alpha > 0, view);
            k = std::min(k + 1, kBandRingLastIndex);
        }
    }
}

// ---- Kind 74: layered soft ring ----------------------------------------------

bool ProcessSoftBands(CEffectPrim& prim) {
    BandRingFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        // The test reads the ticks before they advance, so a band starting at tick 0 gains 1 on
        // each of ten ticks. The ring stays faint because it is drawn in ten layers.
        if (band.ticks < 10 && band.alpha < 100) band.alpha = static_cast<int16_t>(band.alpha + 1);
        tal::BandTick(band.ticks);
    }
    return true;
}

void RenderLayeredBandRing(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        // A full circle gives a step of 36 and 11 points a layer. As the index runs on, the first
        // layer uses heights 0 to 10, the second reaches height 20, and the later layers use that
        // last height throughout.
        const int step = BandRingStep(band.arc, 10);
        const float r = band.size;
        // The index and the previous point run on across the layers: each
        // later layer starts with a quad from the ring's end back to its start.
        int k = 0;
        for (int layer = 0; layer < kBandRingLayers; ++layer) {
            for (int c = 0; c <= band.arc && faceCounter < CEffectPrim::kFaceLimit; c += step) {
                const int theta = band.startAngle + c;
                const Vector3 a{r * GetCos(theta), 0.0f, r * GetSin(theta)};
                band.points[2] = a;
                band.points[3] = a + BandRingLean(band.tilt, theta) * band.heights[k];
                BandRingStripTo(prim, band, faceCounter, k, true, view);
                k = std::min(k + 1, kBandRingLastIndex);
            }
        }
    }
}

// ---- Kinds 77 and 91: ring on edge -------------------------------------------

bool ProcessSpinBands(CEffectPrim& prim) {
    BandRingFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        // In this kind heights[1] holds the turn in degrees per tick and is no wall height;
        // RenderTiltedBandRing reads only heights[0].
        band.startAngle = BandRingTurnedBy(band.startAngle, band.heights[1]);
    }
    return true;
}

bool ProcessWobbleBands(CEffectPrim& prim) {
    BandRingFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        // Ticks 1 to 25 add 50 to the alpha in all. After tick 70 it falls at the same rate, so a
        // band that began at 0 is dark again 25 ticks later.
        if (band.ticks <= 25) BandRingAlphaUp(band, 2, 255);
        if (band.ticks > 70) BandRingAlphaDown(band, 2);
        if (band.alpha < 0) band.alpha = 0;
        // Growth compounds at 1% a tick, which roughly doubles the ring in 70 ticks.
        band.size *= 1.01f;
        // The tilt moves on by 1 or 2 degrees at random, so it turns one way at an uneven pace
        // rather than swinging back and forth.
        band.tilt = BandRingTurned(band.tilt, tal::PrimRand() % 2 == 0 ? 2 : 1);
        band.startAngle = BandRingTurnedBy(band.startAngle, band.heights[1]);
    }
    return true;
}

void RenderTiltedBandRing(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.arc < 0) continue;
        const int step = BandRingStep(band.arc, 20);
        const float r = band.size, l = band.amplitude, h0 = band.heights[0];
        const float cb = GetCos(band.tilt), sb = GetSin(band.tilt);
        int k = 0;
        for (int c = 0; c <= band.arc && faceCounter < CEffectPrim::kFaceLimit; c += step) {
            const int theta = band.arc == 360 && k == kBandRingLastIndex ? band.startAngle
                                                                         : tal::WrapDegrees(band.startAngle + c);
            const float ct = GetCos(theta), st = GetSin(theta);
            // The point (r * ct, l, r * st) is turned about the z axis by the tilt and then
            // shifted by h0 in y. Point 3 is the same with -l, so the band is 2 * l wide along the
            // ring's axis. At a tilt of 90 the x values become -l and l, and the ring stands on
            // edge.
            band.points[2] = {r * cb * ct - l * sb, r * sb * ct + l * cb + h0, r * st};
            band.points[3] = {r * cb * ct + l * sb, r * sb * ct - l * cb + h0, r * st};
            BandRingStripTo(prim, band, faceCounter, k, true, view);
            k = std::min(k + 1, kBandRingLastIndex);
        }
    }
}

// ---- Kind 93: rainbow arch ---------------------------------------------------

bool ProcessRainbow(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        // Read as a signed byte, a value from 128 to 255 counts as negative and leaves the band
        // alone.
        if (static_cast<int8_t>(band.enabled) <= 0) continue;
        const int32_t before = band.ticks;
        tal::BandTick(band.ticks);
        int alpha = band.alpha;
        // The alpha rises by 1 a tick while the old count is below 180 and falls by 1 up to tick
        // 360, so a band starting at 0 peaks at 180 and returns to 0. Past 360 neither the alpha
        // nor the angle changes.
        if (before < 180 || band.ticks <= 360) {
            alpha += before < 180 ? 1 : -1;
            band.startAngle = BandRingTurned(band.startAngle, 1);
        }
        band.alpha = static_cast<int16_t>(std::clamp(alpha, 0, 250));
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt));
    }
    return true;
}

void RenderRainbow(CEffectPrim& prim, const Matrix& view) {
    static constexpr uint8_t kStripes[kBandRingStripes][3] = {{255, 0, 0},   {255, 126, 0}, {255, 255, 0},
                                                               {0, 255, 0},   {0, 0, 255},   {115, 50, 200},
                                                               {255, 0, 255}};
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const int step = BandRingStep(band.arc, 20);
        const float r = band.size;
        const float cb = GetCos(band.tilt), sb = GetSin(band.tilt);
        // The arch stands in the vertical plane of the tilt, twice as high as wide.
        auto arch = [&](float e, int theta) {
            const float ct = GetCos(theta);
            return Vector3{e * r * ct * cb, 2.0f * e * r * GetSin(theta), e * r * ct * sb};
        };
        for (int i = 0; i < kBandRingStripes; ++i) {
            // Stripe i runs from e1 to e2 as shares of the radius: the first from 1.0 to 0.95, the
            // last from 0.70 to 0.65. The inner edge of one is the outer edge of the next, which
            // leaves no gap.
            const float e1 = 1.0f - 0.05f * static_cast<float>(i);
            const float e2 = 1.0f - 0.05f * static_cast<float>(i + 1);
            const uint8_t* rgb = kStripes[i];
            int g = 0;
            // Stripes are drawn from the outside in, so if the face limit is reached the inner
            // colours drop out first.
            for (int c = 0; c <= band.arc && faceCounter < CEffectPrim::kFaceLimit; c += step) {
                // Each quad is worked out from its own two angles, so unlike the strip rings this
                // sweep keeps nothing in the band's points.
                const int theta1 = tal::WrapDegrees(band.startAngle + c);
                const int theta2 = tal::WrapDegrees(theta1 + step);
                prim.AddRainbowQuad(faceCounter, g, band.alpha, band.alpha, arch(e1, theta2), arch(e2, theta2),
                                    arch(e2, theta1), arch(e1, theta1), view, false, rgb[0], rgb[1], rgb[2]);
                g = std::min(g + 1, kBandRingLastIndex);
            }
        }
    }
}

}  // namespace

// Process and render steps share state only through the bands of the primitive, so a pair must
// agree on what each field means. Kinds 77 and 91 move differently but keep the same fields, which
// lets them share one renderer.
void RegisterBandRingKinds(PrimKindTable& table) {
    table.SetProcess(62, ProcessCrownBands);
    table.SetRender(62, RenderCrownBands);
    table.SetProcess(73, ProcessFlashBands);
    table.SetRender(73, RenderFlatBandRing);
    table.SetProcess(74, ProcessSoftBands);
    table.SetRender(74, RenderLayeredBandRing);
    table.SetProcess(77, ProcessSpinBands);
    table.SetProcess(91, ProcessWobbleBands);
    table.SetRender({77, 91}, RenderTiltedBandRing);
    table.SetProcess(93, ProcessRainbow);
    table.SetRender(93, RenderRainbow);
}
