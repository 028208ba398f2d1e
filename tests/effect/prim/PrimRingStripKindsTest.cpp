/*
 * Checks three strip effects built on RingBand: kind 146, a ring that drifts and restarts; kind
 * 137, a ring that opens late and then fades; and kind 135, an arch of tube sections with sheets.
 * State tests step a kind's process function directly and read the band fields, while drawing
 * tests set those fields by hand and inspect the queued faces, so the two halves are checked
 * apart. Meanings of fields differ by kind: heights holds strip widths for the rings but angles
 * for the arch. The last test ticks all three together and compares the frame with a stored image.
 */
#include "3dlib/TrigTables.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tal::test::ExpectScreenVertex;
using tal::test::PrimTest;
using tal::test::QueuedFace;

class RingStripTest : public PrimTest {
protected:
    // A closed upright ring of radius 30 in band b.
    static RingBand& Ring(CEffectPrim& prim, int b) {
        RingBand& band = prim.bands[b];
        band.enabled = 1;
        band.arc = 360;
        band.size = 30.0f;
        band.tilt = 90;
        band.alpha = 100;
        band.amplitude = 10.0f;
        return band;
    }
    // An arch of 20 sections reaching 20 units ahead and 20 up, alight.
    static RingBand& Arch(CEffectPrim& prim, int b) {
        // Sets by hand what the first tick would lay out, so that drawing can be tested without
        // processing. The angles run from heights[1] = 9 * 20 = 180 down to heights[20] = 9, and
        // points[1].y holds the section count.
        RingBand& band = prim.bands[b];
        band.enabled = 1;
        band.alpha = 255;
        band.ticks = 5;
        band.size = 20.0f;
        band.amplitude = 1.5f;
        band.points[0] = {0.0f, -10.0f, 0.0f};
        band.points[1] = {1.0f, 20.0f, 0.0f};
        band.heights[0] = 180.0f;
        for (int k = 1; k <= 20; ++k) band.heights[k] = 9.0f * static_cast<float>(21 - k);
        return band;
    }
    static void Process(CEffectPrim& prim, int times = 1) {
        // Calls the kind's process function from the table instead of ticking the world. A failed
        // ASSERT_TRUE leaves only this helper; the calling test goes on.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(PrimKindTable::Find(prim.kind)->process(prim));
    }
    static uint32_t Alpha(const QueuedFace& face) { return face.vertices[0].diffuse >> 24; }
    static uint32_t Rgb(const QueuedFace& face) { return face.vertices[0].diffuse & 0xFFFFFFu; }
    // Depth is not compared, only the exact screen position.
    static bool SameScreenPoint(const TLVertex& a, const TLVertex& b) { return a.x == b.x && a.y == b.y; }
};

// ---- Kind 146 ------------------------------------------------------------------------

TEST_F(RingStripTest, DriftingRingFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = nullptr;
    const std::vector<QueuedFace> faces = LaunchTickRender(
        146, 1,
        [](CEffectPrim& p) {
            RingBand& band = Ring(p, 0);
            // The drift heading is the start angle less 15 degrees, so 105 gives 90, which is +z.
            band.startAngle = 105;  // drifts along +z
            band.ticks = 15;
        },
        &prim);
    // Tick 16: full swell, alpha down by 10, one unit of drift.
    ASSERT_EQ(faces.size(), 40u);
    const RingBand& band = prim->bands[0];
    EXPECT_EQ(band.alpha, 90);
    EXPECT_NEAR(band.points[1].z, 1.0f, 1e-6f);
    // The inner edge leans back by 0.75 of the drift, the outer by all of it.
    const Vector3 prevInner{-7.76456f, 0.0f, 28.22778f};
    // The width at point 0 is 0.4 of the amplitude, hence y = -4; point 1 has 0.5 of it, hence -5
    // below.
    const Vector3 prevOuter{-7.76456f, -4.0f, 27.97778f};
    const Vector3 inner{-16.33916f, 0.0f, 24.41012f};
    const Vector3 outer{-16.33916f, -5.0f, 24.16012f};
    const float u1 = 1.0f / 21.0f;
    ExpectScreenVertex(faces[0].vertices[0], view, prevInner, 0.0f, 1.0f);
    ExpectScreenVertex(faces[0].vertices[1], view, inner, u1, 1.0f);
    ExpectScreenVertex(faces[0].vertices[2], view, outer, u1, 0.0f);
    ExpectScreenVertex(faces[1].vertices[0], view, prevOuter, 0.0f, 0.0f);
    ExpectScreenVertex(faces[1].vertices[1], view, outer, u1, 0.0f);
    ExpectScreenVertex(faces[1].vertices[2], view, prevInner, 0.0f, 1.0f);
    for (const QueuedFace& face : {faces[0], faces[1]}) {
        EXPECT_EQ(face.vertices[0].diffuse, 0x5AFFFFFFu) << "preset 0 from points[3].x";
        EXPECT_EQ(face.texture, texture1x1) << "frame 16 mod 2";
        EXPECT_EQ(face.destBlend, kPrimBlendInvSrcAlpha);
    }
}

TEST_F(RingStripTest, DriftingRingTapersToItsEndsAndSwellsOverSixteenTicks) {
    struct Case {
        int32_t ticksBefore;
        float amplitude;
        float swell;
    };
    // After the tick: 5 -> sin 30, 15 -> sin 90, 16 on -> 1; a negative width is 0.
    for (const Case& c : {Case{4, 10.0f, 0.5f}, Case{14, 10.0f, 1.0f}, Case{40, 10.0f, 1.0f}, Case{40, -10.0f, 0.0f}}) {
        SCOPED_TRACE(c.ticksBefore);
        CEffectPrim* prim = Launch(146);
        RingBand& band = Ring(*prim, 0);
        band.alpha = 250;
        band.ticks = c.ticksBefore;
        band.amplitude = c.amplitude;
        Process(*prim);
        const float full = std::max(c.amplitude * c.swell, 0.0f);
        // The taper climbs from 0.4 at point 0 by 0.1 a point, reaches 1 at point 6, and falls
        // again in the same way towards point 20.
        EXPECT_NEAR(band.heights[0], 0.4f * full, 1e-5f);
        EXPECT_NEAR(band.heights[20], 0.4f * full, 1e-5f);
        EXPECT_NEAR(band.heights[3], 0.70000005f * full, 1e-5f);
        EXPECT_NEAR(band.heights[5], 0.9f * full, 1e-5f);
        for (int k = 6; k <= 14; ++k) EXPECT_NEAR(band.heights[k], full, 1e-5f) << k;
        world.ClearObjects();
    }
}

TEST_F(RingStripTest, DriftingRingRestartsFlatterAndSmallerUntilItEnds) {
    CEffectPrim* prim = Launch(146);
    RingBand& band = Ring(*prim, 0);
    band.alpha = 0;
    band.tilt = 80;
    band.startAngle = 15;  // drifts along +x
    struct Restart {
        int tick;
        int16_t tilt;
        float size;
    };
    std::vector<Restart> restarts;
    int tick = 0;
    // Up by 25 for nine ticks, then down by 10: below 0 at tick 32 of a cycle.
    while (band.enabled && tick < 500) {
        Process(*prim);
        ++tick;
        if (tick == 9) {
            EXPECT_EQ(band.alpha, 225);
        }
        // A processed tick raises the counter, so a 0 here marks a restart. The final one, which
        // ends the band, is recorded as well.
        if (band.ticks == 0) restarts.push_back({tick, band.tilt, band.size});
    }
    ASSERT_EQ(restarts.size(), 2u);
    // Alpha is 225 at tick 9 and 225 - 22 * 10 = 5 at tick 31, so the next tick takes it below 0.
    // Each restart takes 20 off the tilt and the first takes 0.4 off the size.
    EXPECT_EQ(restarts[0].tick, 32);
    EXPECT_EQ(restarts[0].tilt, 60);
    EXPECT_FLOAT_EQ(restarts[0].size, 29.6f);
    EXPECT_EQ(restarts[1].tick, 64);
    EXPECT_EQ(restarts[1].tilt, 40) << "below 41: the band ends";
    EXPECT_FALSE(band.enabled);
    // The drift is not reset by a restart, so it adds up over both cycles.
    EXPECT_NEAR(band.points[1].x, 64.0f, 1e-3f) << "a unit a tick";
    EXPECT_EQ(Draw(*prim), 0);
}

TEST_F(RingStripTest, EveryDriftingBandLeansAlongTheFirstBandsDriftInItsOwnColour) {
    CEffectPrim* prim = Launch(146);
    RingBand& first = Ring(*prim, 0);
    RingBand& second = Ring(*prim, 1);
    for (RingBand* band : {&first, &second}) {
        band->ticks = 20;
        std::fill(std::begin(band->heights), std::end(band->heights), 4.0f);
    }
    first.points[1] = {0.0f, 0.0f, 8.0f};
    first.points[3].x = 17.0f;
    // These values are far off on purpose: if the second band used its own drift, its vertices
    // would miss the expected points by hundreds of units.
    second.points[1] = {500.0f, 0.0f, 500.0f};  // not read
    second.points[3].x = 18.0f;
    ASSERT_EQ(Draw(*prim), 80);
    const std::vector<QueuedFace> faces = QueuedFaces();
    EXPECT_EQ(Rgb(faces[0]), 0x0000FFu);
    EXPECT_EQ(Rgb(faces[40]), 0xFF0000u);
    // Drawing copies each band's points[3].x into the effect's scale, so the value of the last
    // band drawn remains.
    EXPECT_FLOAT_EQ(prim->scale, 18.0f);
    // Faces 40 onwards belong to the second band. Its edges lean by the first band's drift of 8:
    // 0.75 * 8 = 6 for the inner one and 8 for the outer one.
    ExpectScreenVertex(faces[40].vertices[0], view, {30.0f, 0.0f, -6.0f}, 0.0f, 1.0f);
    ExpectScreenVertex(faces[41].vertices[0], view, {30.0f, -4.0f, -8.0f}, 0.0f, 0.0f);
}

// ---- Kind 137 ------------------------------------------------------------------------

TEST_F(RingStripTest, OpeningRingStaysShutForAHundredTicksThenOpensAndFades) {
    struct Case {
        int ticks;
        float width;
        int16_t alpha;
    };
    // Amplitude 20: opens as 20 sin(6 (t - 100)); from tick 125 alpha -15 and amplitude -5 a tick.
    const Case cases[] = {{99, 0.0f, 200},   {100, 0.0f, 200},  {105, 10.0f, 200}, {115, 20.0f, 200},
                          {124, 20.0f, 200}, {125, 15.0f, 185}, {128, 0.0f, 140},  {150, 0.0f, 0}};
    CEffectPrim* prim = Launch(137);
    RingBand& band = Ring(*prim, 0);
    band.amplitude = 20.0f;
    band.alpha = 200;
    band.startAngle = 300;
    int done = 0;
    for (const Case& c : cases) {
        // One ring lives through the whole table, so only the missing ticks are run and the cases
        // must stay in rising tick order.
        Process(*prim, c.ticks - done);
        done = c.ticks;
        for (int k = 0; k < 21; k += 5) EXPECT_NEAR(band.heights[k], c.width, 1e-4f) << c.ticks << " " << k;
        EXPECT_EQ(band.alpha, c.alpha) << c.ticks;
    }
    // The ring turns one degree a tick, also while it is still shut.
    EXPECT_EQ(band.startAngle, (300 + 150) % 360);
}

TEST_F(RingStripTest, OpeningRingDrawsAFaintRedRingAndAPresetRingBeyondIt) {
    CEffectPrim* prim = Launch(137);
    RingBand& band = Ring(*prim, 0);
    band.size = 20.0f;
    band.alpha = 200;
    band.points[0] = {5.0f, 0.0f, 0.0f};
    band.points[3] = {0.0f, 0.0f, 5.0f};
    std::fill(std::begin(band.heights), std::end(band.heights), 6.0f);
    // Two rings of four quads, two faces a quad. Faces 0 to 7 are the faint ring and 8 to 15 the
    // outer one.
    ASSERT_EQ(Draw(*prim), 16);
    const std::vector<QueuedFace> faces = QueuedFaces();
    // Quarter turns about (5, 0, 5): inner 0 -> inner 90 -> outer 90 -> outer 0.
    ExpectScreenVertex(faces[0].vertices[0], view, {25.0f, 0.0f, 5.0f}, 0.0f, 1.0f);
    ExpectScreenVertex(faces[0].vertices[1], view, {5.0f, 0.0f, 25.0f}, 1.0f, 1.0f);
    ExpectScreenVertex(faces[0].vertices[2], view, {5.0f, -6.0f, 25.0f}, 1.0f, 0.0f);
    ExpectScreenVertex(faces[1].vertices[0], view, {25.0f, -6.0f, 5.0f}, 0.0f, 0.0f);
    for (int f = 0; f < 8; ++f) {
        // 0x28 is an alpha of 40, a fifth of the band's 200.
        EXPECT_EQ(faces[f].vertices[0].diffuse, 0x28FF0A0Au) << f;
        EXPECT_EQ(faces[f].destBlend, kPrimBlendInvSrcAlpha) << f;
    }
    // The outer ring: radius 30 from 45 degrees, preset 1, the full alpha.
    ExpectScreenVertex(faces[8].vertices[0], view, {26.21321f, 0.0f, 26.21320f}, 0.0f, 1.0f);
    EXPECT_EQ(faces[8].vertices[0].diffuse, 0xC8FFAFAFu);
    EXPECT_EQ(faces[8].destBlend, kPrimBlendOne);
    // Face 14 opens the outer ring's fourth quad, 8 + 2 * 3, whose far edge lies at 4/21.
    EXPECT_FLOAT_EQ(faces[14].vertices[1].tu, 4.0f / 21.0f) << "the fourth segment";
}

TEST_F(RingStripTest, OpeningRingArcsBelowFourStepByOneDegree) {
    struct Case {
        int16_t arc;
        int faces;
    };
    // Arc 7 steps by 7 / 4 = 1 degree, so it gives 7 quads in each of two rings, or 28 faces. Arcs
    // of 0 or less draw nothing.
    for (const Case& c : {Case{360, 16}, Case{180, 16}, Case{7, 28}, Case{3, 12}, Case{0, 0}, Case{-8, 0}}) {
        CEffectPrim* prim = Launch(137);
        Ring(*prim, 0).arc = c.arc;
        EXPECT_EQ(Draw(*prim), c.faces) << c.arc;
        world.ClearObjects();
    }
}

// ---- Kind 135 ------------------------------------------------------------------------

TEST_F(RingStripTest, ArchIsLaidOutOnItsFirstTickAndSwingsItsHeading) {
    // The owner is moved off the origin before the launch, so that the arch's base can be seen to
    // take x and z from it.
    owner->pos[0] = 7.0f;
    owner->pos[2] = -3.0f;
    CEffectPrim* prim = Launch(135);
    prim->lifeTime = 1000;
    for (int b = 0; b < 3; ++b) {
        RingBand& band = prim->bands[b];
        band.enabled = 1;
        band.alpha = 200;
        band.tilt = 10;
        band.points[1].y = 20.0f;
    }
    // Only this element is given a tag of 1, and it is the one whose heading turns upwards below.
    prim->bands[1].tag = 1;
    Process(*prim);
    const RingBand& head = prim->bands[0];
    EXPECT_FLOAT_EQ(head.heights[0], 180.0f);
    EXPECT_FLOAT_EQ(head.heights[1], 180.0f);
    for (int k = 2; k <= 20; ++k) EXPECT_FLOAT_EQ(head.heights[k], 9.0f * static_cast<float>(21 - k)) << k;
    EXPECT_EQ(head.points[0], Vector3(7.0f, -10.0f, -3.0f));
    Process(*prim, 29);
    // Element 0 swings from tick 1, element 1 up from tick 11, element 2 from tick 21.
    EXPECT_EQ(prim->bands[0].tilt, 10 - 2 * 30 + 360);
    EXPECT_EQ(prim->bands[1].tilt, 10 + 2 * 20);
    EXPECT_EQ(prim->bands[2].tilt, 10 - 2 * 10 + 360);
    Process(*prim, 35);
    // 1 + 29 + 35 = 65 ticks have run, so the fade has covered ticks 61 to 65.
    EXPECT_EQ(prim->bands[0].alpha, 200 - 6 * 5) << "from tick 61";
    EXPECT_FLOAT_EQ(prim->bands[0].heights[5], 144.0f) << "laid out once";
}

TEST_F(RingStripTest, ArchTubeDrawsSectionsOneToEighteenWhileItsAlphaLasts) {
    struct Case {
        int16_t alpha;
        float sections;
        int faces;
    };
    // Three quads a section; section i needs alpha - 5 i above 0.
    const Case cases[] = {{255, 20.0f, 108}, {50, 20.0f, 54}, {255, 5.0f, 24},
                          {255, 1.0f, 0},    {255, 0.0f, 0},  {255, 1e9f, 108}};
    for (const Case& c : cases) {
        CEffectPrim* prim = Launch(135);
        RingBand& band = Arch(*prim, 0);
        band.alpha = c.alpha;
        band.points[1].y = c.sections;
        EXPECT_EQ(Draw(*prim), c.faces) << c.alpha << " " << c.sections;
        world.ClearObjects();
    }
    CEffectPrim* prim = Launch(135);
    Arch(*prim, 0);
    ASSERT_EQ(Draw(*prim), 108);
    const std::vector<QueuedFace> faces = QueuedFaces();
    // Section i has alpha 255 - 5 i, and green and blue of 3 i: 250 and 3 here, 205 and 30 for
    // section 10, whose first face is number 6 * 9.
    EXPECT_EQ(faces[0].vertices[0].diffuse, 0xFAFF0303u) << "section 1";
    EXPECT_EQ(faces[6 * 9].vertices[0].diffuse, 0xCDFF1E1Eu) << "section 10";
    EXPECT_EQ(faces[0].destBlend, kPrimBlendOne);
}

TEST_F(RingStripTest, ArchSheetsJoinTheOtherElementsToTheFirst) {
    CEffectPrim* prim = Launch(135);
    Arch(*prim, 0);
    for (int b = 1; b < 4; ++b) Arch(*prim, b).tilt = static_cast<int16_t>(30 * b);
    // The tube's 108 faces come first, followed by one sheet of 18 quads, 36 faces, for each
    // further element.
    ASSERT_EQ(Draw(*prim), 108 + 3 * 36);
    const std::vector<QueuedFace> faces = QueuedFaces();
    // The sheet alpha is 255 / (4 - e), cut to a whole number: 85, 127 and 255.
    const uint32_t alphas[3] = {85, 127, 255};
    for (int e = 1; e < 4; ++e) {
        const QueuedFace& sheet = faces[108 + 36 * (e - 1)];
        EXPECT_EQ(Alpha(sheet), alphas[e - 1]) << e;
        EXPECT_EQ(Rgb(sheet), 0xFF0000u) << e;
        // Section 1's sheet ends on the first element's last ring vertices there.
        const QueuedFace& tube = faces[2 * 2];
        EXPECT_TRUE(SameScreenPoint(sheet.vertices[2], tube.vertices[1])) << e;
        EXPECT_TRUE(SameScreenPoint(faces[108 + 36 * (e - 1) + 1].vertices[0], tube.vertices[0])) << e;
    }
    prim->bands[0].enabled = 0;
    EXPECT_EQ(Draw(*prim), 0) << "no sheets without the first element's tube";
}

TEST_F(RingStripTest, ArchInFlickerModeChangesItsColourEveryFrame) {
    CEffectPrim* prim = Launch(135);
    // An arc of 3 selects the flicker mode here; it is not an angle.
    Arch(*prim, 0).arc = 3;
    ASSERT_EQ(Draw(*prim), 108);
    const std::vector<QueuedFace> first = QueuedFaces();
    std::vector<uint32_t> before;
    for (const QueuedFace& face : first) before.push_back(face.vertices[0].diffuse);
    // The equal face count also keeps the index into before within range in the loop below.
    ASSERT_EQ(Draw(*prim), 108);
    const std::vector<QueuedFace> second = QueuedFaces();
    int changed = 0;
    // Steps by two to look at one face of each of the 54 quads.
    for (size_t f = 0; f < second.size(); f += 2) {
        const uint32_t rgb = Rgb(second[f]);
        EXPECT_EQ(rgb >> 16, 0xFFu);
        EXPECT_LE((rgb >> 8) & 0xFF, 50u);
        EXPECT_GE(rgb & 0xFF, 100u);
        EXPECT_LE(rgb & 0xFF, 125u);
        changed += second[f].vertices[0].diffuse != before[f] ? 1 : 0;
    }
    // A quad may draw the same colour twice in a row, so the test asks for more than 40 changes
    // out of 54, not all of them.
    EXPECT_GT(changed, 40);
}

// ---- A whole frame -------------------------------------------------------------

class RingStripGolden : public tal::test::PrimFrameTest {
protected:
    RingStripGolden() : PrimFrameTest(tal::test::kTilesFrame) {}

    static RingBand& Band(CEffectPrim& prim, int b) {
        RingBand& band = prim.bands[b];
        band.enabled = 1;
        band.arc = 360;
        band.alpha = 220;
        return band;
    }
};

TEST_F(RingStripGolden, DriftingRingOpeningRingAndArch) {
    CEffectPrim* drift = LaunchAt(146, {-64.0f, 0.0f, 0.0f});
    drift->lifeTime = 1000;
    for (int b = 0; b < 2; ++b) {
        RingBand& band = Band(*drift, b);
        band.size = 30.0f - 12.0f * b;
        band.tilt = 70;
        band.amplitude = 16.0f;
        band.startAngle = 60;
        // Four ticks later the counter is 18, past the sixteen ticks of swelling, so the ring is
        // drawn at full width.
        band.ticks = 14;
        band.points[3].x = b == 0 ? 0.0f : 11.0f;
    }
    CEffectPrim* opening = LaunchAt(137, {0.0f, 0.0f, 50.0f});
    opening->lifeTime = 1000;
    opening->scale = 8.0f;
    RingBand& ring = Band(*opening, 0);
    ring.size = 20.0f;
    ring.tilt = 40;
    ring.amplitude = 14.0f;
    // The four ticks end at 119, when the ring is fully open and the fade from tick 125 has not
    // begun.
    ring.ticks = 115;
    CEffectPrim* arch = LaunchAt(135, {35.0f, 0.0f, -30.0f});
    arch->lifeTime = 1000;
    for (int b = 0; b < 2; ++b) {
        RingBand& band = Band(*arch, b);
        band.size = 25.0f;
        band.amplitude = 2.0f;
        band.tilt = static_cast<int16_t>(8 + 40 * b);
        // Only the shape is given here. The arch starts at tick 0, so its first tick lays out the
        // base point and angles that drawing needs.
        band.points[1] = {1.2f, 20.0f, 0.0f};
    }
    Tick(4);
    ExpectGolden("prim_ringstrip");
}

}  // namespace
