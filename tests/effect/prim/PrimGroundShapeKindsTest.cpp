/*
 * Checks nine kinds of ground effect shape by stepping and drawing them and comparing the results
 * with values worked out by hand. The process tests set a band's fields, call OnProcess tick by
 * tick and read the band back; the render tests fill the same fields directly, draw once and look
 * at the faces made. The decal tests also need a ground grid installed in the world, and they read
 * their faces from the renderer's keyed list, which they clear before each render. The last test
 * draws one of each shape into a single frame and compares it with a stored image.
 */
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "PrimFixtureFiles.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"
#include "resource/C3dAttr.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A 16 x 16 decal: a bright ring on a clear ground with a notch at the top,
// so that its turn shows.
std::vector<uint32_t> DecalPixels() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The middle of a 16-pixel side lies between pixels 7 and 8, hence 7.5. The notch
            // covers x 6 to 9 in rows 0 to 4, breaking the symmetry that would otherwise hide a
            // turn.
            const float d = std::hypot(x - 7.5f, y - 7.5f);
            const bool ring = d > 4.5f && d < 7.5f;
            const bool notch = x >= 6 && x <= 9 && y < 5;
            pixels.push_back(ring || notch ? 0xFFFFFFFFu : 0x00000000u);
        }
    return pixels;
}

// The ground of a 16 x 16 attribute grid (8 x 8 ground cells), installed in the world.
struct GroundGrid {
    explicit GroundGrid(CWorld& world) : world_(world) {
        grid.SetSize(16, 16);
        world.ground = std::make_unique<C3dGround15>();
        world.ground->SetSize(8, 8);
        // Both the ground and the world keep the address of the member grid, so this object must
        // stay alive and in place while anything renders against it.
        world.ground->attr = &grid;
        world.attr = &grid;
    }
    ~GroundGrid() {
        // The ground goes first because it still points at grid, which is destroyed only after
        // this body has run. Clearing world_.attr then leaves no pointer to the dead grid.
        world_.ground.reset();
        world_.attr = nullptr;
    }
    // The world point at the middle of sub-cell (x, y).
    static Vector3 Cell(int x, int y) { return {(x - 8) * 5.0f + 2.5f, 0.0f, (y - 8) * 5.0f + 2.5f}; }

    C3dAttr grid;
    CWorld& world_;
};

class GroundShapeTest : public tal::test::PrimTest {
protected:
    // Returns the faces of keyed list 4 in list order. The list gathers the faces of successive
    // renders, so callers clear it first when they want the count of one render.
    std::vector<RPFace*> Decals() const {
        std::vector<RPFace*> out;
        for (const KeyedRP& keyed : renderer.KeyedList(4)) out.push_back(keyed.rp);
        return out;
    }
};

// ---- Process steps ------------------------------------------------------------------

TEST_F(GroundShapeTest, DiamondGrowsFor49TicksAndFadesAfterItsFifth) {
    // Worked from size 1 and alpha 0: size gains 0.1 a tick, so 49 ticks give 1 + 4.9 = 5.9, and
    // then it stays. Alpha gains 50 a tick up to 250 at tick 5, then loses 3 a tick: at tick 49 it
    // is 250 - 44 x 3 = 118. By tick 200 the fade has passed zero, and alpha must rest at 0 rather
    // than go negative.
    auto* prim = Bands(98);
    RingBand& band = prim->bands[0];
    band.size = 1.0f;
    band.alpha = 0;
    struct Step {
        int tick;
        float size;
        int16_t alpha;
    };
    int tick = 0;
    for (const Step& s : {Step{5, 1.5f, 250}, Step{6, 1.6f, 247}, Step{49, 5.9f, 118}, Step{50, 5.9f, 115},
                          Step{200, 5.9f, 0}}) {
        // The tick count carries over from row to row, so the rows must stand in rising order of
        // tick; each one runs only the ticks still lacking.
        for (; tick < s.tick; ++tick) prim->OnProcess();
        EXPECT_NEAR(band.size, s.size, 1e-4f) << s.tick;
        EXPECT_EQ(band.alpha, s.alpha) << s.tick;
    }
    // A launcher's alpha near the top stops at 255 instead of wrapping.
    auto* bright = Bands(98);
    // One step of 50 would make 290, which is past what a colour byte can hold.
    bright->bands[0].alpha = 240;
    bright->OnProcess();
    EXPECT_EQ(bright->bands[0].alpha, 255);
}

// The band must point opposite to the caster: 30 + 180 = 210. Its direction vector points[1] is
// taken 90 degrees further on, at 300, with length 5 for kinds 104 and 105 and length 1 for 106.
TEST_F(GroundShapeTest, ShellAndRingsFaceAwayFromTheCastersFacing) {
    GetGameState().m_identity.accountId = 0;
    auto* caster = new CGameActor();
    caster->SetGid(4100007);
    caster->angle = 30.0f;
    world.AddObject(caster);
    world.AddActor(caster);
    // The effect finds its caster through this gid, so the actor has to be in the world before
    // OnProcess runs.
    owner->masterGid = 4100007;
    for (int kind : {104, 105, 106}) {
        auto* prim = Bands(kind);
        prim->OnProcess();
        const RingBand& band = prim->bands[0];
        EXPECT_EQ(band.startAngle, 210) << kind;
        const float reach = kind == 106 ? 1.0f : 5.0f;
        EXPECT_NEAR(band.points[1].x, reach * GetCos(300), 1e-5f) << kind;
        EXPECT_NEAR(band.points[1].z, reach * GetSin(300), 1e-5f) << kind;
    }
    // An effect of no actor uses its own facing.
    owner->masterGid = 0;
    // 200 + 180 = 380, which must come back into the circle as 20.
    owner->angle = 200.0f;
    auto* prim = Bands(104);
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].startAngle, 20);
}

// The opening angle in heights[1] gains 1 a tick and alpha 10 a tick, so 85 reaches 90 at tick 5
// with alpha 50. The next tick finds it at 90 and starts over from 0 with alpha 10.
TEST_F(GroundShapeTest, ConeOpensTo90AndStartsAgainDimmedAfterTick30) {
    auto* prim = Bands(106);
    RingBand& band = prim->bands[0];
    band.heights[1] = 85.0f;
    band.alpha = 0;
    for (int tick = 1; tick <= 5; ++tick) prim->OnProcess();
    EXPECT_EQ(band.heights[1], 90.0f);
    EXPECT_EQ(band.alpha, 50);
    prim->OnProcess();
    EXPECT_EQ(band.heights[1], 0.0f);
    EXPECT_EQ(band.alpha, 10);
    EXPECT_EQ(band.tilt, 6);
    // From 0 at tick 6 the angle is still far from 90 at tick 40, so no second restart disturbs
    // the alpha. What is read here is the late limit, which falls by 4 a tick and reaches 0 at
    // tick 45.
    for (int tick = 7; tick <= 40; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 20) << "(45 - 40) x 4";
    for (int tick = 41; tick <= 50; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
}

// The wall has 21 columns, 9 degrees apart, so column 10 stands at the full amplitude and columns
// 0 and 20 at zero. Band 0 turns 3 degrees a tick and band 3 turns 6, which after 90 ticks gives
// 270 and 180.
TEST_F(GroundShapeTest, RingWallRisesInAHalfSineHoldsAndFadesBeforeItsEnd) {
    auto* prim = Bands(121, 4);
    prim->lifeTime = 200;
    for (RingBand& band : prim->bands) band.amplitude = 20.0f;
    for (int tick = 1; tick <= 90; ++tick) prim->OnProcess();
    const RingBand& band = prim->bands[0];
    EXPECT_EQ(band.alpha, 180);
    EXPECT_EQ(band.startAngle, 90 * 3 % 360);
    EXPECT_EQ(prim->bands[3].startAngle, 90 * 6 % 360);
    for (int j : {0, 5, 10, 15, 20}) EXPECT_NEAR(band.heights[j], 20.0f * GetSin(9 * j), 1e-4f) << j;
    for (int tick = 91; tick <= 159; ++tick) prim->OnProcess();
    EXPECT_EQ(band.alpha, 180);
    EXPECT_NEAR(band.heights[10], 20.0f, 1e-4f) << "held after tick 90";
    prim->OnProcess();  // tick 160 = lifeTime - 40
    EXPECT_EQ(band.alpha, 175);
    // Moved away past 50: held below 200 - 5 per unit.
    prim->base.x = 80.0f;
    // At 80 the distance is 30 past the limit, so alpha may be at most 200 - 150 = 50, below what
    // the fade alone would leave. At 100 the sum is 200 - 250, which must end at 0 and not below
    // it.
    prim->OnProcess();
    EXPECT_EQ(band.alpha, 50);
    prim->base.x = 100.0f;
    prim->OnProcess();
    EXPECT_EQ(band.alpha, 0);
}

TEST_F(GroundShapeTest, SparkRingFadesOnlyInItsStyle11) {
    for (uint8_t style : {11, 0}) {
        auto* prim = Bands(129);
        RingBand& band = prim->bands[0];
        // The style is read from reached[0]. With 11 the alpha climbs from 10 to 50 in 40 ticks
        // and has come down to 40 by tick 150; with 0 it never moves from the 10 set here.
        band.reached[0] = style;
        band.alpha = 10;
        band.heights[0] = 6.0f;
        band.startAngle = 400;
        for (int tick = 1; tick <= 40; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, style == 11 ? 50 : 10);
        EXPECT_EQ(band.startAngle, 40) << "reduced once, not turned";
        // The amplitude swings about heights[0] by at most 0.1: here 6 + 0.1 x 0.643, about 6.064.
        EXPECT_NEAR(band.amplitude, 6.0f + 0.1f * GetSin(40), 1e-5f);
        for (int tick = 41; tick <= 150; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, style == 11 ? 40 : 10);
    }
}

TEST_F(GroundShapeTest, PulseSquaresRestartUntilTick300InTheirColouredRows) {
    struct Case {
        float row;
        int ticks;
        int16_t alphaAfter;
    };
    for (const Case& c : {Case{0.0f, 10, 200}, Case{3.0f, 10, 100}, Case{3.0f, 301, 0}}) {
        auto* prim = Bands(132);
        RingBand& band = prim->bands[0];
        band.heights[5] = c.row;
        // One tick less than the case, because the single OnProcess below counts up to it before
        // the checks.
        band.ticks = c.ticks - 1;
        band.amplitude = 30.0f;
        band.alpha = 2;
        // Seeding twice with the same number lets the test draw the angle first and the effect
        // draw the same one again. This holds only while the angle is the first random number
        // OnProcess takes; an earlier draw there would shift the result.
        tal::SeedPrimRand(5);
        const int angle = tal::PrimRandMod(360);
        tal::SeedPrimRand(5);
        prim->OnProcess();
        EXPECT_EQ(band.alpha, c.alphaAfter) << c.row << " " << c.ticks;
        // Past tick 300 the square dies out instead of restarting, so it gets no new amplitude or
        // angle to compare.
        if (c.alphaAfter == 0) continue;
        EXPECT_EQ(band.amplitude, 10.0f);
        EXPECT_EQ(band.startAngle, angle);
        EXPECT_NEAR(band.heights[2], 9.0f + 1.0f * GetSin(band.arc), 1e-5f);
    }
}

// ---- Renders -------------------------------------------------------------------------

TEST_F(GroundShapeTest, DiamondFacesAsStored) {
    // With radius 8 about (10, -20, 30) the corners lie 8 units along x or y: 90 degrees gives y =
    // -12 and 180 degrees gives x = 2. Alpha 200 appears as the top byte C8 of the colour.
    auto* prim = Bands(98);
    RingBand& band = prim->bands[0];
    band.alpha = 200;
    band.size = 8.0f;
    band.tilt = 0;
    band.points[0] = {10.0f, -20.0f, 30.0f};
    ASSERT_EQ(Draw(*prim), 2);
    // Corners at 90, 180, 270 and 0 degrees on the upright circle.
    const Vector3 a{10.0f, -12.0f, 30.0f}, b{2.0f, -20.0f, 30.0f}, c{10.0f, -28.0f, 30.0f}, d{18.0f, -20.0f, 30.0f};
    // Two triangles make the quad and share the corners a and c; each corner must keep the same
    // texture coordinates in both, or the picture would break along the diagonal.
    const PrimFace& first = prim->faces[0];
    const PrimFace& second = prim->faces[1];
    tal::test::ExpectScreenVertex(first.vertices[0], view, a, 0.0f, 1.0f);
    tal::test::ExpectScreenVertex(first.vertices[1], view, b, 1.0f, 1.0f);
    tal::test::ExpectScreenVertex(first.vertices[2], view, c, 1.0f, 0.0f);
    tal::test::ExpectScreenVertex(second.vertices[0], view, d, 0.0f, 0.0f);
    tal::test::ExpectScreenVertex(second.vertices[2], view, a, 0.0f, 1.0f);
    EXPECT_EQ(first.vertices[0].diffuse, 0xC83C3CFFu);
    EXPECT_EQ(first.srcBlend, 5);
    EXPECT_EQ(first.destBlend, 2);
    EXPECT_EQ(first.texture, texture1x1);
}

// Draw counts triangles, two to a quad, so two lit bands give twice the table's number. Kinds
// without the alpha gate still send their faces at alpha 0, while a band that is not enabled sends
// none for any kind in the table.
TEST_F(GroundShapeTest, EachShapeDrawsItsQuadsForEveryLitBand) {
    struct Case {
        int kind;
        int faces;       // one band
        bool alphaGate;  // a band of alpha 0 draws nothing
    };
    for (const Case& c : {Case{98, 2, true}, Case{104, 200, false}, Case{105, 40, true}, Case{106, 80, true},
                          Case{114, 10, false}, Case{121, 40, false}, Case{129, 20, true}, Case{132, 2, true}}) {
        auto* prim = Bands(c.kind, 2);
        // One setup serves all kinds, so it fills every field that one of them needs to give a
        // shape some extent.
        for (RingBand& band : prim->bands) {
            band.alpha = 100;
            band.size = 8.0f;
            band.arc = 180;
            band.ticks = 1;
            band.amplitude = 4.0f;
            band.heights[2] = 6.0f;
            // The kinds take their place from different fields: the diamond from points[0], the
            // wall from offset, the shell from pos. All are set to a depth of 300 so that each
            // shape lies in view.
            band.points[0] = band.points[1] = band.points[3] = {0.0f, 0.0f, 300.0f};
        }
        prim->pos[2] = 300.0f;
        prim->offset = {0.0f, 0.0f, 300.0f};
        EXPECT_EQ(Draw(*prim), 2 * c.faces) << c.kind;
        prim->bands[1].alpha = 0;
        EXPECT_EQ(Draw(*prim), c.alphaGate ? c.faces : 2 * c.faces) << c.kind;
        prim->bands[0].enabled = prim->bands[1].enabled = 0;
        EXPECT_EQ(Draw(*prim), 0) << c.kind;
    }
}

// A sweep of 360 degrees in 20 quads steps by 18 degrees. The inner radius is size, 10, and the
// outer one size + heights[0], 12; the amplitude of 3 lifts both, so the first points have y = 7
// and y = 9.
TEST_F(GroundShapeTest, ShockRingStripRunsFromItsInnerToItsOuterEdge) {
    auto* prim = Bands(105);
    RingBand& band = prim->bands[0];
    band.alpha = 100;
    band.size = 10.0f;
    band.amplitude = 3.0f;
    band.heights[0] = 2.0f;
    band.arc = 360;
    band.tilt = 0;
    band.startAngle = 0;  // the plane of x and y
    band.points[1] = {0.0f, 0.0f, 5.0f};
    prim->pos[2] = 300.0f;
    ASSERT_EQ(Draw(*prim), 40);
    const Vector3 at{0.0f, 0.0f, 300.0f};
    // Inner: points[1] + 10 (sin i, cos i) - 3 up; outer: 12 (sin i, cos i) - 3 up,
    // pulled back by points[1] x heights[0].
    const Vector3 inner0 = at + Vector3{0.0f, 7.0f, 5.0f};
    const Vector3 inner1 = at + Vector3{10.0f * GetSin(18), 10.0f * GetCos(18) - 3.0f, 5.0f};
    const Vector3 outer1 = at + Vector3{12.0f * GetSin(18), 12.0f * GetCos(18) - 3.0f, -10.0f};
    const Vector3 outer0 = at + Vector3{0.0f, 9.0f, -10.0f};
    // Each quad gives two faces: the even one runs inner, next inner, next outer, and the odd one
    // begins at the outer point. Texture u counts in steps of 1/21 because 20 quads have 21 points
    // along each edge.
    tal::test::ExpectScreenVertex(prim->faces[0].vertices[0], view, inner0, 0.0f, 1.0f);
    tal::test::ExpectScreenVertex(prim->faces[0].vertices[1], view, inner1, 1.0f / 21.0f, 1.0f);
    tal::test::ExpectScreenVertex(prim->faces[0].vertices[2], view, outer1, 1.0f / 21.0f, 0.0f);
    tal::test::ExpectScreenVertex(prim->faces[1].vertices[0], view, outer0, 0.0f, 0.0f);
    // The strip's preset of scale 1, added onto the scene.
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x64FFAFAFu);
    EXPECT_EQ(prim->faces[0].destBlend, 2);
    // The full circle closes on its first point.
    tal::test::ExpectScreenVertex(prim->faces[38].vertices[1], view, inner0, 20.0f / 21.0f, 1.0f);
}

TEST_F(GroundShapeTest, SweepsOfSmallOrNegativeArcsStillStepAndEnd) {
    struct Case {
        int kind;
        int faces;  // one band
    };
    // Shell: 10 rows of 10 quads; ring: a strip of 20; cone: the strip twice; wall: 20 quads.
    for (const Case& c : {Case{104, 200}, Case{105, 40}, Case{106, 80}, Case{121, 40}}) {
        // In whole degrees 5 / 20 and 19 / 20 are both 0, a step that would never move on. The
        // negative arc and the largest 16-bit value check that the sweep still ends after its
        // fixed number of quads.
        for (int16_t arc : {0, 5, 19, -40, 32767}) {
            auto* prim = Bands(c.kind);
            RingBand& band = prim->bands[0];
            band.arc = arc;
            band.alpha = 100;
            band.size = 10.0f;
            band.startAngle = 0;
            band.tilt = 0;
            band.heights[1] = 45.0f;
            // Lifts heights left at zero to 5 and keeps the 45 set above, so that no kind
            // collapses for want of a height.
            for (float& h : band.heights) h = h == 0.0f ? 5.0f : h;
            prim->pos[2] = 300.0f;
            prim->offset = {0.0f, 0.0f, 300.0f};
            EXPECT_EQ(Draw(*prim), c.faces) << c.kind << " arc " << arc;
            // Neighbouring points differ: a step of at least one degree.
            const PrimFace& f = prim->faces[c.kind == 104 ? 20 : 0];
            EXPECT_TRUE(f.vertices[0].x != f.vertices[1].x || f.vertices[0].y != f.vertices[1].y)
                << c.kind << " arc " << arc;
        }
    }
}

// The ends are compared for exact equality, not nearness: even a rounding difference between 7 and
// 7 + 360 degrees could leave a visible seam.
TEST_F(GroundShapeTest, FullShellAndWallCloseExactlyAtTheirStart) {
    auto* shell = Bands(104);
    RingBand& band = shell->bands[0];
    band.arc = 360;
    band.size = 20.0f;
    band.startAngle = 7;
    shell->pos[2] = 300.0f;
    ASSERT_EQ(Draw(*shell), 200);
    // Row 1 (18..36 degrees): the last quad's b is the first quad's a.
    const TLVertex& closing = shell->faces[2 * 19].vertices[1];
    const TLVertex& opening = shell->faces[2 * 10].vertices[0];
    EXPECT_EQ(closing.x, opening.x);
    EXPECT_EQ(closing.y, opening.y);

    auto* wall = Bands(121);
    wall->bands[0] = band;
    // Each column of the wall has its own height, so the first and last must be made equal for the
    // ends to meet.
    wall->bands[0].heights[0] = wall->bands[0].heights[20] = 4.0f;
    wall->offset = {0.0f, 0.0f, 300.0f};
    ASSERT_EQ(Draw(*wall), 40);
    EXPECT_EQ(wall->faces[38].vertices[1].x, wall->faces[0].vertices[0].x);
    EXPECT_EQ(wall->faces[38].vertices[1].y, wall->faces[0].vertices[0].y);
    // Only the position closes; u runs on to 20/21 and does not return to 0.
    EXPECT_FLOAT_EQ(wall->faces[38].vertices[1].tu, 20.0f / 21.0f);
}

TEST_F(GroundShapeTest, WallOfTag99IsDarkAndKeepsItsBlend) {
    // The owner's override applies to the wall of tag 0, which takes 2. The wall of tag 99 must
    // ignore it and stay at 6.
    owner->primDestBlendOverride = 2;
    for (int16_t tag : {0, 99}) {
        auto* prim = Bands(121);
        prim->bands[0].tag = tag;
        prim->bands[0].alpha = 100;
        prim->bands[0].arc = 200;
        prim->bands[0].size = 10.0f;
        prim->offset = {0.0f, 0.0f, 300.0f};
        ASSERT_EQ(Draw(*prim), 40);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, tag == 99 ? 0x64464646u : 0x645A5AFFu);
        EXPECT_EQ(prim->faces[0].destBlend, tag == 99 ? 6 : 2);
    }
}

// Drawing writes the four corners back into band.points, which is why they are read after Draw. At
// radius 8 they lie on the x and z axes, and heights[0] becomes the y of the upper edge.
TEST_F(GroundShapeTest, OpenBoxHasFourWallsAndALidInItsBlues) {
    auto* prim = Bands(114);
    RingBand& band = prim->bands[0];
    band.alpha = 120;
    band.size = 10.0f;
    band.tilt = 270;  // the smallest radius: 0.8 x size
    band.startAngle = 0;
    band.heights[0] = 3.0f;
    band.reached[0] = 40;
    prim->pos[2] = 300.0f;
    ASSERT_EQ(Draw(*prim), 10);
    EXPECT_NEAR(band.points[2].x, 8.0f, 1e-5f);
    EXPECT_EQ(band.points[2].y, 3.0f);
    EXPECT_NEAR(band.points[0].z, 8.0f, 1e-5f);
    EXPECT_NEAR(band.points[1].x, -8.0f, 1e-5f);
    EXPECT_NEAR(band.points[3].z, -8.0f, 1e-5f);
    // Only blue differs between the four walls and the lid. Alpha 120 is 78 and reached[0] = 40
    // gives 28 for both red and green, so the first quad is 782828DC.
    const uint32_t blues[5] = {220, 190, 130, 160, 250};
    for (int q = 0; q < 5; ++q) EXPECT_EQ(prim->faces[2 * q].vertices[0].diffuse, 0x78282800u | blues[q]) << q;
}

TEST_F(GroundShapeTest, PulseSquareColourRowsAndTones) {
    struct Case {
        float row, tone;
        uint32_t rgb;
        bool inFront;
    };
    // The row chooses which channels are full and the tone sets the others: 0 gives 69, 1 gives
    // 05, 2 gives 37, 3 gives 9B. An unknown tone such as 9 falls back to 69. Row 8 sets all three
    // channels alike, except that tone 3 makes it pure white.
    for (const Case& c : {Case{2.0f, 0.0f, 0x69FF69u, true}, Case{3.0f, 1.0f, 0x0505FFu, true},
                          Case{4.0f, 2.0f, 0xFFFF37u, true}, Case{5.0f, 3.0f, 0xFF9B9Bu, true},
                          Case{6.0f, 1.0f, 0xFF05FFu, true}, Case{7.0f, 2.0f, 0x37FFFFu, true},
                          Case{8.0f, 3.0f, 0xFFFFFFu, true}, Case{8.0f, 1.0f, 0x050505u, true},
                          Case{0.0f, 2.0f, 0x3737FFu, false}, Case{3.0f, 9.0f, 0x6969FFu, true}}) {
        auto* prim = Bands(132);
        RingBand& band = prim->bands[0];
        band.alpha = 0x40;
        band.ticks = 1;
        band.heights[2] = 8.0f;
        band.heights[5] = c.row;
        band.heights[3] = c.tone;
        prim->pos[2] = 300.0f;
        ASSERT_EQ(Draw(*prim), 2) << c.row << " " << c.tone;
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x40000000u | c.rgb) << c.row << " " << c.tone;
        // A square drawn in front carries an rhw of exactly 1, whereas row 0 must keep another
        // value at this depth.
        EXPECT_EQ(prim->faces[0].vertices[0].rhw == 1.0f, c.inFront) << c.row << " " << c.tone;
    }
}

// ---- The decal on the ground cells ---------------------------------------------------------

class TargetDecalTest : public GroundShapeTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the texture is written into the fixture's directory.
        // The file has to exist before an effect of kind 112 looks for it.
        GroundShapeTest::SetUp();
        tal::test::WriteEffectTexture(dir, "magic_target.tga", 16, DecalPixels());
    }
};

TEST_F(TargetDecalTest, TurnsAndPulsesOverSevenBySevenCells) {
    GroundGrid ground(world);
    auto* prim = Bands(112);
    prim->bands[0].startAngle = 359;
    prim->OnProcess();
    EXPECT_EQ(prim->bands[0].startAngle, 0);
    EXPECT_FLOAT_EQ(prim->bands[0].amplitude, 1.5f);
    prim->SetPos(GroundGrid::Cell(8, 8));
    renderer.ClearRenderLists();
    prim->Render(view);
    const std::vector<RPFace*> decals = Decals();
    // 7 x 7 cells in two passes make 98 faces. The passes alternate cell by cell, so faces 0 and 1
    // cover the same cell, the second fainter and scaled by 0.1 more.
    ASSERT_EQ(decals.size(), 98u);
    CTexture* texture = CTexMgr::GetInstance().FindTexture("effect\\magic_target.tga");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(decals[0]->texture, texture);
    EXPECT_EQ(decals[0]->vertices[0].diffuse, 0xAA9999FFu);
    EXPECT_EQ(decals[1]->vertices[0].diffuse, 0x559999FFu);
    // The block's first corner, (-3.5, -3.5) scaled about the block's middle.
    EXPECT_FLOAT_EQ(decals[0]->vertices[0].tu, (-3.5f * 1.5f + 3.5f) / 7.0f);
    EXPECT_FLOAT_EQ(decals[1]->vertices[0].tu, (-3.5f * 1.6f + 3.5f) / 7.0f);
    // A quarter turn: the first corner maps to the block's other side in u.
    prim->bands[0].startAngle = 90;
    renderer.ClearRenderLists();
    prim->Render(view);
    // The turn carries -5.25 to +5.25, so u becomes 8.75 / 7 = 1.25.
    EXPECT_NEAR(Decals()[0]->vertices[0].tu, (3.5f * 1.5f + 3.5f) / 7.0f, 1e-5f);
}

TEST_F(TargetDecalTest, AtTheGridsCornerOnlyInsideCellsAreDrawn) {
    GroundGrid ground(world);
    auto* prim = Bands(112, 2);
    prim->bands[0].amplitude = prim->bands[1].amplitude = 1.0f;
    struct Case {
        int x, y;
        size_t decals;  // two passes of two bands over the cells inside
    };
    // The block reaches three cells each way from its middle. At (0, 0) only columns and rows 0 to
    // 3 are inside, 4 x 4 = 16; at (1, 8) columns 0 to 4 and seven rows remain, 35. The factor 4
    // is two bands times two passes.
    for (const Case& c : {Case{0, 0, 4 * 16}, Case{15, 15, 4 * 16}, Case{1, 8, 4 * 35}, Case{8, 8, 4 * 49}}) {
        prim->SetPos(GroundGrid::Cell(c.x, c.y));
        renderer.ClearRenderLists();
        prim->Render(view);
        EXPECT_EQ(Decals().size(), c.decals) << c.x << "," << c.y;
    }
    // At (0, 0) the first cell drawn is the block's middle one, (3, 3).
    prim->SetPos(GroundGrid::Cell(0, 0));
    renderer.ClearRenderLists();
    prim->Render(view);
    // Skipped cells do not shift the texture: the middle cell keeps its own u of 3/7 although it
    // is now the first one drawn.
    EXPECT_FLOAT_EQ(Decals()[0]->vertices[0].tu, (-0.5f + 3.5f) / 7.0f);
    // Off the grid, without a grid and at a point that is no number nothing is drawn.
    for (const Vector3& at : {Vector3{-500.0f, 0.0f, 0.0f}, Vector3{NAN, 0.0f, 0.0f}}) {
        prim->SetPos(at);
        renderer.ClearRenderLists();
        prim->Render(view);
        EXPECT_TRUE(Decals().empty());
    }
    // Only the ground's pointer is cleared while world.attr stays set, so the decal must go by the
    // ground's own grid.
    world.ground->attr = nullptr;
    prim->SetPos(GroundGrid::Cell(8, 8));
    renderer.ClearRenderLists();
    prim->Render(view);
    EXPECT_TRUE(Decals().empty());
}

// ---- A whole frame ---------------------------------------------------------------------------

class GroundShapeFrameTest : public tal::test::PrimFrameTest {
protected:
    // The golden image depends on the frame size, background, texture and camera given here. Up is
    // negative y in this world, so the eye at y = -260 looks down on the shapes.
    GroundShapeFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF1C2430,
                         .texture = tal::test::PrimFrameSetup::Texture::RoundGlow,
                         .camera = true,
                         .eye = {0.0f, -260.0f, -420.0f},
                         .target = {0.0f, -20.0f, 0.0f}}) {}

    void SetUp() override {
        PrimFrameTest::SetUp();
        tal::test::WriteEffectTexture(dir, "magic_target.tga", 16, DecalPixels());
    }

    // Adds an effect with only its first band lit and returns that band by reference, so the
    // caller can set the fields its kind needs.
    RingBand& Shape(int kind, const Vector3& at, int16_t alpha = 200) {
        CEffectPrim& prim = Add(kind, at);
        prim.bands[0].enabled = 1;
        prim.bands[0].alpha = alpha;
        return prim.bands[0];
    }
};

TEST_F(GroundShapeFrameTest, OneOfEachGroundShapeDrawsAsTheGolden) {
    GroundGrid ground(world);
    RingBand& decal = Shape(112, GroundGrid::Cell(8, 8));
    decal.startAngle = 30;
    decal.amplitude = 1.4f;

    RingBand& diamond = Shape(98, {});
    diamond.size = 10.0f;
    diamond.tilt = 20;
    diamond.points[0] = {-45.0f, -25.0f, 25.0f};

    RingBand& shell = Shape(104, {-30.0f, 0.0f, -30.0f}, 90);
    shell.size = 12.0f;
    shell.amplitude = 10.0f;
    shell.arc = 120;
    shell.startAngle = 200;
    // The length of 5 here, and of 1 for the cone below, matches what OnProcess would store for
    // these kinds.
    shell.points[1] = {0.0f, 0.0f, -5.0f};

    RingBand& ring = Shape(105, {45.0f, -20.0f, 30.0f}, 160);
    ring.size = 12.0f;
    ring.arc = 300;
    ring.tilt = 30;
    ring.startAngle = 10;
    ring.heights[0] = 4.0f;

    RingBand& cone = Shape(106, {10.0f, -30.0f, 45.0f}, 120);
    cone.size = 12.0f;
    cone.amplitude = 6.0f;
    cone.arc = 360;
    cone.startAngle = 0;
    cone.heights[1] = 50.0f;
    cone.points[1] = {0.0f, 0.0f, -1.0f};

    RingBand& box = Shape(114, {-50.0f, -5.0f, -5.0f}, 140);
    box.size = 9.0f;
    box.tilt = 40;
    box.startAngle = 25;
    box.reached[0] = 120;

    RingBand& wall = Shape(121, {});
    wall.size = 14.0f;
    wall.arc = 240;
    wall.startAngle = 150;
    wall.tilt = 10;
    // The same half sine that the wall's own process reaches at tick 90, here with a peak of 14 at
    // column 10.
    for (int j = 0; j < 21; ++j) wall.heights[j] = 14.0f * GetSin(9 * j);
    // The wall takes its place from offset, which Shape does not set from here. This must come
    // before the next Shape call, while the wall is still the last effect in the list.
    prims.back()->offset = {35.0f, 0.0f, -35.0f};

    RingBand& sparks = Shape(129, {});
    sparks.amplitude = 4.0f;
    sparks.startAngle = 10;
    sparks.points[1] = {-5.0f, -40.0f, -45.0f};
    sparks.points[3] = {-5.0f, -12.0f, -45.0f};

    RingBand& square = Shape(132, {55.0f, 0.0f, -5.0f});
    square.ticks = 5;
    square.heights[2] = 16.0f;
    square.heights[5] = 4.0f;
    square.startAngle = 60;
    // The fields above were set by hand rather than reached by ticking, which keeps the picture
    // repeatable. A changed number there means the stored image no longer matches.
    ExpectGolden("prim_groundshape");
}

}  // namespace
