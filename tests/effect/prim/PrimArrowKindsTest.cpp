/*
 * Exercises the marker primitives of kinds 154 and 162 to 166, each living in band 0 of its
 * primitive. Marker launches a visible one, and a test then writes the band fields that its kind
 * reads. Run calls the kind's process function straight from the kind table, so alpha, frame,
 * drift and phase can be compared after an exact number of ticks. Drawn faces are compared with
 * recorded values or with corners worked out again here through Ground, Tilted and ExpectQuad. Two
 * further tests step the markers through the world and compare a whole frame with a stored
 * picture.
 */
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using tal::test::ExpectScreenVertex;

// The same band field has different uses by kind. size is a length for 162 and 163, the offset of
// a drifting row for 164 and 165, and half the ribbon's width for 166. amplitude is the row
// spacing for 164 and 165.
class ArrowKindsTest : public tal::test::PrimTest {
protected:
    // A marker of the kind whose first band shows, heading d.
    CEffectPrim* Marker(int kind, int16_t heading) {
        CEffectPrim* prim = Bands(kind);
        prim->bands[0].alpha = 200;
        prim->bands[0].tilt = heading;
        return prim;
    }
    // Steps one primitive without the world, advancing counter after process, so the first call
    // sees the counter as launched. A failed ASSERT_TRUE leaves only this function: the calling
    // test goes on with fewer ticks done.
    static void Run(CEffectPrim& prim, int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(PrimKindTable::Find(prim.kind)->process(prim));
            ++prim.counter;
        }
    }
    // Degree 0 points along +x and 90 along +z.
    static Vector3 Ground(int degrees, float length) {
        return {GetCos(degrees) * length, 0.0f, GetSin(degrees) * length};
    }
    // The corner at angle c and distance l of a plane tilted by t and raised by h.
    static Vector3 Tilted(int t, int c, float l, float h) {
        // The tilt turns the plane about the z axis, so a corner keeps its z while its x is shared
        // between x and y. With t = 30, c = 0 and l = 50 the corner is (43.3, 25 + h, 0).
        return {GetCos(t) * GetCos(c) * l, GetSin(t) * GetCos(c) * l + h, GetSin(c) * l};
    }
    // Face 2q and 2q + 1 show the quad a, b, c, d (texture u from u0 to u1).
    void ExpectQuad(const CEffectPrim& prim, int q, const Vector3& a, const Vector3& b, const Vector3& c,
                    const Vector3& d, float u0 = 0.0f, float u1 = 1.0f) {
        SCOPED_TRACE(q);
        // Corners a and b lie on the v = 1 edge, c and d on v = 0. The second face is compared at
        // its first vertex, d, the one corner the first face lacks.
        const TLVertex* first = prim.faces[2 * q].vertices;
        const TLVertex* second = prim.faces[2 * q + 1].vertices;
        ExpectScreenVertex(first[0], view, a, u0, 1.0f);
        ExpectScreenVertex(first[1], view, b, u1, 1.0f);
        ExpectScreenVertex(first[2], view, c, u1, 0.0f);
        ExpectScreenVertex(second[0], view, d, u0, 0.0f);
    }
};

// ---- Kind 154: arrowhead -----------------------------------------------------------

TEST_F(ArrowKindsTest, ArrowheadFadesInOver15TicksHoldsFor5AndFadesOutBy3) {
    CEffectPrim* prim = Marker(154, 0);
    RingBand& band = prim->bands[0];
    band.alpha = 0;
    struct Point {
        int tick;
        int alpha;
    };
    // 13 a tick for 15 ticks gives 195. From tick 21 on, 3 a tick uses that up in 65 ticks, so at
    // tick 85 alpha is exactly 0 and the band is still enabled.
    const Point schedule[] = {{1, 13}, {15, 195}, {16, 195}, {20, 195}, {21, 192}, {85, 0}};
    int done = 0;
    for (const Point& p : schedule) {
        // The schedule holds absolute ticks, so only the distance from the previous row is run.
        Run(*prim, p.tick - done);
        done = p.tick;
        EXPECT_EQ(band.alpha, p.alpha) << "tick " << p.tick;
        EXPECT_EQ(band.enabled, 1) << "tick " << p.tick;
    }
    // Tick 86 would bring alpha to -3; it is put back to 0 and the band is switched off.
    Run(*prim, 1);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_EQ(band.enabled, 0) << "ends once its alpha falls below 0";
    EXPECT_EQ(Draw(*prim), 0);
}

TEST_F(ArrowKindsTest, ArrowheadFadeInStopsAt255) {
    CEffectPrim* prim = Marker(154, 0);
    // 250 + 13 = 263 would not fit the 8 bits that alpha has in a vertex colour.
    prim->bands[0].alpha = 250;
    Run(*prim, 1);
    EXPECT_EQ(prim->bands[0].alpha, 255);
}

TEST_F(ArrowKindsTest, RecordedFacesOfAnArrowhead) {
    CEffectPrim* prim = Marker(154, 90);
    RingBand& band = prim->bands[0];
    band.heights[0] = 30.0f;
    band.amplitude = 8.0f;
    band.reached[0] = 1;
    ASSERT_EQ(Draw(*prim), 8);
    // Two wedges at 65 and 115 degrees, each under and over; every vertex in front of everything.
    struct Expected {
        float x, y;
    };
    // The wedge angles are the heading of 90 less and plus 25. In each row the first three corners
    // are the quad's first face and the fourth is the start of its second. Corners 0 and 3
    // coincide, so a wedge is in effect a triangle.
    const Expected wedge[2][4] = {
        {{320.0f, 185.3106f}, {482.3275f, 191.1283f}, {421.7336f, 191.8556f}, {320.0f, 185.3106f}},
        {{320.0f, 185.3106f}, {277.0834f, 192.5616f}, {218.2666f, 191.8556f}, {320.0f, 185.3106f}},
    };
    for (int w = 0; w < 2; ++w) {
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(w * 2 + pass);
            // Faces run wedge by wedge, the under pass before the over pass: the over pass of
            // wedge 1 starts at face 4 + 2 = 6.
            const PrimFace& first = prim->faces[4 * w + 2 * pass];
            const PrimFace& second = prim->faces[4 * w + 2 * pass + 1];
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(first.vertices[i].x, wedge[w][i].x, 0.01f) << i;
                EXPECT_NEAR(first.vertices[i].y, wedge[w][i].y, 0.01f) << i;
                EXPECT_EQ(first.vertices[i].rhw, 1.0f);
            }
            EXPECT_NEAR(second.vertices[0].x, wedge[w][3].x, 0.01f);
            // The under pass uses a quarter of the band's alpha, 200 / 4 = 50 (0x32), and the over
            // pass all of it (0xC8). The first dims what lies behind it and the second adds light
            // on top, so swapping them would change the picture.
            EXPECT_EQ(first.vertices[0].diffuse, pass == 0 ? 0x32FF59B6u : 0xC8FF1919u);
            EXPECT_EQ(first.destBlend, pass == 0 ? kPrimBlendInvSrcAlpha : kPrimBlendOne);
        }
    }
}

TEST_F(ArrowKindsTest, ArrowheadColoursByStyle) {
    struct Case {
        uint8_t style;
        uint32_t under, over;
    };
    // Styles 0 and 7 give the same pair: a value without colours of its own falls back to a
    // default.
    const Case cases[] = {
        {1, 0x32FF59B6u, 0xC8FF1919u},
        {2, 0x32FFFFFFu, 0xC8FFFFFFu},
        {0, 0x32FFFFFFu, 0xC81919FFu},
        {7, 0x32FFFFFFu, 0xC81919FFu},
    };
    CEffectPrim* prim = Marker(154, 0);
    prim->bands[0].heights[0] = 20.0f;
    for (const Case& c : cases) {
        prim->bands[0].reached[0] = c.style;
        ASSERT_EQ(Draw(*prim), 8);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.under) << int{c.style};
        EXPECT_EQ(prim->faces[2].vertices[0].diffuse, c.over) << int{c.style};
    }
}

// ---- Kind 162: spike ---------------------------------------------------------------------

TEST_F(ArrowKindsTest, SpikeIsATiltedTriangleFromItsBaseToItsTip) {
    owner->pos[0] = 5.0f;
    CEffectPrim* prim = Marker(162, 40);
    RingBand& band = prim->bands[0];
    band.startAngle = 30;
    band.size = 50.0f;
    band.heights[0] = -12.0f;
    // After the steps the marker has to be at its owner's position, and the corners below are
    // measured from there.
    Run(*prim, 2);
    EXPECT_EQ(band.ticks, 2);
    EXPECT_FLOAT_EQ(prim->pos[0], 5.0f) << "on its owner";
    ASSERT_EQ(Draw(*prim), 2);
    const Vector3 at = prim->Pos();
    const Vector3 base{0.0f, -12.0f, 0.0f};
    // The heading of 40 spreads by 5 to each side at distance size. The base is passed as both c
    // and d, so the quad narrows to a point at the marker.
    ExpectQuad(*prim, 0, at + Tilted(30, 35, 50.0f, -12.0f), at + Tilted(30, 45, 50.0f, -12.0f), at + base,
               at + base);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC80000FFu);
    EXPECT_EQ(prim->faces[0].vertices[0].rhw, 1.0f) << "drawn over everything";
}

// ---- Kinds 163 to 166: the animated markers -----------------------------------------------

TEST_F(ArrowKindsTest, AnimatedMarkersStepTheirFrameAndWrapAtTheTextureCount) {
    for (int kind : {163, 164, 165, 166}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Marker(kind, 0);
        // 164 and 165 wrap their rows by this spacing, so it is set above 0 before they are
        // stepped; heights[10] places the second row of 165.
        prim->bands[0].amplitude = 20.0f;
        prim->bands[0].size = 10.0f;
        prim->bands[0].heights[10] = 10.0f;
        std::vector<float> frames;
        for (int i = 0; i < 5; ++i) {
            Run(*prim, 1);
            // The frame number is a float in heights[1]. With two textures, 0 goes to 1 and then 2
            // wraps to 0; whole numbers this small compare exactly.
            frames.push_back(prim->bands[0].heights[1]);
        }
        EXPECT_EQ(frames, (std::vector<float>{1, 0, 1, 0, 1}));
        // Frame 1 is the 8 x 8 texture.
        ASSERT_GT(Draw(*prim), 0);
        EXPECT_EQ(prim->faces[0].texture, texture8x8);
        // A frame beyond the textures draws nothing, and breaks nothing.
        prim->bands[0].heights[1] = 200.0f;
        EXPECT_EQ(Draw(*prim), 0);
        world.ClearObjects();
    }
}

TEST_F(ArrowKindsTest, BladeCorners) {
    CEffectPrim* prim = Marker(163, 10);
    RingBand& band = prim->bands[0];
    band.startAngle = 20;
    band.size = 40.0f;
    band.heights[0] = -3.0f;
    ASSERT_EQ(Draw(*prim), 2);
    // The near corners sit square to the heading, at 10 - 90 and 10 + 90, 7 away. The far ones are
    // 7 degrees to either side of it, at distance size.
    ExpectQuad(*prim, 0, Tilted(20, -80, 7.0f, -3.0f), Tilted(20, 3, 40.0f, -3.0f), Tilted(20, 17, 40.0f, -3.0f),
               Tilted(20, 100, 7.0f, -3.0f));
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC86969FFu);
}

TEST_F(ArrowKindsTest, MarchingChevronsFromRadius0AtSpacing20DrawAt20To100) {
    CEffectPrim* prim = Marker(164, 0);
    RingBand& band = prim->bands[0];
    band.amplitude = 20.0f;
    // With the offset at 0 the row would begin on the marker itself, but radius 0 is skipped while
    // 100 is still drawn: five chevrons of two faces.
    ASSERT_EQ(Draw(*prim), 10);
    for (int i = 0; i < 5; ++i) {
        const Vector3 move = Ground(0, 20.0f * static_cast<float>(i + 1));
        ExpectQuad(*prim, i, Tilted(0, 200, 20.0f, 0.0f) + move, Tilted(0, -20, 20.0f, 0.0f) + move,
                   Tilted(0, 20, 20.0f, 0.0f) + move, Tilted(0, 160, 20.0f, 0.0f) + move);
    }
    // They drift toward the start by one a tick and wrap by the spacing.
    Run(*prim, 1);
    EXPECT_FLOAT_EQ(band.size, 19.0f);
    ASSERT_EQ(Draw(*prim), 10) << "at 19, 39, 59, 79 and 99";
    // From 19, nineteen ticks end on exactly 0, which does not wrap. Only the next one, at -1, has
    // the spacing of 20 added.
    Run(*prim, 19);
    EXPECT_FLOAT_EQ(band.size, 0.0f);
    Run(*prim, 1);
    EXPECT_FLOAT_EQ(band.size, 19.0f);
}

TEST_F(ArrowKindsTest, CurvingTrackTurnsFiveDegreesAfterEachPieceAndHoldsPast84) {
    CEffectPrim* prim = Marker(165, 0);
    RingBand& band = prim->bands[0];
    // A spacing this wide keeps the count low: the next chevrons would be at 185 and 190, and
    // neither is drawn.
    band.amplitude = 90.0f;
    band.size = 95.0f;         // first row: one chevron at 95
    band.heights[10] = 10.0f;  // second row: at 10 and 100
    ASSERT_EQ(Draw(*prim), 6);
    auto trackAt = [](float s) {
        // The six pieces add up to 84, with a turn of 5 degrees after each, so the heading ends at
        // 30. s = 95 then lies 11 beyond the last piece and s = 100 lies 16 beyond it.
        const float pieces[] = {20.0f, 13.0f, 13.0f, 13.0f, 12.0f, 13.0f};
        Vector3 at{};
        int n = 0;
        float passed = 0.0f;
        for (float piece : pieces) {
            if (passed + piece >= s) break;
            at += Ground(5 * n, piece);
            passed += piece;
            ++n;
        }
        return at + Ground(5 * n, s - passed);
    };
    const Vector3 first = trackAt(95.0f);
    // First-row corners are 15 degrees off the local heading and off its reverse: with heading 30
    // that is 15, 45, 195 and 225. The second row uses 25 degrees instead.
    ExpectQuad(*prim, 0, Tilted(0, 30 + 195, 90.0f, 0.0f) + first, Tilted(0, 30 - 15, 90.0f, 0.0f) + first,
               Tilted(0, 30 + 15, 90.0f, 0.0f) + first, Tilted(0, 30 + 165, 90.0f, 0.0f) + first);
    const Vector3 near = trackAt(10.0f);
    // At distance 10 the track has not turned yet, so the heading is 0.
    ExpectQuad(*prim, 1, Tilted(0, 205, 90.0f, 0.0f) + near, Tilted(0, -25, 90.0f, 0.0f) + near,
               Tilted(0, 25, 90.0f, 0.0f) + near, Tilted(0, 155, 90.0f, 0.0f) + near);
    const Vector3 far = trackAt(100.0f);
    // The same four angles as for the near chevron with 30 added, because 100 lies past the last
    // turn.
    ExpectQuad(*prim, 2, Tilted(0, 235, 90.0f, 0.0f) + far, Tilted(0, 5, 90.0f, 0.0f) + far,
               Tilted(0, 55, 90.0f, 0.0f) + far, Tilted(0, 185, 90.0f, 0.0f) + far);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC84141FFu);
    EXPECT_EQ(prim->faces[2].vertices[0].diffuse, 0xC82323FFu);
}

TEST_F(ArrowKindsTest, CurvingTrackBrightensAndBothRowsDrift) {
    CEffectPrim* prim = Marker(165, 0);
    RingBand& band = prim->bands[0];
    band.alpha = 250;
    band.amplitude = 30.0f;
    band.size = 0.5f;
    band.heights[10] = 0.5f;
    Run(*prim, 1);
    EXPECT_EQ(band.alpha, 252);
    // The rows drift at different speeds, 0.66 and 1 a tick. Both start at 0.5, so the first tick
    // takes them below 0 and adds the spacing of 30.
    EXPECT_NEAR(band.size, 0.5f - 0.66f + 30.0f, 1e-5f);
    EXPECT_FLOAT_EQ(band.heights[10], 29.5f);
    // 252 + 2 + 2 = 256 is held at 255.
    Run(*prim, 2);
    EXPECT_EQ(band.alpha, 255);
}

TEST_F(ArrowKindsTest, RibbonArrowSplitsItsQuadsWhereTheTextureWraps) {
    CEffectPrim* prim = Marker(166, 0);
    RingBand& band = prim->bands[0];
    band.size = 6.0f;
    band.heights[0] = -2.0f;
    band.heights[9] = 0.25f;
    ASSERT_EQ(Draw(*prim), 12);
    const Vector3 lift{0.0f, -2.0f, 0.0f};
    const Vector3 across = Ground(0, 6.0f);
    const Vector3 outer = lift + across, inner = lift - across;
    // Phase 0.25 leaves 0.75 of the texture before its edge, so the first segment, 24 long, is
    // split at 18. u runs from 0.25 to 1 and then from 0 to 0.25; one quad could not jump from 1
    // back to 0.
    const Vector3 split = Ground(90, 18.0f), end = Ground(90, 24.0f);
    ExpectQuad(*prim, 0, outer, outer + split, inner + split, inner, 0.25f, 1.0f);
    ExpectQuad(*prim, 1, outer + split, outer + end, inner + end, inner + split, 0.0f, 0.25f);
    const Vector3 e1o = outer + end, e1i = inner + end;
    // The second segment turns from 90 to 70, towards the outer side, so the outer edge is 32 long
    // and the inner one 40. The same 0.75 splits them at 24 and 30.
    ExpectQuad(*prim, 2, e1o, e1o + Ground(70, 24.0f), e1i + Ground(70, 30.0f), e1i, 0.25f, 1.0f);
    ExpectQuad(*prim, 3, e1o + Ground(70, 24.0f), e1o + Ground(70, 32.0f), e1i + Ground(70, 40.0f),
               e1i + Ground(70, 30.0f), 0.0f, 0.25f);
    // Each edge goes on from where its own second segment ended, and the heading turns another 20
    // degrees to 50.
    const Vector3 e2o = e1o + Ground(70, 32.0f), e2i = e1i + Ground(70, 40.0f);
    ExpectQuad(*prim, 4, e2o, e2o + Ground(50, 24.0f), e2i + Ground(50, 30.0f), e2i, 0.25f, 1.0f);
    ExpectQuad(*prim, 5, e2o + Ground(50, 24.0f), e2o + Ground(50, 32.0f), e2i + Ground(50, 40.0f),
               e2i + Ground(50, 30.0f), 0.0f, 0.25f);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC89B9BFFu);
    // heights[3] changes the colour alone; the face count stays the same.
    band.heights[3] = 1.0f;
    ASSERT_EQ(Draw(*prim), 12);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0xC81E1EFFu) << "the dark colour";
}

TEST_F(ArrowKindsTest, RibbonArrowAtPhase0DrawsItsSecondPartsWithZeroLength) {
    CEffectPrim* prim = Marker(166, 0);
    prim->bands[0].size = 6.0f;
    ASSERT_EQ(Draw(*prim), 12);
    // At phase 0 the split falls at the full length of a segment. The second part is still
    // emitted, which keeps the count at 12, but its corners a and b coincide.
    for (int q : {1, 3, 5}) {
        const TLVertex* v = prim->faces[2 * q].vertices;
        EXPECT_FLOAT_EQ(v[0].x, v[1].x) << q;
        EXPECT_FLOAT_EQ(v[0].y, v[1].y) << q;
    }
}

TEST_F(ArrowKindsTest, RibbonArrowScrollPhaseStaysWithinTheTexture) {
    struct Case {
        float speed;
        float phases[4];
    };
    // Whole turns are dropped however large the step is: 0.5 + 2.5 = 3 becomes 0, and 0 - 0.25
    // becomes 0.75. NaN plus any number is NaN, so without the reset to 0 it would stay in the
    // phase for good.
    const Case cases[] = {
        {0.3f, {0.3f, 0.6f, 0.9f, 0.2f}},
        {2.5f, {0.5f, 0.0f, 0.5f, 0.0f}},
        {-0.25f, {0.75f, 0.5f, 0.25f, 0.0f}},
        {std::numeric_limits<float>::quiet_NaN(), {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        CEffectPrim* prim = Marker(166, 0);
        prim->bands[0].heights[2] = c.speed;
        for (float expected : c.phases) {
            Run(*prim, 1);
            EXPECT_NEAR(prim->bands[0].heights[9], expected, 1e-5f);
        }
        world.ClearObjects();
    }
}

TEST_F(ArrowKindsTest, MarkersSteppedByTheWorldFollowTheirOwnerAndDraw) {
    owner->pos[2] = 30.0f;
    for (int kind : {154, 162, 163, 164, 165, 166}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Marker(kind, 0);
        RingBand& band = prim->bands[0];
        band.amplitude = 20.0f;
        band.size = 10.0f;
        band.heights[0] = 20.0f;
        band.heights[10] = 5.0f;
        // Here the world does the stepping instead of Run, so the markers have to survive its
        // ticks as well as follow and draw.
        Tick(3);
        EXPECT_TRUE(Alive(prim));
        EXPECT_GT(RenderFrame().size(), 0u);
        // Kind 154 is not held to the owner's position.
        if (kind != 154) {
            EXPECT_FLOAT_EQ(prim->pos[2], 30.0f);
        }
        world.ClearObjects();
    }
}

// ---- A whole frame ----------------------------------------------------------------------

class ArrowFrameTest : public tal::test::PrimFrameTest {
protected:
    // The camera stands 380 units off the plane the markers lie in, so they show their shape and
    // not their edge.
    ArrowFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF203028,
                         .texture = tal::test::PrimFrameSetup::Texture::FramedTiles,
                         .camera = true,
                         .eye = {0.0f, -380.0f, -440.0f},
                         .target = {0.0f, 0.0f, 10.0f}}) {}

    // Lengths and offsets are left to the caller, which writes them through the returned reference
    // to the primitive's own band.
    RingBand& AddMarker(int kind, const Vector3& at, int16_t heading) {
        CEffectPrim& prim = Add(kind, at);
        RingBand& band = prim.bands[0];
        band.enabled = 1;
        band.alpha = 220;
        band.tilt = heading;
        return band;
    }
};

TEST_F(ArrowFrameTest, EveryMarkerDrawsAsTheGolden) {
    RingBand& head = AddMarker(154, {-80.0f, 0.0f, 40.0f}, 270);
    head.heights[0] = 40.0f;
    head.amplitude = 10.0f;
    head.reached[0] = 1;

    RingBand& spike = AddMarker(162, {-70.0f, 0.0f, -50.0f}, 300);
    spike.startAngle = 20;
    spike.size = 45.0f;

    RingBand& blade = AddMarker(163, {10.0f, 0.0f, -60.0f}, 250);
    blade.startAngle = 10;
    blade.size = 50.0f;

    RingBand& chevrons = AddMarker(164, {-40.0f, 0.0f, 50.0f}, 0);
    // Spacing 18 with offset 6: the offset stays below the spacing, as stepping would leave it.
    chevrons.amplitude = 18.0f;
    chevrons.size = 6.0f;

    RingBand& track = AddMarker(165, {20.0f, 0.0f, -20.0f}, 80);
    track.amplitude = 12.0f;
    track.size = 4.0f;
    // The two rows start at different offsets, 4 and 10, so they do not lie on top of each other.
    track.heights[10] = 10.0f;

    RingBand& ribbon = AddMarker(166, {75.0f, 0.0f, -40.0f}, 180);
    ribbon.size = 7.0f;
    // Phase 0.4 splits each segment at 0.6 of its length, 0.6 * 24 = 14.4 in the first.
    ribbon.heights[9] = 0.4f;
    ExpectGolden("prim_arrow");
}

}  // namespace
