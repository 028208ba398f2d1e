/*
 * Checks how effect primitives built from RingBand data change tick by tick and which faces they
 * queue. A test gets a primitive from Bands, writes band fields by hand, advances it with Step and
 * queues faces with Draw, whose result is the face count, then compares positions, colours,
 * textures, blends or counts. The heights, reached and points arrays are shared storage whose
 * slots mean different things from kind to kind, so an index learned from one test may not hold in
 * another. Up is negative y, and a positive y lies below the ground. The final test compares a
 * whole frame with a stored picture.
 */
#include "PrimFrameFixture.h"
#include "PrimPointRecording.h"
#include "PrimTestFixture.h"

#include "actor/CGameActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tal::test::PrimTest;
using tal::test::PointRecordingEffect;
using tal::test::PointRecordingHost;
using tal::test::QueuedFace;

// Rebuilds the expected geometry independently of the render steps. UprightSquare returns its
// corners in the a, b, c, d order that ExpectQuad takes, so the two can be chained. The upright
// form fits tests that draw without stepping; a step brings in the camera's own angles, and the
// square then has to be turned by those.
class PrimBandSpriteKinds : public tal::test::FacingPrimTest {
protected:
    // The faced square of radius r about a world point, as yaw 0 and pitch 90 stand it up.
    static std::vector<Vector3> UprightSquare(const Vector3& centre, float r) {
        // The radius runs from centre to corner, so it is half the diagonal and not half the side:
        // r = 10 gives corners about 7.07 away on each axis. The first two corners have the larger
        // y and so form the lower edge.
        std::vector<Vector3> corners;
        for (int a : {45, 135, 225, 315}) corners.push_back(centre + Vector3(GetCos(a) * r, GetSin(a) * r, 0.0f));
        return corners;
    }

    // The two faces of a quad with corners a, b, c, d: (a, b, c) and (d, c, a).
    static void ExpectQuad(const PrimFace* faces, const std::vector<Vector3>& corners, const Matrix& through) {
        // Six vertices index four corners, with c and a used by both faces. The texture
        // coordinates follow the corner, not the vertex: a (0, 1), b (1, 1), c (1, 0), d (0, 0).
        // For example i = 4 is vertex 1 of the second face, which is corner c at (1, 0).
        const int order[6] = {0, 1, 2, 3, 2, 0};
        const float u[6] = {0, 1, 1, 0, 1, 0}, v[6] = {1, 1, 0, 0, 0, 1};
        for (int i = 0; i < 6; ++i)
            tal::test::ExpectScreenVertex(faces[i / 3].vertices[i % 3], through, corners[order[i]], u[i], v[i]);
    }
};

// Kinds 99 and 172 are checked for a render step only, so the first list is two shorter than the
// second.
TEST_F(PrimBandSpriteKinds, EveryKindHasItsSteps) {
    for (int kind : {96, 109, 111, 115, 130, 131, 133, 134, 171}) EXPECT_NE(PrimKindTable::Find(kind)->process, nullptr) << kind;
    for (int kind : {96, 99, 109, 111, 115, 130, 131, 133, 134, 171, 172})
        EXPECT_NE(PrimKindTable::Find(kind)->render, nullptr) << kind;
    // The two mote kinds differ in how they move, not in how they are drawn, which is why one
    // drawing test below can run the same cases on both.
    EXPECT_EQ(PrimKindTable::Find(111)->render, PrimKindTable::Find(115)->render);
    EXPECT_EQ(PrimKindTable::Replaced(), 0);
}

// Draws without stepping, so the hand-set fields reach the render step unchanged. The shimmer is
// added after the glow is scaled: 1.2 x 10 + 0.5 = 12.5, where scaling the shimmered core would
// give 12.6.
TEST_F(PrimBandSpriteKinds, GlowBillboardFacesAgainstRecordedNumbers) {
    auto* prim = Bands(171);
    RingBand& band = prim->bands[0];
    band.size = 10.0f;
    band.alpha = 255;
    band.heights[8] = 90.0f;  // the shimmer at its widest: + 0.5
    band.points[0] = {3.0f, -6.0f, 0.0f};
    ASSERT_EQ(Draw(*prim), 4);
    // The band's point is an offset from the primitive, not a world position.
    const Vector3 centre = prim->Pos() + band.points[0];
    // The glow first, 1.2 x 10 + 0.5 = 12.5, a hair behind; then the core, 10.5.
    Matrix behind = view;
    // The shift is appended after the view transform, so it moves the glow along the viewing depth
    // whatever way the camera faces.
    behind.AppendTranslation({0.0f, 0.0f, 0.01f});
    ExpectQuad(&prim->faces[0], UprightSquare(centre, 12.5f), behind);
    ExpectQuad(&prim->faces[2], UprightSquare(centre, 10.5f), view);
    // The two reciprocals differ by about 2.4e-7, more than the tolerance of 1e-7, so these checks
    // would notice if the glow and the core swapped depths.
    EXPECT_NEAR(prim->faces[0].vertices[0].rhw, 1.0f / 205.01f, 1e-7);
    EXPECT_NEAR(prim->faces[2].vertices[0].rhw, 1.0f / 205.0f, 1e-7);
    for (int f = 0; f < 4; ++f) {
        // The glow is dimmed through its grey colour (0xB4 = 180) while both layers keep full
        // alpha.
        EXPECT_EQ(prim->faces[f].vertices[1].diffuse, f < 2 ? 0xFFB4B4B4u : 0xFFFFFFFFu) << f;
        EXPECT_EQ(prim->faces[f].srcBlend, kPrimBlendSrcAlpha);
        EXPECT_EQ(prim->faces[f].destBlend, kPrimBlendOne);
        EXPECT_EQ(prim->faces[f].texture, texture1x1);
    }
    EXPECT_EQ(prim->renderFlags, 0x101);
    band.enabled = 0;
    EXPECT_EQ(Draw(*prim), 0);
}

// Alpha climbs by 4 a tick and falls by 2, held within 0 to 255. Tick 63 gives 252, tick 64 would
// give 256 and is cut to 255, and tick 65 gives 253. After 127 falls tick 191 has 255 - 254 = 1,
// tick 192 stops at 0, and tick 193 starts the next climb at 4.
TEST_F(PrimBandSpriteKinds, GlowBillboardPulsesUpAndDownInA192TickCycle) {
    auto* prim = Bands(171);
    RingBand& band = prim->bands[0];
    band.heights[6] = 90.0f;  // orbit angle
    band.heights[7] = -20.0f;
    // The leading entry makes the index equal the tick number; without it every expected position
    // below would be off by one.
    std::vector<int> alphas{0};
    for (int tick = 1; tick <= 194; ++tick) {
        Step(*prim, 1);
        alphas.push_back(band.alpha);
    }
    EXPECT_EQ(alphas[63], 252);
    EXPECT_EQ(alphas[64], 255);
    EXPECT_EQ(alphas[65], 253);
    EXPECT_EQ(alphas[191], 1);
    EXPECT_EQ(alphas[192], 0);
    EXPECT_EQ(alphas[193], 4);
    // The orbit angle of 90 puts the point 15 units out along x, and heights[7] becomes its y
    // unchanged.
    EXPECT_NEAR(band.points[0].x, 15.0f, 1e-4);
    EXPECT_NEAR(band.points[0].y, -20.0f, 1e-4);
    EXPECT_EQ(prim->Pos(), Vector3(10.0f, -2.0f, 5.0f));
    // The default camera's view angles.
    EXPECT_EQ(prim->bands[1].tag, 135);
}

// A spark is held back while its lowest corner is under the ground. With a rise of 1.5 a tick and
// a corner 2 below the centre, tick 1 leaves the corner at -1.5 + 2 = 0.5 and nothing is drawn;
// tick 2 brings it to -3 + 2 = -1 and the quad appears. Alpha is 10 by then, 5 for each tick.
// Style 9 has no colour of its own and gets the same white as style 0.
TEST_F(PrimBandSpriteKinds, DriftSparksDrawNothingUntilRisenAndColourByStyle) {
    struct Case {
        uint8_t style;
        uint32_t rgb;
    };
    for (const Case& c : {Case{0, 0xFFFFFF}, Case{2, 0x6969E1}, Case{3, 0x373737}, Case{9, 0xFFFFFF}}) {
        auto* prim = Bands(96);
        RingBand& band = prim->bands[0];
        band.size = 4.0f;
        band.amplitude = 1.5f;  // rise per tick
        // The faced square's first corner stands 2 units (0.5 x size) below its centre at pitch 135.
        Step(*prim, 1);
        EXPECT_EQ(Draw(*prim), 0) << int(c.style);
        band.reached[0] = c.style;
        Step(*prim, 1);
        ASSERT_EQ(Draw(*prim), 2) << int(c.style);
        EXPECT_EQ(band.alpha, 10);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x0A000000u | c.rgb) << int(c.style);
        EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendOne);
    }
}

// Slots 1 to 10 of heights are the alphas of ten layers. Each gains 13 a tick up to its own
// ceiling of 50 + 20 x i, so after 19 ticks layer 9 stands at its ceiling of 230 while layer 10
// has 247, just short of 250. The step counts of 19, 81 and 1 are chosen to land on the end of the
// rise, on tick 100 and on the first tick after it.
TEST_F(PrimBandSpriteKinds, StackedGlowOuterLayerKeepsItsAlphaUntilTick100) {
    auto* prim = Bands(131);
    RingBand& band = prim->bands[0];
    band.size = 10.0f;
    Step(*prim, 19);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(band.heights[i], std::min(13.0f * 19, 50.0f + 20.0f * i)) << i;
    // All ten layers are lit here, at two faces each.
    EXPECT_EQ(Draw(*prim), 20);
    Step(*prim, 81);
    EXPECT_EQ(band.heights[10], 247.0f);  // 19 x 13
    EXPECT_EQ(band.heights[1], 0.0f);
    EXPECT_EQ(band.heights[9], 0.0f);  // 230 less 5 over 81 ticks
    EXPECT_EQ(Draw(*prim), 2);
    // The alpha byte 0xF7 is the 247 that layer 10 has kept, and as the only lit layer it now
    // takes the first faces.
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xF73737FFu);
    Step(*prim, 1);
    EXPECT_EQ(band.heights[10], 242.0f);
    // Each tick grows it 1 %, twice while the outer layer still shows after tick 100.
    EXPECT_NEAR(band.size, 10.0f * std::pow(1.01f, 102.0f), 0.01f);
}

// A layer's radius is size + 30 - 3 x index, so a higher index means a smaller square, and the
// higher index is drawn first: layer 10 gives 20 and layer 3 gives 20 + 30 - 9 = 41. Layers whose
// alpha is zero or negative queue no faces, as layer 5 shows.
TEST_F(PrimBandSpriteKinds, StackedGlowLayersShrinkInwardAndSkipDarkOnes) {
    auto* prim = Bands(131);
    RingBand& band = prim->bands[0];
    band.size = 20.0f;
    // Slot 0 is not a layer alpha but the sideways offset of the whole stack, seen below as the 7
    // in the centre.
    band.heights[0] = 7.0f;
    band.heights[10] = 200.0f;
    band.heights[3] = 90.0f;
    band.heights[5] = -4.0f;
    ASSERT_EQ(Draw(*prim), 4);
    // Layer 10 (radius 20 + 30 - 30) first, then layer 3 (radius 41), about (7, -30, 0).
    const Vector3 centre = prim->Pos() + Vector3(7.0f, -30.0f, 0.0f);
    ExpectQuad(&prim->faces[0], UprightSquare(centre, 20.0f), view);
    ExpectQuad(&prim->faces[2], UprightSquare(centre, 41.0f), view);
    EXPECT_EQ(prim->faces[2].vertices[0].diffuse, 0x5A0505FFu);
}

// Red comes from the lowest byte and blue from the third, so 0x112233 is drawn as 0x332211. The
// packed top byte, 0x80, has no effect: alpha is the band's 200, or 0xC8.
TEST_F(PrimBandSpriteKinds, GiantPlaneReadsThePackedColourFromItsLowestByte) {
    auto* prim = Bands(172);
    prim->packedColor = 0x80112233u;  // A, R, G, B from the top
    prim->bands[0].alpha = 200;
    ASSERT_EQ(Draw(*prim), 2);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC8332211u);
    EXPECT_EQ(prim->faces[0].destBlend, kPrimBlendInvSrcAlpha);
    // Faced: the plane stands up before the camera, 400 wide.
    const Vector3 at = prim->Pos();
    ExpectQuad(&prim->faces[0],
               {at + Vector3(-200.0f, -200.0f, 10.0f), at + Vector3(200.0f, -200.0f, 10.0f),
                at + Vector3(200.0f, 200.0f, 10.0f), at + Vector3(-200.0f, 200.0f, 10.0f)},
               view);
    prim->bands[0].alpha = 0;
    EXPECT_EQ(Draw(*prim), 0);
}

// The style sits in reached[2] and picks the colour. Five copies are drawn, two faces each: the
// first keeps the band's alpha of 255 and the others lose 120, 140, 160 and 180.
TEST_F(PrimBandSpriteKinds, TravelHalosStyleFiveDrawsNothing) {
    struct Case {
        uint8_t style;
        uint32_t rgb;  // 0: nothing drawn
    };
    for (const Case& c : {Case{0, 0x3737FF}, Case{1, 0x6969FF}, Case{2, 0x4B4BFF}, Case{3, 0x5555FF}, Case{5, 0}}) {
        auto* prim = Bands(134);
        RingBand& band = prim->bands[0];
        band.reached[2] = c.style;
        band.alpha = 255;
        band.size = 6.0f;
        const int faces = Draw(*prim);
        if (!c.rgb) {
            EXPECT_EQ(faces, 0);
            continue;
        }
        ASSERT_EQ(faces, 10) << int(c.style);
        const uint32_t alphas[5] = {255, 135, 115, 95, 75};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(prim->faces[2 * k].vertices[0].diffuse, alphas[k] << 24 | c.rgb) << k;
    }
}

// Five ticks add 25 alpha each and turn the arc by one degree each. The target point is a world
// position here, unlike the offsets some other kinds keep in the same slot.
TEST_F(PrimBandSpriteKinds, TravelHalosMoveAlongTheirTiltTowardThePoint) {
    auto* prim = Bands(134);
    RingBand& band = prim->bands[0];
    band.size = 6.0f;
    band.tilt = 0;
    band.points[0] = {110.0f, 0.0f, 5.0f};  // 100 ahead of the owner along +x
    band.reached[5] = 10;                   // ticks to get there
    Step(*prim, 5);
    EXPECT_EQ(band.alpha, 125);
    EXPECT_EQ(band.arc, 5);
    ASSERT_EQ(Draw(*prim), 10);
    // The square pattern from the arc (5, 275, 185, 95), turned toward the camera.
    Vector3 corner[4];
    // The corners start at the arc and go round by -90 degrees, lying flat in the x-z plane until
    // they are turned.
    const int angles[4] = {5, 275, 185, 95};
    for (int k = 0; k < 4; ++k) corner[k] = {GetCos(angles[k]) * 6.0f, 0.0f, GetSin(angles[k]) * 6.0f};
    // The corners are turned in place, using the angles kept in the tags of the first two bands.
    // Reading them back from the primitive keeps the expectation in line with whatever the step
    // stored.
    CEffectPrim::RotateCorners(corner[0], corner[1], corner[2], corner[3], prim->bands[0].tag, prim->bands[1].tag);
    // Copy 0 is halfway there (100 / 10 x 5), 12 units up; copy 1 two units behind it.
    for (int k = 0; k < 2; ++k) {
        // With the primitive at (10, -2, 5), copy 0 has x = 10 + 50 = 60 and y = -2 - 12 = -14.
        const Vector3 centre(60.0f - 2.0f * static_cast<float>(k), -14.0f, 5.0f);
        tal::test::ExpectScreenVertex(prim->faces[2 * k].vertices[0], view, centre + corner[0], 0.0f, 1.0f);
        tal::test::ExpectScreenVertex(prim->faces[2 * k].vertices[1], view, centre + corner[1], 1.0f, 1.0f);
    }
    // No travel time would divide by zero: it counts as one tick.
    band.reached[5] = 0;
    EXPECT_EQ(Draw(*prim), 10);
}

// Styles that draw queue fourteen quads; style 2 queues none. Only style 4 among these cases is
// additive, tinted and changes texture between layers.
TEST_F(PrimBandSpriteKinds, VortexLayersByStyle) {
    struct Case {
        uint8_t style;
        int faces;
        int destBlend;
    };
    for (const Case& c : {Case{4, 28, kPrimBlendOne}, Case{0, 28, kPrimBlendInvSrcAlpha}, Case{3, 28, kPrimBlendInvSrcAlpha},
                          Case{2, 0, 0}}) {
        auto* prim = Bands(133);
        RingBand& band = prim->bands[0];
        band.reached[2] = c.style;
        band.alpha = 100;
        band.size = 5.0f;
        band.points[0] = {70.0f, 0.0f, 5.0f};
        ASSERT_EQ(Draw(*prim), c.faces) << int(c.style);
        if (!c.faces) continue;
        EXPECT_EQ(prim->faces[0].destBlend, c.destBlend);
        // Style 4 runs through the textures layer by layer: layer 4 takes texture 0, layer 5 texture 1.
        const bool cycling = c.style == 4;
        EXPECT_EQ(prim->faces[0].texture, texture1x1);
        EXPECT_EQ(prim->faces[2].texture, cycling ? texture8x8 : texture1x1);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, cycling ? 0x64FF9696u : 0x64FFFFFFu);
    }
    auto* prim = Bands(133);
    prim->bands[0].alpha = 0;
    std::vector<int> frames;
    for (int tick = 1; tick <= 12; ++tick) {
        Step(*prim, 1);
        frames.push_back(prim->bands[0].reached[0]);
    }
    // The frame flips when the tick count reaches a multiple of 4, at ticks 4, 8 and 12. The first
    // run is three long because the list starts at tick 1.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1}));
    // Twelve ticks at 10 alpha each.
    EXPECT_EQ(prim->bands[0].alpha, 120);
}

// The motes occupy points 2, 0 and 3, and slots 12 to 14 of heights hold their alphas. A negative
// alpha is drawn as 0 and the mote still takes its two faces, so -9 does not lower the face count,
// whereas a style without colours or a mote below the ground does.
TEST_F(PrimBandSpriteKinds, ThreeMotesColourByStyleAndHideBelowTheGround) {
    struct Case {
        float style;
        uint32_t rgb[3];  // 0: nothing drawn
    };
    const Case cases[] = {{0.0f, {0x5050FF, 0x5050FF, 0x5050FF}},
                          {3.0f, {0xFF7878, 0xFF7878, 0xFF7878}},
                          {4.0f, {0x2828FF, 0x0A0AFF, 0x4646FF}},
                          {5.0f, {0, 0, 0}}};
    for (int kind : {111, 115}) {
        for (const Case& c : cases) {
            auto* prim = Bands(kind);
            RingBand& band = prim->bands[0];
            band.size = 4.0f;
            band.heights[15] = c.style;
            band.heights[12] = 30.0f;
            band.heights[13] = 60.0f;
            band.heights[14] = -9.0f;
            for (int p : {2, 0, 3}) band.points[p].y = -10.0f;
            const int faces = Draw(*prim);
            if (!c.rgb[0]) {
                EXPECT_EQ(faces, 0);
                continue;
            }
            ASSERT_EQ(faces, 6) << kind;
            const uint32_t alphas[3] = {30, 60, 0};
            for (int m = 0; m < 3; ++m) EXPECT_EQ(prim->faces[2 * m].vertices[0].diffuse, alphas[m] << 24 | c.rgb[m]) << m;
            // A mote whose square reaches below the ground is not drawn.
            band.points[0].y = 1.0f;
            EXPECT_EQ(Draw(*prim), 4);
        }
    }
}

// In the drifting kind one mote rises, one sinks and one stays: 12 ticks at 0.5 move the first
// from -10 to -16 and the second to -4. Alpha grows by 20 a tick while the counter is below 10,
// hence 9 x 20 = 180.
TEST_F(PrimBandSpriteKinds, ThreeMotesRiseSinkAndFly) {
    auto* drifting = Bands(111);
    RingBand& band = drifting->bands[0];
    band.amplitude = 0.5f;
    for (int p : {2, 0, 3}) band.points[p] = {0.0f, -10.0f, 0.0f};
    Step(*drifting, 12);
    EXPECT_EQ(band.points[2].y, -16.0f);
    EXPECT_EQ(band.points[0].y, -4.0f);
    EXPECT_EQ(band.points[3].y, -10.0f);
    EXPECT_EQ(band.heights[12], 180.0f);  // 9 ticks below 10
    // Kind 115 flies each mote along its azimuth and elevation, slowing after tick 25.
    auto* flying = Bands(115);
    RingBand& fly = flying->bands[0];
    fly.amplitude = 2.0f;
    fly.heights[0] = 90.0f;  // azimuth of points[2]: +x
    fly.heights[2] = 0.0f;
    fly.heights[4] = 0.0f;   // points[0]: +z, 90 up
    fly.heights[6] = 90.0f;
    fly.heights[12] = 100.0f;
    Step(*flying, 26);
    // 26 moves of 2 make 52, so tick 26 still travels at the full amplitude and the drop to 1.8
    // takes effect from the next move.
    EXPECT_NEAR(fly.points[2].x, 52.0f, 1e-3);
    EXPECT_NEAR(fly.points[0].y, -52.0f, 1e-3);
    EXPECT_NEAR(fly.points[0].z, 0.0f, 1e-3);
    EXPECT_NEAR(fly.amplitude, 1.8f, 1e-5);
    EXPECT_EQ(fly.heights[12], 94.0f);
}

// Each flash uses four slots of heights beginning at 4 x n + 1: alpha, texture number, then angle.
// Flash 2 therefore has its alpha in slot 9, its texture in 10 and its angle in 11.
TEST_F(PrimBandSpriteKinds, FlashLayersMirrorTheSquareBySideAndTexture) {
    auto* prim = Bands(99);
    prim->textureCount = 2;
    RingBand& band = prim->bands[0];
    band.size = 3.0f;
    // The tick counter also caps the alpha: flash 2 asks for 250 and is drawn with 200, while 150
    // and 100 pass unchanged.
    band.ticks = 200;
    band.heights[20] = 5.0f;  // mount offset
    // Flash 0 at angle 0 with texture 0: in front, drawn a, b, c, d.
    band.heights[1] = 150.0f;
    band.heights[2] = 0.0f;
    band.heights[3] = 0.0f;
    // Flash 1 at angle 180 with texture 1: behind, and of the other group: also a, b, c, d.
    band.heights[5] = 100.0f;
    band.heights[6] = 1.0f;
    band.heights[7] = 180.0f;
    // Flash 2 at angle 0 with texture 1: mirrored. Flash 3 with texture 7: no such texture.
    band.heights[9] = 250.0f;
    band.heights[10] = 1.0f;
    band.heights[11] = 0.0f;
    band.heights[14] = 7.0f;
    // Three layers of three flashes, two faces each; flash 3 adds nothing. Faces go layer by
    // layer, so face 6 is flash 0 again in the second layer's colour.
    ASSERT_EQ(Draw(*prim), 3 * 3 * 2);
    const Vector3 at = prim->Pos();
    const Vector3 lift(0.0f, -5.0f, 0.0f);
    ExpectQuad(&prim->faces[0], UprightSquare(at + Vector3(4.0f, 0.0f, 0.0f) + lift, 3.0f), view);
    std::vector<Vector3> mirrored = UprightSquare(at + Vector3(4.0f, 0.0f, 0.0f) + lift, 3.0f);
    // Swapping a with b and c with d keeps the square in place but reverses the texture from left
    // to right.
    std::swap(mirrored[0], mirrored[1]);
    std::swap(mirrored[2], mirrored[3]);
    ExpectQuad(&prim->faces[4], mirrored, view);
    // Layer colours of reached[4] 0: (100, 100, 255), (0, 0, 120), (0, 0, 120); alphas 150, 100, 200 (the ticks).
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x966464FFu);
    EXPECT_EQ(prim->faces[2].vertices[0].diffuse, 0x646464FFu);
    EXPECT_EQ(prim->faces[4].vertices[0].diffuse, 0xC86464FFu);
    EXPECT_EQ(prim->faces[6].vertices[0].diffuse, 0x96000078u);
    // The second layer is 1.2 times as large.
    EXPECT_NEAR(band.points[2].x, 4.0f, 1e-6);
    EXPECT_NEAR(band.points[0].x, -4.0f, 1e-5);
}

// Slots 11 to 14 of reached are signed brightness bytes, drawn at twice their value: 100 becomes
// 200 and 120 becomes 240. The byte 0xFF counts as -1 and is drawn with alpha 0, still taking two
// faces.
TEST_F(PrimBandSpriteKinds, FlashMotesDrawFourMotesByTheirBrightness) {
    auto* prim = Bands(130);
    RingBand& band = prim->bands[0];
    band.size = 2.0f;
    band.reached[5] = 8;
    band.reached[11] = 100;
    band.reached[12] = 10;
    band.reached[13] = 0xFF;  // -1
    band.reached[14] = 120;
    ASSERT_EQ(Draw(*prim), 8);
    const uint32_t alphas[4] = {200, 20, 0, 240};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(prim->faces[2 * m].vertices[0].diffuse, alphas[m] << 24 | 0xFAFA0Au) << m;
}

TEST_F(PrimBandSpriteKinds, FlashMoteFadesBeyondItsReachAndStartsAgainNearTheCentre) {
    auto* prim = Bands(130, 2);
    RingBand& band = prim->bands[0];
    band.reached[0] = 2;
    band.reached[11] = 5;
    band.points[2] = {40.0f, -3.0f, 0.0f};
    for (RingBand& b : prim->bands) b.heights[1] = b.heights[3] = 360.0f;  // the wander pairs head up
    Step(*prim, 1);
    EXPECT_EQ(band.reached[11], 4);  // + 1, - 2
    Step(*prim, 3);
    // The new position is checked by bounds only: within about 15 units of the centre in x and z,
    // with the height carried over.
    EXPECT_LE(std::abs(band.points[2].x), 15.05f);
    EXPECT_LE(std::abs(band.points[2].z), 15.05f);
    EXPECT_EQ(band.points[2].y, -3.0f);
    // A centred mote (mode 1) ends the step: later bands are left as they are.
    auto* centred = Bands(130, 2);
    centred->bands[0].reached[0] = 1;
    centred->bands[1].reached[11] = 50;
    Step(*centred, 3);
    EXPECT_EQ(centred->bands[1].ticks, 0);
    EXPECT_EQ(centred->bands[1].reached[11], 50);
    // The centred mote brightens by 1 a tick, and the next mote of the same band stays at 0, so
    // the step ends before the band's remaining motes as well.
    EXPECT_EQ(centred->bands[0].reached[11], 3);
    EXPECT_EQ(centred->bands[0].reached[12], 0);
}

// The float in heights[10] names the actor: the account id finds the player, other values are
// matched with an actor's gid. An unknown id, a negative one or NaN launches no effect, yet the
// mote itself is still drawn.
TEST_F(PrimBandSpriteKinds, HitMotesCallEffect506OnTheirActorWhileAboveGround) {
    PointRecordingHost effects;
    GetGameState().m_identity.accountId = 77;
    auto* player = new CGameActor;
    world.AddObject(player);
    world.player = player;
    auto* other = new CGameActor;
    world.AddObject(other);
    world.AddActor(other);
    other->SetGid(555);
    struct Case {
        float id;
        CGameObject* actor;  // null: nothing launched
    };
    for (const Case& c : {Case{77.0f, player}, Case{555.0f, other}, Case{556.0f, nullptr}, Case{-1.0f, nullptr},
                          Case{std::nanf(""), nullptr}}) {
        // The recorder is shared by all cases, so it is emptied first; otherwise the count of
        // exactly one would include earlier launches.
        effects.made.clear();
        auto* prim = Bands(109);
        RingBand& band = prim->bands[0];
        band.size = 3.0f;
        band.heights[10] = c.id;
        Step(*prim, 1);
        EXPECT_EQ(Draw(*prim), 2);
        if (!c.actor) {
            EXPECT_TRUE(effects.made.empty()) << c.id;
            continue;
        }
        ASSERT_EQ(effects.made.size(), 1u) << c.id;
        auto* effect = static_cast<PointRecordingEffect*>(effects.made[0]);
        EXPECT_EQ(effect->effectId, 506);
        EXPECT_EQ(effect->owner, c.actor);
        ASSERT_EQ(effect->points.size(), 1u);
        EXPECT_EQ(effect->points[0], band.points[2]);
    }
    // Not once the counter reaches 180.
    effects.made.clear();
    auto* late = Bands(109);
    late->bands[0].heights[10] = 77.0f;
    late->bands[0].ticks = 179;
    Step(*late, 1);
    Draw(*late);
    EXPECT_TRUE(effects.made.empty());
}

// The angle in points[1].x grows each tick by ticks / 10 / 3 in whole numbers, so it first moves
// at tick 30, where 30 / 10 / 3 = 1.
TEST_F(PrimBandSpriteKinds, HitMoteCirclesUpAndFades) {
    auto* prim = Bands(109);
    RingBand& band = prim->bands[0];
    Step(*prim, 10);
    EXPECT_EQ(band.heights[13], 200.0f);
    EXPECT_EQ(band.points[1].x, 0.0f);  // ticks / 10 / 3 is 0 for the first 29 ticks
    Step(*prim, 20);
    EXPECT_EQ(band.points[1].x, 1.0f);
    // (int)c / 6 - 30, -(sin c x 20) - 40
    EXPECT_NEAR(band.points[2].x, -30.0f, 1e-6);
    EXPECT_NEAR(band.points[2].y, -GetSin(1) * 20.0f - 40.0f, 1e-5);
    Step(*prim, 300);
    // The growing increments would pass 360 near tick 161, so 359 at tick 330 is a limit the angle
    // stops at.
    EXPECT_EQ(band.points[1].x, 359.0f);
    EXPECT_EQ(band.heights[13], 0.0f);
}

// Feeds the steps values at the ends of their types, plus NaN and near-maximum floats, and
// requires only that the face count stays bounded.
TEST_F(PrimBandSpriteKinds, OddLauncherFieldsStayWithinTheFaces) {
    for (int kind : {96, 99, 109, 111, 115, 130, 131, 133, 134, 171, 172}) {
        auto* prim = Bands(kind, 4);
        for (RingBand& band : prim->bands) {
            band.alpha = 32767;
            band.arc = -32768;
            band.tilt = 32767;
            band.ticks = 2147483647;
            band.amplitude = 3e38f;
            band.size = std::nanf("");
            for (float& h : band.heights) h = -3e38f;
            for (uint8_t& r : band.reached) r = 0xFF;
        }
        // For kinds 133 and 134 this slot is the style; 0 selects one that draws, so that the face
        // count is actually put to use.
        prim->bands[0].reached[2] = 0;
        if (kind != 172) Step(*prim, 3);
        // A quad adds two faces at once, so one begun just under the limit may end one face past
        // it.
        EXPECT_LE(Draw(*prim), CEffectPrim::kFaceLimit + 1) << kind;
    }
}

// ---- A whole frame -------------------------------------------------------------

class PrimBandSpriteFrame : public tal::test::PrimFrameTest {
protected:
    // With up being negative y, the eye at -130 looks slightly down on a target at -30.
    PrimBandSpriteFrame()
        : PrimFrameTest({.width = 200,
                         .height = 150,
                         .background = 0xFF202830,
                         .texture = tal::test::PrimFrameSetup::Texture::RoundGlow,
                         .camera = true,
                         .eye = {0.0f, -130.0f, -400.0f},
                         .target = {0.0f, -30.0f, 0.0f},
                         .viewLatitude = 108}) {}
};

// Sets the fields directly instead of stepping, so the picture depends on the render steps and not
// on tick behaviour.
TEST_F(PrimBandSpriteFrame, GlowStackedGlowSparksAndHalos) {
    // A glowing billboard on the left.
    CEffectPrim& glow = Add(171, {-60.0f, 0.0f, 0.0f});
    glow.bands[0].enabled = 1;
    glow.bands[0].alpha = 200;
    glow.bands[0].size = 14.0f;
    glow.bands[0].points[0] = {0.0f, -40.0f, 0.0f};
    // A stacked glow in the middle, three layers lit.
    CEffectPrim& stack = Add(131, {0.0f, 0.0f, 30.0f});
    RingBand& layers = stack.bands[0];
    layers.enabled = 1;
    // By the radius rule for this kind, the lit layers 10, 6 and 2 come out at 4, 16 and 28.
    layers.size = 4.0f;
    layers.heights[10] = 220.0f;
    layers.heights[6] = 120.0f;
    layers.heights[2] = 160.0f;
    // Three sparks on the right, the middle one blue.
    CEffectPrim& sparks = Add(96, {60.0f, 0.0f, 0.0f});
    for (int b = 0; b < 3; ++b) {
        RingBand& spark = sparks.bands[b];
        spark.enabled = 1;
        spark.alpha = 230;
        spark.size = 9.0f;
        spark.reached[0] = static_cast<uint8_t>(b == 1 ? 2 : 0);
        spark.points[2] = {-15.0f + 15.0f * static_cast<float>(b), -30.0f - 20.0f * static_cast<float>(b), 0.0f};
    }
    // Halos travelling forward from the front.
    CEffectPrim& halos = Add(134, {0.0f, 0.0f, -60.0f});
    RingBand& halo = halos.bands[0];
    halo.enabled = 1;
    halo.alpha = 255;
    halo.size = 10.0f;
    halo.tilt = 0;
    // Five of ten ticks place the leading halo halfway to its world target, at x = 20.
    halo.ticks = 5;
    halo.reached[2] = 1;
    halo.reached[5] = 10;
    halo.points[0] = {40.0f, 0.0f, -60.0f};
    ExpectGolden("prim_bandsprite");
}

}  // namespace
