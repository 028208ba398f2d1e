// Bands swept along a path with a width per sample: an arch of crackling
// tubes from the owner with red sheets joining its elements (135), a coarse
// ring that opens after a delay (137) and a shrinking ring that drifts and
// tapers toward its ends (146).
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimRingBandKinds.h"
#include "effect/prim/PrimTubeMath.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRingStripPoints = 21;

void RingStripFollowOwner(CEffectPrim& prim) {
    if (prim.owner) prim.SetPos(prim.OwnerPos());
}

void RingStripAlphaUp(RingBand& band, int by, int top) {
    if (band.alpha < top) band.alpha = static_cast<int16_t>(std::min(band.alpha + by, top));
}

void RingStripAlphaDown(RingBand& band, int by) { band.alpha = static_cast<int16_t>(std::max(band.alpha - by, 0)); }

uint8_t RingStripFrame(const CEffectPrim& prim, const RingBand& band) {
    const int count = std::max(prim.textureCount, 1);
    const int frame = band.ticks % count;
    return static_cast<uint8_t>(frame < 0 ? frame + count : frame);
}

// ---- Kind 135: arch tube -------------------------------------------------------------

// The tube is drawn from the second to the nineteenth section.
constexpr int kRingStripArchFirstDrawn = 1;
constexpr int kRingStripArchLastDrawn = 18;
// A crackling element 0 whose arc holds this draws in random reds and violets.
constexpr int16_t kRingStripArchFlickerMode = 3;

bool ProcessArchTube(CEffectPrim& prim) {
    RingStripFollowOwner(prim);
    for (int e = 0; e < 4; ++e) {
        RingBand& band = prim.bands[e];
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        band.points[0] = prim.Pos() + Vector3{0.0f, -10.0f, 0.0f};
        if (band.ticks > 0) {
            // Each element starts to swing its heading ten ticks after the one before.
            if (band.ticks > 10 * e)
                band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + (band.tag == 1 ? 2 : -2)));
            if (band.ticks > 60) RingStripAlphaDown(band, 6);
        }
        if (band.ticks == 1) tal::TubeLayArch(band);
    }
    return true;
}

void RingStripTubeQuad(CEffectPrim& prim, int& faceCounter, int alpha, const Vector3& a, const Vector3& b,
                       const Vector3& c, const Vector3& d, const Matrix& view, uint8_t red, uint8_t green,
                       uint8_t blue) {
    prim.AddQuad(faceCounter, static_cast<int16_t>(alpha), a, b, c, d, view, 0, 0, true, red, green, blue, 0.0f, 1.0f,
                 0.0f, 1.0f, 0);
}

// Element 0 draws the tube; elements 1 to 3 draw sheets from their own arch
// to element 0's, the later ones brighter. A sheet needs element 0's tube at
// that section in the same frame.
void RenderArchTube(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    Vector3 headNear[tal::kTubeMaxSections + 1], headFar[tal::kTubeMaxSections + 1];
    bool headDrawn[tal::kTubeMaxSections + 1] = {};
    const bool flicker = prim.bands[0].arc == kRingStripArchFlickerMode;
    for (int e = 0; e < 4; ++e) {
        const RingBand& band = prim.bands[e];
        const int sections = tal::TubeSections(band);
        // The crackle is drawn anew every frame, for every element.
        Vector3 jitter[tal::kTubeMaxSections + 1] = {};
        for (int i = 0; i < sections; ++i) jitter[i] = tal::TubeJitter(0.3f);
        if (!band.enabled || band.alpha <= 0 || band.ticks <= 0 || sections <= 0) continue;
        for (int i = kRingStripArchFirstDrawn; i <= kRingStripArchLastDrawn && i < sections; ++i) {
            const Vector3 from = tal::TubeArcPoint(band, band.heights[i]) + jitter[i];
            const Vector3 to = tal::TubeArcPoint(band, band.heights[i + 1]) + jitter[i + 1];
            const int across = tal::TubeAcross(from, to);
            Vector3 nearRing[4], farRing[4];
            tal::TubeRing(nearRing, from, across, band.amplitude, 2.0f);
            tal::TubeRing(farRing, to, across, band.amplitude, 2.0f);
            if (e == 0) {
                const int alpha = band.alpha - 5 * i;
                for (int j = 1; j <= 3 && alpha > 0; ++j) {
                    uint8_t green = static_cast<uint8_t>(3 * i), blue = green;
                    if (flicker) {
                        green = static_cast<uint8_t>(tal::PrimRandMod(51));
                        blue = static_cast<uint8_t>(100 + tal::PrimRandMod(26));
                    }
                    RingStripTubeQuad(prim, faceCounter, alpha, nearRing[j], farRing[j], farRing[j - 1],
                                      nearRing[j - 1], view, 255, green, blue);
                }
                headNear[i] = nearRing[3];
                headFar[i] = farRing[3];
                headDrawn[i] = true;
            } else if (headDrawn[i]) {
                const int alpha = e == 1 ? band.alpha / 3 : e == 2 ? band.alpha / 2 : band.alpha;
                RingStripTubeQuad(prim, faceCounter, alpha, nearRing[3], farRing[3], headFar[i], headNear[i], view, 255,
                                  0, 0);
            }
        }
    }
}

// ---- Kind 137: delayed opening ring --------------------------------------------------

// The band opens over the 16 ticks from this one.
constexpr int kRingStripOpenTick = 100;
constexpr int kRingStripFadeTick = 124;

bool ProcessOpeningRing(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + 1));
        tal::BandTick(band.ticks);
        if (band.ticks > kRingStripFadeTick) {
            RingStripAlphaDown(band, 15);
            band.amplitude = std::max(band.amplitude - 5.0f, 0.0f);
        }
        float width = 0.0f;
        if (band.ticks >= kRingStripOpenTick + 16)
            width = band.amplitude;
        else if (band.ticks >= kRingStripOpenTick)
            width = GetSin(6 * (band.ticks - kRingStripOpenTick)) * band.amplitude;
        width = std::max(width, 0.0f);
        std::fill(band.heights, band.heights + kRingStripPoints, width);
    }
    return true;
}

// A faint red ring of plain quads, and outside it a ring of strip quads a
// quarter turn ahead in the preset colour; five samples each.
void RenderOpeningRing(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::RingSweep ring{.arc = band.arc,
                            .startAngle = band.startAngle,
                            .parts = 4,
                            .radius = band.size,
                            .tilt = band.tilt,
                            .lengths = band.heights,
                            .centre = band.points[0] + band.points[3]};
        const auto alpha = static_cast<int16_t>(band.alpha / 5);
        tal::SweepRing(ring, [&](int, const Vector3& prevInner, const Vector3& inner, const Vector3& outer,
                                 const Vector3& prevOuter) {
            prim.AddQuad(faceCounter, alpha, prevInner, inner, outer, prevOuter, view, 1, 0, false, 255, 10, 10, 0.0f,
                         1.0f, 0.0f, 1.0f, 0);
        });
        ring.radius = 1.5f * band.size;
        ring.startAngle = band.startAngle + 45;
        tal::SweepRing(ring, [&](int index, const Vector3& prevInner, const Vector3& inner, const Vector3& outer,
                                 const Vector3& prevOuter) {
            prim.AddStripQuad(faceCounter, index, band.alpha, band.alpha, prevInner, inner, outer, prevOuter, view, 0);
        });
    }
}

// ---- Kind 146: tapering drifting ring ------------------------------------------------

// The band's width along the ring: 40 percent at the ends, full from sample 6 to 14.
constexpr float kRingStripTaper[kRingStripPoints] = {0.4f, 0.5f, 0.6f, 0.70000005f, 0.8f, 0.9f, 1.0f,
                                                     1.0f, 1.0f, 1.0f, 1.0f,        1.0f, 1.0f, 1.0f,
                                                     1.0f, 0.9f, 0.8f, 0.70000005f, 0.6f, 0.5f, 0.4f};
// A cycle flattens the band by this much; a band this flat is done.
constexpr int kRingStripFlatten = 20;
constexpr int kRingStripFlattest = 40;

bool ProcessDriftRing(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        const int heading = band.startAngle - 15;
        band.points[1].x += GetCos(heading);
        band.points[1].z += GetSin(heading);
        if (band.ticks < 10) {
            RingStripAlphaUp(band, 25, 250);
        } else if (band.alpha - 10 >= 0) {
            band.alpha = static_cast<int16_t>(band.alpha - 10);
        } else {
            // The next cycle: a flatter band on a smaller ring.
            band.tilt = static_cast<int16_t>(std::max(band.tilt - kRingStripFlatten, int{INT16_MIN}));
            band.alpha = 0;
            band.ticks = 0;
            band.size -= 0.4f;
            if (band.tilt <= kRingStripFlattest) {
                band.enabled = 0;
                band.tilt = kRingStripFlattest;
            }
        }
        const float swell = band.ticks < 16 ? GetSin(6 * band.ticks) : 1.0f;
        for (int k = 0; k < kRingStripPoints; ++k)
            band.heights[k] = std::max(band.amplitude * kRingStripTaper[k] * swell, 0.0f);
    }
    return true;
}

// Each band leans back along the drift of band 0, its outer edge further
// than its inner one; each in its own colour preset.
void RenderDriftRing(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    const Vector3 drift{prim.bands[0].points[1].x, 0.0f, prim.bands[0].points[1].z};
    for (const RingBand& band : prim.bands) {
        if (!band.enabled || band.ticks <= 0) continue;
        const uint8_t frame = RingStripFrame(prim, band);
        const tal::RingSweep ring{.arc = band.arc,
                                  .startAngle = band.startAngle,
                                  .radius = band.size,
                                  .tilt = band.tilt,
                                  .lengths = band.heights};
        tal::SweepRing(ring, [&](int index, const Vector3& prevInner, const Vector3& inner, const Vector3& outer,
                                 const Vector3& prevOuter) {
            prim.scale = band.points[3].x;
            prim.AddStripQuad(faceCounter, index, band.alpha, band.alpha, prevInner - drift * 0.75f,
                              inner - drift * 0.75f, outer - drift, prevOuter - drift, view, frame);
        });
    }
}

}  // namespace

void RegisterRingStripKinds(PrimKindTable& table) {
    table.SetProcess(135, ProcessArchTube);
    table.SetRender(135, RenderArchTube);
    table.SetProcess(137, ProcessOpeningRing);
    table.SetRender(137, RenderOpeningRing);
    table.SetProcess(146, ProcessDriftRing);
    table.SetRender(146, RenderDriftRing);
}
