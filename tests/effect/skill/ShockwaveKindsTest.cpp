// Shockwaves, sprays and bursts: which frames launch, how many pieces each
// id makes through the dispatcher, and the directions the layers take.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace shockwave_test {

using tal::test::SkillEffectStage;

// Checks which frames the shockwave, spray and burst members launch on, how many primitives they
// make and how the bands of each primitive are placed. Most tests call a member directly with a
// frame counter set by hand, which isolates one frame or a range of them. The count table, the
// freeze test and the golden frame go through Start and Tick, so they also cover the choice of
// member by effect id. A primitive carries four bands, and a full figure is often spread over the
// bands of several primitives.
class ShockwaveKindsTest : public SkillEffectStage {
protected:
    // Runs the member once for each frame from first to last, both included, without ticking the
    // world or stepping the pieces.
    void RunFrames(CTalEffect* e, int first, int last, const std::function<void(CTalEffect&)>& run) {
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            run(*e);
        }
    }
};

struct IdCountCase {
    int id;
    int kind;
    size_t count;
};

// Each count is the total after frames 0 to 14. Id 900 reaches 4 with two rings on each of two
// frames, and id 944 reaches 2 with bursts on frames 0 and 10. For id 908 the dispatcher has to
// repeat the call, since one call adds a single primitive.
TEST_F(ShockwaveKindsTest, ASphereOfFortyThreeShockwavesAndTheOtherCountsThroughTheDispatcher) {
    const IdCountCase cases[] = {
        {882, 159, 40}, {908, 159, 40}, {909, 159, 40}, {910, 159, 40}, {895, 162, 3}, {896, 163, 3},
        {897, 164, 3},  {898, 165, 3},  {900, 166, 4},  {794, 135, 2},  {811, 141, 1}, {861, 132, 2},
        {877, 132, 2},  {857, 157, 2},  {944, 157, 2},
    };
    for (const IdCountCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Start(c.id);
        e->lifeTime = CTalEffect::kEndless;
        Tick(15);
        EXPECT_EQ(Prims(e, c.kind).size(), c.count);
    }
}

TEST_F(ShockwaveKindsTest, SphereLayersSitOnASphereOfSeventyAboveTheLift) {
    CTalEffect* e = Make(908);
    // One call makes one primitive of four points, so 40 calls give the 160 points counted below.
    for (int i = 0; i < 40; ++i) e->ProcessAlphaCenterSphere("effect\\alpha_center.tga", 1);
    const auto spheres = Prims(e, 159);
    ASSERT_EQ(spheres.size(), 40u);
    size_t points = 0;
    for (const CEffectPrim* p : spheres)
        for (const RingBand& band : p->bands) {
            ++points;
            const Vector3& at = band.points[0];
            // The sphere is centred on (0, -5, 0) and not on the owner's position. A point at (0,
            // -75, 0), for example, gives a distance of 70.
            EXPECT_NEAR(std::sqrt(at.x * at.x + (at.y + 5.0f) * (at.y + 5.0f) + at.z * at.z), 70.0f, 0.1f);
            // Start ticks are spread from -100 to 0, so the points do not all begin together.
            EXPECT_LE(band.ticks, 0);
            EXPECT_GE(band.ticks, -100);
            EXPECT_EQ(band.reached[2], 1) << "the style";
        }
    EXPECT_EQ(points, 160u);
    // On any frame but 0 the call must add nothing, which frame 1 stands for here.
    e->frameCounter = 1;
    e->ProcessAlphaCenterSphere("effect\\alpha_center.tga", 1);
    EXPECT_EQ(Prims(e, 159).size(), 40u) << "frame 0 only";
}

// The alpha is what each band starts with; the flat kind is the one that starts at 0.
struct RingCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    int kind;
    int16_t alpha;
};

// Each of the frames 0 to 2 adds one primitive with four rings. The tilts of frame 2 fit 120 *
// frame + 30 * band, so band 3 stands at 240 + 90 = 330. Twelve different tilts in total mean that
// no frame repeats a direction already taken.
TEST_F(ShockwaveKindsTest, ShockwaveRingsStandAllRoundOverThreeFramesAndStop) {
    const RingCase cases[] = {
        {"ring", [](CTalEffect& e) { e.ProcessShockwaveRing("effect\\shockwave_c.bmp"); }, 163, 255},
        {"wide", [](CTalEffect& e) { e.ProcessShockwaveWide("effect\\shockwave_c.bmp"); }, 164, 255},
        {"flat", [](CTalEffect& e) { e.ProcessShockwaveFlat("effect\\shockwave_c.bmp"); }, 165, 0},
        {"alpha centre", [](CTalEffect& e) { e.ProcessAlphaCenterWave("effect\\alpha_center.tga"); }, 162, 255},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(896);
        RunFrames(e, 0, 3, c.run);
        const auto rings = Prims(e, c.kind);
        ASSERT_EQ(rings.size(), 3u) << "frame 3 launches nothing";
        std::vector<int> frameTwo;
        for (const RingBand& band : rings[2]->bands) frameTwo.push_back(band.tilt);
        EXPECT_EQ(frameTwo, (std::vector<int>{240, 270, 300, 330}));
        std::set<int> tilts;
        for (const CEffectPrim* p : rings)
            for (const RingBand& band : p->bands) {
                tilts.insert(band.tilt);
                EXPECT_EQ(band.alpha, c.alpha);
                EXPECT_FLOAT_EQ(band.heights[0], -5.0f);
            }
        EXPECT_EQ(tilts.size(), 12u);
    }
}

// Two primitives per frame on frames 0 and 1 make four, and frame 2 adds none. They come in pairs,
// inner ring first, so rings[2] is the inner ring of the second frame.
TEST_F(ShockwaveKindsTest, DoubleShockwaveLaysAnInnerAndAnOuterRingOnEachOfTwoFrames) {
    CTalEffect* e = Make(900);
    RunFrames(e, 0, 2, [](CTalEffect& x) { x.ProcessShockwaveDouble("effect\\shockwave_c.bmp"); });
    const auto rings = Prims(e, 166);
    ASSERT_EQ(rings.size(), 4u);
    EXPECT_FLOAT_EQ(rings[0]->bands[0].size, 6.0f);
    EXPECT_FLOAT_EQ(rings[1]->bands[0].size, 10.5f);
    EXPECT_EQ(rings[2]->bands[3].tilt, 315);
    EXPECT_NE(rings[0]->textures, rings[1]->textures) << "each keeps its own texture array";
}

TEST_F(ShockwaveKindsTest, StoneBurstsComeEveryTenthFrameBelowAThousand) {
    CTalEffect* e = Make(944);
    // Frame 990 is the last that launches. Frame 1000 is a multiple of ten as well but lies past
    // the limit, so the count stays at 1.
    e->frameCounter = 990;
    e->ProcessStoneBurst("effect\\stone_part.bmp");
    EXPECT_EQ(Prims(e, 157).size(), 1u);
    e->frameCounter = 1000;
    e->ProcessStoneBurst("effect\\stone_part.bmp");
    EXPECT_EQ(Prims(e, 157).size(), 1u);
    // Frames 0 to 980 add 99 bursts to the one already made on frame 990, which gives 100. That
    // early burst holds index 0, so bursts[5] is the one from frame 40.
    RunFrames(e, 0, 989, [](CTalEffect& x) { x.ProcessStoneBurst("effect\\stone_part.bmp"); });
    const auto bursts = Prims(e, 157);
    EXPECT_EQ(bursts.size(), 100u);
    for (const RingBand& band : bursts[5]->bands) {
        EXPECT_GE(band.points[0].y, -80.0f);
        EXPECT_LE(band.points[0].y, -60.0f);
        EXPECT_LE(band.reached[0], 2);
    }
}

// The tilt is the facing less 90 degrees, brought into 0 to 359 and cut to a whole number: 45
// gives -45 and so 315, 90 gives 0, and 200.5 gives 110.5 and so 110.
TEST_F(ShockwaveKindsTest, ElectricRingsTurnAgainstTheOwnersFacing) {
    struct FacingCase {
        float facing;
        int16_t tilt;
    };
    for (const FacingCase& c : {FacingCase{45.0f, 315}, FacingCase{90.0f, 0}, FacingCase{200.5f, 110}}) {
        SCOPED_TRACE(c.facing);
        owner->angle = c.facing;
        CTalEffect* e = Make(794);
        e->ProcessElecRing(0, 1);
        ASSERT_EQ(Prims(e, 135).size(), 1u);
        const CEffectPrim* ring = Prims(e, 135)[0];
        std::vector<int> alphas;
        for (const RingBand& band : ring->bands) {
            EXPECT_EQ(band.tilt, c.tilt);
            EXPECT_EQ(band.tag, 1);
            EXPECT_FLOAT_EQ(band.points[0].y, owner->pos[1] - 10.0f);
            alphas.push_back(band.alpha);
        }
        // The bands share tilt and height and differ in alpha, which falls from the first band to
        // the last.
        EXPECT_EQ(alphas, (std::vector<int>{250, 110, 80, 50}));
    }
}

TEST_F(ShockwaveKindsTest, IceSticksStandTenApartAndStartTenFramesApart) {
    CTalEffect* e = Make(811);
    e->ProcessFreezingStick("effect\\freezing_stick.bmp", 0);
    ASSERT_EQ(Prims(e, 141).size(), 1u);
    const CEffectPrim* sticks = Prims(e, 141)[0];
    // The sticks stand at 30, 20, 10 and 0 less than the owner's y. Their ticks start at 0, -10,
    // -20 and -30, and a negative start holds a stick back by that many frames.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(sticks->bands[i].points[2].y, owner->pos[1] - 30.0f + 10.0f * static_cast<float>(i));
        EXPECT_EQ(sticks->bands[i].ticks, -10 * i);
    }
}

TEST_F(ShockwaveKindsTest, FreezeBurstsOnFramesZeroAndTenOfTicks) {
    CTalEffect* freeze = Start(861);
    freeze->lifeTime = CTalEffect::kEndless;
    // Drawing passes without ticks must not advance the effect, or the number of bursts would
    // depend on the drawing rate.
    for (int i = 0; i < 15; ++i) world.OnProcessWithoutTicks();
    EXPECT_TRUE(Prims(freeze).empty()) << "drawn frames are no ticks";
    // These ticks run frames 0 to 14 and leave the counter at 15, so bursts fall on frames 0 and
    // 10 only.
    Tick(15);
    EXPECT_EQ(freeze->frameCounter, 15);
    const auto bursts = Prims(freeze, 132);
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_FLOAT_EQ(bursts[0]->bands[3].heights[5], 2.0f) << "the style";
}

// ---- Golden frame -------------------------------------------------------------------

class ShockwaveFrameTest : public tal::test::SkillFrameTest {};

// The twelve shockwave rings standing all round the owner.
TEST_F(ShockwaveFrameTest, ShockwaveRingsAllRound) {
    // The picture is a ring and not a disc: d is the distance from a circle of radius 0.6, so it
    // is zero on that circle. At radius 0.85 it is 0.25, and the glow is taken at 0.5.
    WritePicture("effect\\shockwave_c.bmp", 32, [](float u, float v) {
        const float d = std::fabs(std::hypot(u, v) - 0.6f);
        return Glow(0xA0E0FF, d * 2.0f, 0.0f, false);
    });
    AimCamera(20.0f, -25.0f, 260.0f, {0.0f, -10.0f, 0.0f});
    CTalEffect* e = Start(896);
    e->lifeTime = CTalEffect::kEndless;
    // Six ticks go past the three launching frames, so all twelve rings exist when the frame is
    // drawn.
    Tick(6);
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_shockwave", 3, 24));
}

}  // namespace shockwave_test
