// Thin three-sided tubes along a path that a band's angle history lays out (a
// lobbed stream, a crackling arc, a bobbing snake), and a whirl: a column of
// turning squares that narrows as it rises.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTubeMath.h"

#include <algorithm>
#include <cstdint>

namespace {

// Animates and draws four effect kinds, each as a process and render pair over the prim's ring
// bands. A process function advances a band's tick count, alpha and shape values, and the matching
// render function turns that stored state into quads through one shared helper. The first three
// kinds read heights as angles along a path, compute a point per section and join neighbouring
// points with three-sided pieces. The fourth stacks turning squares instead and uses heights for
// placing them. Rendering leaves the band fields alone, so movement and fading come from the
// process step.
void TubeQuad(CEffectPrim& prim, int& faceCounter, int alpha, const Vector3& a, const Vector3& b, const Vector3& c,
              const Vector3& d, const Matrix& view, int16_t blendMode, bool absolute, uint8_t red, uint8_t green,
              uint8_t blue) {
    prim.AddQuad(faceCounter, static_cast<int16_t>(alpha), a, b, c, d, view, blendMode, 0, absolute, red, green,
                 blue, 0.0f, 1.0f, 0.0f, 1.0f, 0);
}

// Stops at 0, so an alpha of 3 faded by 5 gives 0 and not -2.
void TubeFade(int16_t& alpha, int by) { alpha = static_cast<int16_t>(std::max(alpha - by, 0)); }

// ---- Kind 100: lobbed stream ---------------------------------------------------

bool ProcessArcTube(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        // From 255 the fade lasts 51 ticks, as 255 / 5 = 51.
        if (band.ticks > 35) TubeFade(band.alpha, 5);
        // The leading angle has to move before the history shift below. From 0 it reaches its stop
        // of 180 after 30 ticks.
        band.heights[0] = std::min(band.heights[0] + 6.0f, 180.0f);
        tal::TubeShiftHistory(band, tal::TubeSections(band));
        // Without an owner the anchor keeps its last position, so the stream can finish where it
        // was.
        if (prim.owner) band.points[0] = {prim.owner->pos[0], prim.owner->pos[1], prim.owner->pos[2]};
    }
    return true;
}

void RenderArcTube(CEffectPrim& prim, const Matrix& view) {
    // One counter runs across the bands and is handed by reference to each quad, so it must not
    // restart inside the band loop.
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0 || band.ticks <= 0 || band.tag < 0) continue;
        const int sections = tal::TubeSections(band);
        const float radius = band.amplitude;
        // A piece joins sections j and j + 1, so n sections give at most n - 1 pieces.
        for (int j = 0; j + 1 < sections; ++j) {
            const int alpha = band.alpha - 10 * j;
            // Alpha falls steadily with j, so the rest of the stream can be dropped here. A band
            // alpha of 45 draws pieces at 45, 35, 25, 15 and 5, then stops at j = 5.
            if (alpha <= 0) break;
            const Vector3 from = tal::TubeArcPoint(band, band.heights[j]);
            const Vector3 to = tal::TubeArcPoint(band, band.heights[j + 1]);
            // Both rings of a piece take the same across value, so that corner k of one ring
            // matches corner k of the other.
            const int across = tal::TubeAcross(from, to);
            uint8_t rgb[3] = {255, 200, static_cast<uint8_t>(j * 30)};
            if (band.tag == 1) {
                rgb[0] = rgb[1] = static_cast<uint8_t>(j * 22 + 10);
                rgb[2] = 255;
            } else if (band.tag == 2) {
                rgb[2] = static_cast<uint8_t>(j * 50);
            } else if (band.tag >= 3) {
                // The grey starts at 105 and reaches 255 at j = 5.
                rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>(j * 30 + 105);
            }
            // Three sides need four ring points, because side k runs from point k to point k + 1.
            Vector3 nearRing[4], farRing[4];
            tal::TubeRing(nearRing, from, across, radius, 5.0f);
            tal::TubeRing(farRing, to, across, radius, 5.0f);
            for (int k = 0; k < 3; ++k) {
                TubeQuad(prim, faceCounter, alpha, nearRing[k], nearRing[k + 1], farRing[k + 1], farRing[k], view, 0,
                         true, rgb[0], rgb[1], rgb[2]);
            }
            // A wide blue glow around the stream.
            if (band.tag == 3) {
                // The ring arrays are filled anew here, so the core's quads have to be added
                // before this point.
                tal::TubeRing(nearRing, from, across, 4.0f * radius, 5.0f);
                tal::TubeRing(farRing, to, across, 4.0f * radius, 5.0f);
                for (int k = 0; k < 3; ++k) {
                    TubeQuad(prim, faceCounter, alpha / 2, nearRing[k], nearRing[k + 1], farRing[k + 1], farRing[k],
                             view, 0, true, 0, 0, 255);
                }
            }
        }
    }
}

// ---- Kind 101: crackling arc ------------------------------------------------------

// Sections 1 to 18 of the crackling arc and the snake are drawn.
constexpr int kTubeFirstDrawn = 1;
// The piece at 18 also needs section 19. A band with fewer than 20 sections ends earlier through
// the j + 1 < sections test.
constexpr int kTubeLastDrawn = 18;

bool ProcessJitterArc(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        // Read before the tick changes the count, so the arch is laid in the call that finds the
        // count at 0.
        const bool first = band.ticks == 0;
        tal::BandTick(band.ticks);
        band.size += 0.4f;
        int alpha = band.alpha;
        // The fade depends on size, not on ticks. A size starting at 0 passes 15 on tick 38, well
        // after the rise below has ended, but a larger starting size can make the two overlap.
        if (band.size > 15.0f) alpha -= 2;
        if (band.ticks <= 25) alpha = std::min(alpha + 5 + tal::PrimRandMod(4), 255);
        band.alpha = static_cast<int16_t>(std::max(alpha, 0));
        if (!first) continue;
        // The whole arc at once, so that it shows complete from the first frame.
        tal::TubeLayArch(band);
    }
    return true;
}

void RenderJitterArc(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0 || band.ticks <= 0) continue;
        const int sections = tal::TubeSections(band);
        Vector3 point[tal::kTubeMaxSections + 1];
        // The jitter is taken once per point and stored. Neighbouring pieces then share the same
        // displaced point; a fresh jitter per piece would open gaps between them.
        for (int j = 0; j < sections; ++j) point[j] = tal::TubeArcPoint(band, band.heights[j]) + tal::TubeJitter(0.3f);
        const float radius = band.amplitude;
        for (int j = kTubeFirstDrawn; j <= kTubeLastDrawn && j + 1 < sections; ++j) {
            const int alpha = band.alpha - 5 * j;
            if (alpha <= 0) break;
            const int across = tal::TubeAcross(point[j], point[j + 1]);
            Vector3 nearRing[4], farRing[4];
            tal::TubeRing(nearRing, point[j], across, radius, 2.0f);
            tal::TubeRing(farRing, point[j + 1], across, radius, 2.0f);
            for (int k = 0; k < 3; ++k) {
                uint8_t rgb[3] = {static_cast<uint8_t>(6 * j), static_cast<uint8_t>(6 * j), 255};
                // The colour is picked inside the side loop, so each side flickers on its own,
                // with blue staying at 255.
                if (band.arc == 3) {
                    rgb[0] = static_cast<uint8_t>(200 + tal::PrimRandMod(50));
                    rgb[1] = static_cast<uint8_t>(tal::PrimRandMod(100));
                }
                TubeQuad(prim, faceCounter, alpha, nearRing[k], nearRing[k + 1], farRing[k + 1], farRing[k], view, 0,
                         true, rgb[0], rgb[1], rgb[2]);
            }
        }
    }
}

// ---- Kind 102: snake ---------------------------------------------------------------

// An angle brought back into 0..359 by one turn either way.
float TubeTurn(float degrees) {
    // One turn is enough for the snake, whose angles move by 8 at a time: 355 + 8 = 363 becomes 3.
    if (degrees >= 360.0f) return degrees - 360.0f;
    if (degrees < 0.0f) return degrees + 360.0f;
    return degrees;
}

bool ProcessSnakeTube(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const bool first = band.ticks == 0;
        tal::BandTick(band.ticks);
        // Size sets the spacing of the sections when drawn, so the body stretches as it ages.
        band.size += 0.6f;
        int alpha = band.alpha;
        if (band.ticks <= 10) alpha = std::min(alpha + 15 + tal::PrimRandMod(6), 255);
        // Alpha holds from tick 11 to tick 20, between the rise and this fade.
        if (band.ticks > 20) alpha -= 5;
        band.alpha = static_cast<int16_t>(std::max(alpha, 0));
        const int sections = tal::TubeSections(band);
        if (first) {
            // The whole body laid out at once.
            for (int step = 0; step < 21; ++step) {
                band.heights[0] += 18.0f;
                // The step that wraps is not put into the history. Starting from 0, steps 1 to 19
                // store 18 to 342, step 20 returns to 0 unstored, and step 21 stores 18, which
                // makes 20 shifts out of 21 steps.
                if (band.heights[0] >= 360.0f) {
                    band.heights[0] -= 360.0f;
                } else {
                    tal::TubeShiftHistory(band, sections);
                }
            }
        } else {
            // Each stored angle moves by the same amount, so the wave travels along the body and
            // keeps its shape.
            for (int i = 0; i <= sections; ++i) band.heights[i] = TubeTurn(band.heights[i] + 8.0f);
        }
    }
    return true;
}

void RenderSnakeTube(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0 || band.ticks <= 0) continue;
        const int sections = tal::TubeSections(band);
        const float ct = GetCos(band.tilt), st = GetSin(band.tilt);
        // The x of points[1] serves as a scale for the wave height, not as a position; 0 gives a
        // straight body.
        const float bob = 15.0f * band.points[1].x;
        Vector3 point[tal::kTubeMaxSections + 1];
        for (int j = 0; j < sections; ++j) {
            const float along = static_cast<float>(j) / 5.0f * band.size;
            // With a scale of 1, an angle of 30 gives -8 - 0.5 * 15 = -15.5.
            const float height = -8.0f - GetSin(PrimToInt(band.heights[j])) * bob;
            point[j] = band.points[0] + Vector3{ct * along, height, st * along} + tal::TubeJitter(0.5f);
        }
        const float radius = band.amplitude;
        for (int j = kTubeFirstDrawn; j <= kTubeLastDrawn && j + 1 < sections; ++j) {
            // Brightest in the middle of the body.
            const int alpha = j < 10 ? band.alpha - 135 + 15 * j : band.alpha + 150 - 15 * j;
            // This must skip and not break, because alpha rises before it falls. A band alpha of
            // 100 gives -20 and -5 at j = 1 and 2, 10 at j = 3, 100 at j = 9 and 10, and -5 again
            // at j = 17.
            if (alpha <= 0) continue;
            const int across = tal::TubeAcross(point[j], point[j + 1]);
            Vector3 nearRing[4], farRing[4];
            tal::TubeRing(nearRing, point[j], across, radius, 5.0f);
            tal::TubeRing(farRing, point[j + 1], across, radius, 5.0f);
            for (int k = 0; k < 3; ++k) {
                const auto red = static_cast<uint8_t>(tal::PrimRandMod(121));
                const auto green = static_cast<uint8_t>(tal::PrimRandMod(121));
                TubeQuad(prim, faceCounter, alpha, nearRing[k], nearRing[k + 1], farRing[k + 1], farRing[k], view, 0,
                         true, red, green, 255);
            }
        }
    }
}

// ---- Kind 103: whirl ------------------------------------------------------------------

bool ProcessSpiralColumn(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        // Any nonzero value counts as enabled here, while the tube kinds require exactly 1.
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + 3 + tal::PrimRandMod(3)));
        const uint8_t rule = band.reached[5];
        int alpha = band.alpha;
        // Rule 10 does not fade, rule 1 waits until after tick 120 and other rules until after
        // tick 60. The rise below ends at tick 40, so the two do not overlap.
        if (rule != 10 && band.ticks > (rule == 1 ? 120 : 60)) alpha -= 1;
        if (band.ticks <= 40) alpha = std::min(alpha + 1, 255);
        band.alpha = static_cast<int16_t>(std::max(alpha, 0));
    }
    return true;
}

struct TubeWhirlLook {
    uint8_t red, green, blue;
    int16_t blendMode;
    // Band alpha is divided by this; 0 marks a look that is not drawn, which the renderer tests
    // before dividing.
    int alphaDivisor;
};

void RenderSpiralColumn(CEffectPrim& prim, const Matrix& view) {
    static constexpr TubeWhirlLook kLooks[12] = {
        {50, 50, 255, 0, 1},    {164, 136, 55, 1, 1},  {155, 255, 155, 1, 1}, {130, 130, 255, 1, 1},
        {255, 50, 50, 1, 1},    {5, 5, 5, 1, 1},       {255, 255, 255, 1, 1}, {255, 125, 255, 1, 1},
        {225, 225, 255, 1, 10}, {0, 0, 0, 0, 0},       {125, 125, 255, 0, 1}, {255, 255, 255, 1, 3},
    };
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const int variant = band.reached[4];
        // The bound must match the number of rows in the table, and the zero test keeps row 9 out
        // of the division below.
        if (variant >= 12 || kLooks[variant].alphaDivisor == 0) continue;
        const TubeWhirlLook& look = kLooks[variant];
        // Read as a signed byte, so a stored 200 becomes -56 and draws no layers.
        const int layers = static_cast<int8_t>(band.reached[0]);
        float y = -band.heights[0];
        float half = band.amplitude;
        for (int layer = 0; layer < layers; ++layer) {
            if (layer > 0) {
                y += band.heights[1];
                // The shrink lessens with each layer. With a size of 1 and an amplitude of 10,
                // half goes 10, 8, 6.2, 4.6. The step reaches 0 at layer 11 and would widen the
                // column beyond that.
                half -= (2.2f - 0.2f * static_cast<float>(layer)) * band.size;
            }
            // Each square is turned 45 degrees against the one before: a start angle of 10 gives
            // 10, 55, 100.
            const int angle = tal::WrapDegrees(layer * 45 + band.startAngle);
            Vector3 corner[4];
            for (int k = 0; k < 4; ++k) {
                const int at = angle + 90 * k;
                // Half is the distance from the centre to a corner, so a value of 10 gives sides
                // of about 14.1.
                corner[k] = {GetCos(at) * half, y - 1.0f, GetSin(at) * half};
            }
            // These corners are built around the origin and passed as not absolute, unlike the
            // tubes, whose quads are passed as absolute.
            TubeQuad(prim, faceCounter, band.alpha / look.alphaDivisor, corner[0], corner[1], corner[2], corner[3],
                     view, look.blendMode, false, look.red, look.green, look.blue);
            // A red core under the white veil.
            if (variant == 11) {
                TubeQuad(prim, faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, 0, false,
                         255, 55, 55);
            }
        }
    }
}

}  // namespace

// Each kind number needs both entries, since the renderers draw from the values their process
// functions keep up to date.
void RegisterArcTubeKinds(PrimKindTable& table) {
    table.SetProcess(100, ProcessArcTube);
    table.SetRender(100, RenderArcTube);
    table.SetProcess(101, ProcessJitterArc);
    table.SetRender(101, RenderJitterArc);
    table.SetProcess(102, ProcessSnakeTube);
    table.SetRender(102, RenderSnakeTube);
    table.SetProcess(103, ProcessSpiralColumn);
    table.SetRender(103, RenderSpiralColumn);
}
