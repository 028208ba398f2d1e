/*
 * Animates and draws flat squares whose state lives in the primitive's ring bands. The process
 * steps advance startAngle, which turns a square, and tilt, which makes it breathe;
 * RenderFlatSquares later builds the corners from both. The primitive's scale picks the colours
 * and blending, while heights[4] of a band picks its motion variant.
 */
#include "effect/prim/PrimFlatSquareKinds.h"

#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimParticleKinds.h"

namespace {

// Band 0's square turns a degree a tick; variant 14 turns it the other way.
bool ProcessTurningSquare(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    RingBand& band = prim.bands[0];
    band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + (band.heights[4] == 14.0f ? -1 : 1)));
    prim.StepTextureFrame();  // a non-looping animation does not end these squares
    return true;
}

// Bands 0 and 1 pulse, whether enabled or not.
bool ProcessPulsingSquares(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    for (int k = 0; k < 2; ++k)
        prim.bands[k].tilt = static_cast<int16_t>(tal::WrapDegrees(prim.bands[k].tilt + 3));
    prim.StepTextureFrame();
    return true;
}

// Each enabled band moves by its own variant in heights[4], so two bands of one primitive can
// behave differently. Variants not named here stand still and pulse by 3.
bool ProcessSquareVariants(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    for (int k = 0; k < 2; ++k) {
        RingBand& band = prim.bands[k];
        if (band.enabled != 1) continue;
        const float v = band.heights[4];
        int turn = 0;
        if (v == 4.0f) turn = 6;
        else if (v == 10.0f || v == 11.0f || v == 12.0f) turn = 3;
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + turn));
        int pulse = 3;
        // A step of 1 makes a breath last 360 ticks instead of 120.
        if (v == 2.0f) {
            pulse = 1;
        } else if (v == 10.0f) {
            pulse = 0;
            // Tests the angle already turned this tick: the square shrinks up to 180 degrees and
            // grows beyond, so at 3 degrees a tick its size swings once per 120 ticks.
            band.size += band.startAngle > 180 ? 0.3f : -0.3f;
        } else if (v == 11.0f || v == 12.0f) {
            pulse = 0;
        }
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + pulse));
    }
    return true;
}

struct FlatSquareLook {
    int quads;
    uint8_t red, green, blue;
    int16_t blendMode;
    uint8_t depthMode;
};

FlatSquareLook FlatSquareLookOf(float scale) {
    struct Row {
        float scale;
        FlatSquareLook look;
    };
    static constexpr Row kRows[] = {
        {101.0f, {2, 255, 0, 0, 0, 0}},     {102.0f, {1, 255, 255, 0, 0, 0}},   {111.0f, {1, 55, 55, 255, 0, 0}},
        {112.0f, {1, 105, 225, 105, 0, 0}}, {100.0f, {2, 255, 255, 255, 0, 0}}, {110.0f, {1, 255, 255, 255, 1, 0}},
        {113.0f, {1, 5, 5, 255, 0, 1}},     {114.0f, {1, 155, 5, 5, 0, 1}},     {15.0f, {1, 35, 255, 35, 0, 0}},
        {17.0f, {1, 105, 105, 255, 0, 0}},  {18.0f, {1, 35, 35, 255, 0, 0}},    {0.0f, {1, 255, 255, 255, 1, 0}},
    };
    for (const Row& row : kRows)
        if (scale == row.scale) return row.look;
    return {1, 255, 255, 255, 0, 0};
}

}  // namespace

void RenderFlatSquares(CEffectPrim& prim, const Matrix& view) {
    const float scale = prim.scale;
    const FlatSquareLook look = FlatSquareLookOf(scale);
    // For these scales the square shows the angle the process step turned. Scale 4 does so only
    // for bands of variant 4. Otherwise band k stands fixed at 23 * k degrees, so the four bands
    // lie at 0, 23, 46 and 69 and their corners do not coincide.
    const bool ownAngle = scale == 100.0f || scale == 10.0f || scale == 0.0f || scale >= 110.0f;
    int faceCounter = 0;
    for (int k = 0; k < 4; ++k) {
        RingBand& band = prim.bands[k];
        if (band.enabled != 1) continue;
        const int f = ownAngle || (scale == 4.0f && band.heights[4] == 4.0f) ? tal::WrapDegrees(band.startAngle)
                                                                               : 23 * k;
        const float size = band.size;
        // Half the diagonal, not half the side, breathing between 0.8 and 1.0 of the size: a size
        // of 10 gives 9 at tilt 0, 10 at 90 and 8 at 270.
        const float h = static_cast<float>(static_cast<double>((GetSin(band.tilt) + 1.0f) * 0.1f * size) +
                                           0.8 * static_cast<double>(size));
        Vector3 corner[4];
        for (int i = 0; i < 4; ++i) {
            const int a = tal::WrapDegrees(f + 90 * i);
            // All four corners share the height in heights[0], which keeps the square level.
            corner[i] = {GetCos(a) * h, band.heights[0], GetSin(a) * h};
        }
        // Drawing overwrites all four band points, in a different order from the quad's corners.
        band.points[0] = corner[1];
        band.points[1] = corner[2];
        band.points[2] = corner[0];
        band.points[3] = corner[3];
        // A look with two quads lays both on the same corners, so its colour is applied twice.
        for (int q = 0; q < look.quads; ++q)
            prim.AddQuad(faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, look.blendMode, 0,
                         false, look.red, look.green, look.blue, 0.0f, 1.0f, 0.0f, 1.0f, look.depthMode);
    }
}

void RegisterFlatSquareKinds(PrimKindTable& table) {
    table.SetProcess(26, ProcessTurningSquare);
    table.SetProcess(28, ProcessPulsingSquares);
    table.SetProcess(39, ProcessSquareVariants);
    table.SetRender({26, 28, 39, 67, 88, 161}, RenderFlatSquares);
}
