/*
 * Checks the ring kinds 139, 144, 149, 158 and 173, whose outer edge follows a profile of 21
 * heights repeated around the circle. The process step writes those heights from the band's
 * amplitude and tick, and also moves the band's size, tilt, alpha or angle; drawing then turns the
 * band into two faces a segment for each pass. Most tests use only one half, calling the step
 * through the kind table or drawing a band filled in by hand. A golden frame runs the two together
 * for three kinds.
 */
#include "3dlib/TrigTables.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "gamestate/GameStateHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tal::test::ExpectScreenVertex;
using tal::test::PrimTest;
using tal::test::QueuedFace;

// Answers the reduced-effects question for as long as it lives. It registers itself globally and
// the destructor sets the host back to null rather than to an earlier one, so two must not
// overlap, and one must outlive the steps or draws that it should influence.
class ProfileMinEffectHost : public tal::GameStateHost {
public:
    explicit ProfileMinEffectHost(bool on) : on_(on) { tal::SetGameStateHost(this); }
    ~ProfileMinEffectHost() override { tal::SetGameStateHost(nullptr); }
    bool IsMinEffectOn() override { return on_; }

private:
    bool on_;
};

class ProfileRingTest : public PrimTest {
protected:
    // A closed ring of radius 10 in band b, its profile flat at `length`.
    static RingBand& Ring(CEffectPrim& prim, int b, float length = 4.0f) {
        // At tilt 90 the profile stands upright, with each outer point straight above its inner
        // one, which keeps the expected corners simple.
        RingBand& band = prim.bands[b];
        band.enabled = 1;
        band.arc = 360;
        band.size = 10.0f;
        band.tilt = 90;
        band.alpha = 100;
        // The step recomputes the heights from this base length. The heights are filled as well,
        // so that a test may draw without stepping first.
        band.amplitude = length;
        std::fill(std::begin(band.heights), std::end(band.heights), length);
        return band;
    }
    // The kind's process step alone, without the dispatcher's counter or end.
    static void Process(CEffectPrim& prim, int times = 1) {
        // Band ticks still advance here, but going past lifeTime does not remove the primitive, so
        // tests can step beyond the end. The ASSERT leaves only this helper, not the calling test.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(PrimKindTable::Find(prim.kind)->process(prim));
    }
    static uint32_t Alpha(const QueuedFace& face) { return face.vertices[0].diffuse >> 24; }
    static uint32_t Rgb(const QueuedFace& face) { return face.vertices[0].diffuse & 0xFFFFFFu; }
};

// An arc of 360 gives twenty segments of 18 degrees and so 40 faces. The second sample lies at
// 10.07 * cos 18 = 9.577 and 10.07 * sin 18 = 3.112, and each segment advances u by 1/21.
TEST_F(ProfileRingTest, HangingHaloFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = nullptr;
    const std::vector<QueuedFace> faces = LaunchTickRender(
        158, 1,
        [](CEffectPrim& p) {
            RingBand& band = Ring(p, 0, 20.0f);
            band.tilt = 91;
            band.ticks = 89;
            p.scale = 0.0f;
        },
        &prim);
    // One tick: tick 90 (the profile at its widest), tilt 90, scale 10.07,
    // past the pulse's threshold so the alpha falls by 3.
    ASSERT_EQ(faces.size(), 40u);
    const RingBand& band = prim->bands[0];
    EXPECT_EQ(band.tilt, 90);
    EXPECT_EQ(band.alpha, 97);
    EXPECT_FLOAT_EQ(band.heights[0], 20.0f);
    // Sample k is raised by 3 * sin(9 * k), where 3 is 15 percent of the length 20. Sample 1 gains
    // 0.4693 and sample 10, at 90 degrees, gains the full 3.
    EXPECT_NEAR(band.heights[1], 20.4693f, 1e-4f);
    EXPECT_NEAR(band.heights[10], 23.0f, 1e-4f);
    // The inner circle hangs at y 5, the outer edge rises by the profile.
    const Vector3 prevInner{10.07f, 5.0f, 0.0f};
    const Vector3 prevOuter{10.07f, -15.0f, 0.0f};
    const Vector3 inner{9.57714f, 5.0f, 3.11180f};
    const Vector3 outer{9.57714f, -15.4693f, 3.11180f};
    const float u1 = 1.0f / 21.0f;
    ExpectScreenVertex(faces[0].vertices[0], view, prevInner, 0.0f, 1.0f);
    ExpectScreenVertex(faces[0].vertices[1], view, inner, u1, 1.0f);
    ExpectScreenVertex(faces[0].vertices[2], view, outer, u1, 0.0f);
    ExpectScreenVertex(faces[1].vertices[0], view, prevOuter, 0.0f, 0.0f);
    ExpectScreenVertex(faces[1].vertices[1], view, outer, u1, 0.0f);
    ExpectScreenVertex(faces[1].vertices[2], view, prevInner, 0.0f, 1.0f);
    for (const QueuedFace& face : {faces[0], faces[1]}) {
        EXPECT_EQ(face.vertices[0].diffuse, 0x61FFFFFFu);
        EXPECT_EQ(face.texture, texture1x1) << "frame 90 mod 2";
        EXPECT_EQ(face.srcBlend, kPrimBlendSrcAlpha);
        EXPECT_EQ(face.destBlend, kPrimBlendInvSrcAlpha);
    }
}

// The swing is scaled by a half sine over the samples: 0 at both ends, sin 45 at sample 5 and full
// at sample 10. With depth 0.3 and length 10 the middles are 13, 7, 7 and 10, and sample 5 of band
// 0 is 10 + 3 * 0.7071 = 12.12.
TEST_F(ProfileRingTest, ProfileBreathesAboutItsBaseLength) {
    struct Case {
        int kind;
        float depth;
    };
    // Band 0 at tick 90 is at its widest, band 1 at tick 180 and band 2 at
    // tick 45 (twice as fast, a half turn later) at their narrowest, band 3 at
    // tick 45 at rest; the ends never move.
    for (const Case& c : {Case{139, 0.3f}, Case{144, 0.3f}, Case{149, 0.3f}, Case{158, 0.15f}, Case{173, 0.3f}}) {
        SCOPED_TRACE(c.kind);
        CEffectPrim* prim = Launch(c.kind);
        prim->lifeTime = 1000;
        // One below the wanted tick, since the step advances the counter before it uses it.
        const int32_t ticks[4] = {89, 179, 44, 44};
        const float middle[4] = {10.0f * (1.0f + c.depth), 10.0f * (1.0f - c.depth), 10.0f * (1.0f - c.depth), 10.0f};
        for (int b = 0; b < 4; ++b) {
            Ring(*prim, b, 10.0f).ticks = ticks[b];
        }
        Process(*prim);
        for (int b = 0; b < 4; ++b) {
            const RingBand& band = prim->bands[b];
            EXPECT_NEAR(band.heights[10], middle[b], 1e-4f) << b;
            EXPECT_NEAR(band.heights[5], 10.0f + (middle[b] - 10.0f) * GetSin(45), 1e-4f) << b;
            EXPECT_FLOAT_EQ(band.heights[0], 10.0f) << b;
            // The sine at the far end may miss zero by a rounding error, so unlike sample 0 this
            // one gets a tolerance.
            EXPECT_NEAR(band.heights[20], 10.0f, 1e-4f) << b;
        }
        world.ClearObjects();
    }
}

// A negative tick count is a delay: the counter runs, but profile and size stay untouched and
// nothing is drawn until it has passed.
TEST_F(ProfileRingTest, ABandBeforeItsFirstTickKeepsItsProfileAndIsNotDrawnByTheHangingHalo) {
    CEffectPrim* prim = Launch(158);
    RingBand& band = Ring(*prim, 0);
    band.ticks = -3;
    // Differs from the base length of 4, so a recomputed profile could not be mistaken for the old
    // one.
    band.heights[10] = 7.0f;
    Process(*prim);
    EXPECT_EQ(band.ticks, -2);
    EXPECT_FLOAT_EQ(band.heights[10], 7.0f);
    EXPECT_FLOAT_EQ(band.size, 10.0f) << "no pulse either";
    EXPECT_EQ(Draw(*prim), 0);
    band.ticks = 1;
    EXPECT_EQ(Draw(*prim), 40);
}

// A pulse ends by setting size, tilt and alpha back to fixed start values. Kinds 139 and 144 begin
// no pulse in the last 30 ticks of a life of 200, so none may start from tick 170 on, while kind
// 158 goes on pulsing. Tag 22 gives kind 139 a lower start tilt and a slower rise.
TEST_F(ProfileRingTest, HalosPulseAndTheLateOnesStayDarkInTheirLastThirtyTicks) {
    struct Case {
        int kind;
        int16_t tag;
        float restartSize;
        int16_t restartTilt;
        int16_t firstRise;
        bool pulsesToTheEnd;
    };
    const Case cases[] = {{144, 0, 3.37f, 74, 10, false},
                          {139, 0, 3.37f, 74, 10, false},
                          {139, 22, 3.37f, 64, 5, false},
                          {158, 0, 2.87f, 74, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " tag " << c.tag);
        CEffectPrim* prim = Launch(c.kind);
        prim->lifeTime = 200;
        RingBand& band = Ring(*prim, 0);
        band.tag = c.tag;
        band.size = c.restartSize;
        band.tilt = c.restartTilt;
        band.alpha = 0;
        int restarts = 0, lastRestart = 0, highest = 0, litLate = 0;
        for (int tick = 1; tick <= 260; ++tick) {
            Process(*prim);
            if (tick == 1) {
                EXPECT_EQ(band.alpha, c.firstRise);
            }
            highest = std::max<int>(highest, band.alpha);
            // Comparing floats exactly works here because a restart assigns this very constant
            // instead of arriving at it by adding.
            if (band.size == c.restartSize) {
                ++restarts;
                lastRestart = tick;
                EXPECT_EQ(band.tilt, c.restartTilt);
                EXPECT_EQ(band.alpha, 0);
            }
            // Counting from 231 leaves a pulse begun before tick 170 some sixty ticks to fade out.
            if (tick > 230 && band.alpha > 0) ++litLate;
            EXPECT_GE(band.tilt, 10);
        }
        EXPECT_GE(restarts, 4);
        EXPECT_GT(highest, 0);
        EXPECT_LE(highest, 255);
        if (c.pulsesToTheEnd) {
            EXPECT_GT(lastRestart, 200);
            EXPECT_GT(litLate, 0);
        } else {
            EXPECT_LT(lastRestart, 170);
            EXPECT_EQ(litLate, 0);
        }
        world.ClearObjects();
    }
}

TEST_F(ProfileRingTest, ColourHaloChangesItsPresetEveryQuarterOfAHundredTicks) {
    CEffectPrim* prim = Launch(139);
    prim->lifeTime = 1000;
    Ring(*prim, 0);
    // Differs from the first preset, 6, so the change at tick 25 is noticed.
    prim->scale = 1.0f;
    std::vector<float> seen;
    for (int tick = 1; tick <= 200; ++tick) {
        const float before = prim->scale;
        Process(*prim);
        // Packs tick and preset into one number: 2506 is preset 6 at tick 25. The presets run 6,
        // 7, 8, 4 and repeat every 100 ticks. Whole numbers this small are exact in a float, so
        // the lists can be compared for equality.
        if (prim->scale != before) seen.push_back(static_cast<float>(tick) * 100.0f + prim->scale);
    }
    const std::vector<float> expected = {2506.0f, 5007.0f, 7508.0f, 10004.0f, 12506.0f, 15007.0f, 17508.0f, 20004.0f};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(PrimKindTable::Find(139)->render, PrimKindTable::Find(23)->render) << "the shared ring";
}

// By tick 40 the alpha rests at its top, which is 145, or 80 with reduced effects. Fading starts
// at tick 55, so tick 60 has lost 6 * 4 = 24, leaving 121 or 56. The remaining ticks would take
// off more than is left, and alpha must stop at 0.
TEST_F(ProfileRingTest, RisingRingBrightensToItsTopAndFadesBeforeItsEnd) {
    struct Case {
        bool minEffect;
        int16_t top;
    };
    // Ticks 1..29 raise by 5 (145 short of 150); the last 46 ticks lower by 4.
    for (const Case& c : {Case{false, 145}, Case{true, 80}}) {
        ProfileMinEffectHost gameStateHost(c.minEffect);
        CEffectPrim* prim = Launch(173);
        prim->lifeTime = 100;
        RingBand& band = Ring(*prim, 0);
        band.alpha = 0;
        band.startAngle = 358;
        Process(*prim, 40);
        EXPECT_EQ(band.alpha, c.top) << c.minEffect;
        // Forty ticks from 358 give 398, which wraps to 38.
        EXPECT_EQ(band.startAngle, 38) << "a degree a tick, wrapped";
        Process(*prim, 20);
        EXPECT_EQ(band.alpha, c.top - 4 * 6) << c.minEffect;
        Process(*prim, 40);
        EXPECT_EQ(band.alpha, 0);
        world.ClearObjects();
    }
    EXPECT_EQ(PrimKindTable::Find(173)->render, PrimKindTable::Find(158)->render);
}

// For this kind the amplitude also carries a mark: 6.001 raises the ring by 2 and 24.001 by 1,
// while a plain 6 leaves it on the ground. Drawing takes the length from the heights, so the outer
// edge stays 4 above the inner one in every case.
TEST_F(ProfileRingTest, FramedHaloLiftsByItsMarkAndAnimatesWithoutATickTest) {
    struct Case {
        float mark;
        float innerY;
    };
    for (const Case& c : {Case{6.001f, -2.0f}, Case{24.001f, -1.0f}, Case{6.0f, 0.0f}}) {
        SCOPED_TRACE(c.mark);
        CEffectPrim* prim = Launch(144);
        RingBand& band = Ring(*prim, 0);
        band.amplitude = c.mark;
        // Tick 0 still draws here, whereas the hanging halo shows nothing before its first tick.
        band.ticks = 0;
        ASSERT_EQ(Draw(*prim), 40);
        const std::vector<QueuedFace> faces = QueuedFaces();
        EXPECT_EQ(faces[0].texture, texture1x1);
        ExpectScreenVertex(faces[0].vertices[0], view, {10.0f, c.innerY, 0.0f}, 0.0f, 1.0f);
        ExpectScreenVertex(faces[0].vertices[2], view, {9.51057f, c.innerY - 4.0f, 3.09017f}, 1.0f / 21.0f, 0.0f);
        band.ticks = 3;
        Draw(*prim);
        EXPECT_EQ(QueuedFaces()[0].texture, texture8x8) << "frame 3 mod 2";
        world.ClearObjects();
    }
}

// The step is arc / 20 in whole degrees, but at least 1. So 39 steps by 1 and gives 39 segments or
// 78 faces, while 32767 steps by 1638 and its twentieth sample lands on 32760 = 91 * 360, back at
// the start. An arc of 0 or less draws nothing.
TEST_F(ProfileRingTest, RingArcsAndAnglesStayBounded) {
    struct Case {
        int16_t arc;
        size_t faces;
        bool closed;
    };
    // An arc below 20 steps by one degree; 200 is an open arc of twenty
    // segments; the widest arc's last sample lands after 91 whole turns.
    const Case cases[] = {{360, 40, true}, {200, 40, false}, {10, 20, false}, {1, 2, false},
                          {0, 0, false},   {-5, 0, false},   {39, 78, false}, {32767, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arc);
        CEffectPrim* prim = Launch(144);
        RingBand& band = Ring(*prim, 0);
        band.arc = c.arc;
        band.startAngle = 123;
        ASSERT_EQ(Draw(*prim), static_cast<int>(c.faces));
        if (c.faces > 0) {
            const std::vector<QueuedFace> faces = QueuedFaces();
            // The first face of the last segment holds the ring's end on the inner circle in
            // vertex 1, to be matched with the very first inner vertex.
            const TLVertex& end = faces[c.faces - 2].vertices[1];
            const TLVertex& start = faces[0].vertices[0];
            EXPECT_EQ(end.x == start.x && end.y == start.y, c.closed);
        }
        world.ClearObjects();
    }
}

// Styles up to 3 triple the band's alpha, which 255 caps, and 4 to 9 double it; reduced effects
// leave style 9 at the plain 100. Drawing also stores a preset number in scale, so it changes the
// primitive. Style -4 is treated like 2.
TEST_F(ProfileRingTest, FlameCrownDrawsAWhitePassUnderItsStylesColour) {
    struct Case {
        int16_t style;
        bool minEffect;
        int facesPerSegment;
        uint32_t colour;
        uint32_t alpha;
        float presetLeft;
        bool slowFrames;
    };
    // Alpha 100: three times is capped at 255. Style 10 draws its colour only,
    // style 11 its white pass only.
    const Case cases[] = {
        {-4, false, 4, 0x0000FF, 255, 17.0f, false}, {2, false, 4, 0x0000FF, 255, 17.0f, false},
        {3, false, 4, 0xFF0000, 255, 18.0f, false},  {4, false, 4, 0x00FF00, 200, 19.0f, false},
        {5, false, 4, 0xFFFF00, 200, 20.0f, false},  {6, false, 4, 0xFFFFFF, 200, 5.0f, false},
        {7, false, 4, 0xFF00FF, 200, 21.0f, false},  {8, false, 4, 0x00FFFF, 200, 22.0f, false},
        {9, false, 4, 0x551EB9, 200, 30.0f, false},  {9, true, 4, 0x551EB9, 100, 30.0f, false},
        {10, false, 2, 0xFF6464, 255, 6.0f, true},   {11, false, 2, 0xFFFFFF, 100, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " min " << c.minEffect);
        ProfileMinEffectHost gameStateHost(c.minEffect);
        CEffectPrim* prim = Launch(149);
        RingBand& band = Ring(*prim, 0);
        band.tag = c.style;
        band.ticks = 4;
        ASSERT_EQ(Draw(*prim), 20 * c.facesPerSegment);
        const std::vector<QueuedFace> faces = QueuedFaces();
        // With both passes a segment's faces are white, white, coloured, coloured, so this picks
        // index 2. With a single pass it picks index 0, whichever pass that is.
        const QueuedFace& coloured = faces[c.facesPerSegment - 2];
        EXPECT_EQ(Rgb(coloured), c.colour);
        EXPECT_EQ(Alpha(coloured), c.alpha);
        if (c.facesPerSegment == 4) {
            EXPECT_EQ(faces[0].vertices[0].diffuse, 0x64FFFFFFu);
            EXPECT_EQ(faces[0].destBlend, kPrimBlendInvSrcAlpha);
            EXPECT_EQ(faces[2].destBlend, kPrimBlendOne);
        }
        // At the usual rate tick 4 gives 4 % 2 = 0, the first texture. Style 10 changes frames
        // more slowly and is still on the second.
        EXPECT_EQ(faces[0].texture, c.slowFrames ? texture8x8 : texture1x1) << "tick 4";
        EXPECT_FLOAT_EQ(prim->scale, c.presetLeft);
        world.ClearObjects();
    }
}

// The angle gains 3 a tick, so 59 ticks take it from 87 to 264. Alpha reaches 29 * 3 = 87, holds,
// and loses 2 on each of ticks 55 to 59, which leaves 77.
TEST_F(ProfileRingTest, FlameCrownTurnsAndItsInnerCircleWobbles) {
    CEffectPrim* prim = Launch(149);
    prim->lifeTime = 100;
    RingBand& band = Ring(*prim, 0);
    band.alpha = 0;
    band.startAngle = 87;
    Process(*prim, 1);
    EXPECT_EQ(band.startAngle, 90);
    EXPECT_EQ(band.alpha, 3);
    ASSERT_EQ(Draw(*prim), 80);
    // At 90 degrees the inner radius is 10 + sin 90.
    ExpectScreenVertex(QueuedFaces()[0].vertices[0], view, {0.0f, 0.0f, 11.0f}, 0.0f, 1.0f);
    Process(*prim, 28);
    EXPECT_EQ(band.alpha, 87) << "three a tick until tick 30";
    Process(*prim, 30);
    EXPECT_EQ(band.alpha, 87 - 2 * 5) << "two a tick from tick 55";
    EXPECT_EQ(band.startAngle, (87 + 3 * 59) % 360);
}

// An arc of 39 gives 39 segments of four faces, so four bands ask for 624. The draw must stop at
// the limit instead of writing past it.
TEST_F(ProfileRingTest, FourCrownsWithTheSmallestStepStopAtTheFaceLimit) {
    CEffectPrim* prim = Launch(149);
    for (int b = 0; b < 4; ++b) Ring(*prim, b).arc = 39;
    EXPECT_EQ(Draw(*prim), CEffectPrim::kFaceLimit);
}

// ---- A whole frame -------------------------------------------------------------

class ProfileRingGolden : public tal::test::PrimFrameTest {
protected:
    ProfileRingGolden() : PrimFrameTest(tal::test::kTilesFrame) {}

    // Lights two bands, the second 12 units smaller in radius. The heights are not filled in, so
    // the primitive has to be ticked before it is drawn for the length to take effect.
    CEffectPrim* Ring(int kind, const Vector3& at, float radius, float length, int16_t tilt) {
        CEffectPrim* prim = LaunchAt(kind, at);
        prim->lifeTime = 1000;
        prim->scale = 0.0f;
        for (int b = 0; b < 2; ++b) {
            RingBand& band = prim->bands[b];
            band.enabled = 1;
            band.arc = 360;
            band.size = radius - 12.0f * b;
            band.amplitude = length;
            band.tilt = tilt;
            band.alpha = 200;
        }
        return prim;
    }
};

TEST_F(ProfileRingGolden, CrownHaloAndRisingRing) {
    // One pass per band: the white and coloured passes of the other styles
    // lie in one plane, and the renderer's order for such faces is its own.
    CEffectPrim* crown = Ring(149, {-75.0f, 0.0f, 0.0f}, 34.0f, 22.0f, 70);
    crown->bands[0].tag = 10;
    crown->bands[1].tag = 12;
    // The amplitude does two jobs here: it is the mark that lifts this halo by 2 and also the base
    // length of its profile.
    CEffectPrim* halo = Ring(144, {0.0f, 0.0f, 40.0f}, 38.0f, 6.001f, 30);
    halo->scale = 11.0f;
    CEffectPrim* rising = Ring(173, {75.0f, 0.0f, 0.0f}, 30.0f, 18.0f, 60);
    rising->scale = 8.0f;
    // Lets the step build each profile from its amplitude, and moves the rings off the values set
    // above, so the picture covers stepping and drawing together.
    Tick(20);
    ExpectGolden("prim_profilering");
}

}  // namespace
