// Spark, light and debris showers: the launch windows and frames, the
// per-mode looks, the confetti's long delay, falling items by variant, the
// item rain around the player (and nothing for a variant without a
// picture), light bursts by their launch flag, and one drawn frame.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <string>
#include <vector>

namespace shower_test {

using tal::test::SkillEffectStage;

// Each shower test makes an effect, sets its frame counter by hand and runs it, either through
// OnProcess, so that the dispatcher picks the case for the id, or by calling one Process method
// directly to reach variants and flags of its own choosing. The launched primitives are then
// fetched by kind and their bands compared with the expected look, place and timing. Random values
// are checked as ranges and fixed ones exactly. The golden frame at the end has its own fixture
// and advances by real ticks instead.
class ShowerKindsTest : public SkillEffectStage {
protected:
    // The dispatcher's case for the id on each frame from first to last;
    // answers the frames on which primitives of the kind were launched.
    std::vector<int> RunFrames(CTalEffect* e, int first, int last, int kind) {
        // A frame is listed once however many primitives it launches: id 310 launches 20 on frame
        // 0 and gives just {0}. Tests that care about the number check it separately.
        std::vector<int> launched;
        for (int f = first; f <= last; ++f) {
            const size_t before = Prims(e, kind).size();
            // Written anew before each call, so the case sees exactly f whatever the previous
            // OnProcess left in the counter.
            e->frameCounter = f;
            e->OnProcess();
            if (Prims(e, kind).size() > before) launched.push_back(f);
        }
        return launched;
    }
    size_t DrawnFaces() const {
        // Summed over every render list, so a face counts whichever list it was sorted into.
        size_t n = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list) n += renderer.ListSize(list);
        return n;
    }
};

// Both ends are included: 0 to 80 gives 0, 4, ... 80, which is 21 frames, and 40 to 120 gives 21
// as well.
std::vector<int> Every4th(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; f += 4) frames.push_back(f);
    return frames;
}

TEST_F(ShowerKindsTest, PokSparksRiseEveryFourthFrameOfTheirWindow) {
    struct Case {
        int id, first;
        uint8_t look;
    };
    for (const Case c : {Case{543, 0, 1}, Case{546, 40, 1}, Case{572, 0, 13}}) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // The run goes on to frame 130, past the latest expected launch (40 + 80 = 120), so a
        // window that stays open too long fails the comparison.
        const std::vector<int> frames = RunFrames(e, 0, 130, 59);
        EXPECT_EQ(frames, Every4th(c.first, c.first + 80)) << "21 launches";
        for (const CEffectPrim* p : Prims(e, 59)) {
            EXPECT_EQ(p->textureCount, 2);
            for (const RingBand& band : p->bands) {
                EXPECT_EQ(band.enabled, 1);
                EXPECT_EQ(band.reached[2], c.look);
                EXPECT_EQ(band.reached[1], 1);
                EXPECT_FLOAT_EQ(band.points[0].y, owner->pos[1] - 6.0f);
                // The x and z offsets are bounded separately, so the sparks may fill a square of
                // 10 by 10 units around the owner, not just a circle.
                EXPECT_LE(std::abs(band.points[0].x - owner->pos[0]), 5.0f);
                EXPECT_LE(std::abs(band.points[0].z - owner->pos[2]), 5.0f);
            }
        }
    }
}

TEST_F(ShowerKindsTest, TheSpareSparkStreamNeverStopsAndItsWideVariantSpendsTwoSparks) {
    struct Case {
        int variant, sparks;
        uint8_t look;
        float spread;
    };
    for (const Case c : {Case{2, 2, 11, 9.0f}, Case{3, 4, 18, 3.0f}, Case{5, 4, 1, 3.0f}}) {
        SCOPED_TRACE(c.variant);
        CTalEffect* e = Make(543);
        // Of these six frames 0, 4, 400 and 4000 divide by four and must launch; 3 and 4001 must
        // not.
        for (const int f : {0, 3, 4, 400, 4000, 4001}) {
            e->frameCounter = f;
            // Called directly, because through the dispatcher id 543 stops launching after frame
            // 80.
            e->ProcessPokSparkStream("effect\\white02.bmp", c.variant);
        }
        const auto prims = Prims(e, 59);
        ASSERT_EQ(prims.size(), 4u) << "every fourth frame, however late";
        for (const CEffectPrim* p : prims) {
            int on = 0;
            for (const RingBand& band : p->bands) {
                // Unused bands are switched off rather than left out, so the sparks have to be
                // counted by their enabled flag: two for variant 2, four for the others.
                if (!band.enabled) continue;
                ++on;
                EXPECT_EQ(band.reached[2], c.look);
                EXPECT_LE(std::abs(band.points[0].x - owner->pos[0]), c.spread);
            }
            EXPECT_EQ(on, c.sparks);
        }
    }
}

TEST_F(ShowerKindsTest, LightBurstsLaunchOnFrame35ForFlagZeroOnFrameZeroForFlagOne) {
    struct Case {
        int id, frame;
        int lightLayers;
    };
    for (const Case c : {Case{411, 35, 1}, Case{1150, 0, 4}}) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // The braces make a list holding the one frame, not a list of that length. All 30 lights
        // must therefore come on a single frame out of 0 to 60.
        EXPECT_EQ(RunFrames(e, 0, 60, 96), std::vector<int>{c.frame});
        const auto lights = Prims(e, 96);
        EXPECT_EQ(lights.size(), 30u);
        for (const CEffectPrim* p : lights) {
            int on = 0;
            for (const RingBand& band : p->bands) on += band.enabled;
            EXPECT_EQ(on, c.lightLayers);
            // Ticks at or below zero are a wait before the light starts, spreading the 30 lights
            // over up to 25 frames.
            EXPECT_LE(p->bands[0].ticks, 0);
            EXPECT_GE(p->bands[0].ticks, -25);
        }
        // Four quarters of four peong pictures, each quarter within its 90 degrees.
        const auto peongs = Prims(e, 94);
        ASSERT_EQ(peongs.size(), 16u);
        for (size_t i = 0; i < peongs.size(); ++i)
            for (const RingBand& band : peongs[i]->bands) {
                // Relies on Prims keeping launch order: pictures 0 to 3 are quarter 0 with tilts 0
                // to 89, and picture 13 is quarter 3 with tilts 270 to 359.
                const int quarter = static_cast<int>(i / 4);
                EXPECT_GE(band.tilt, 90 * quarter);
                EXPECT_LE(band.tilt, 90 * quarter + 89);
                // The distance is measured from zero, not from the owner, so this point is an
                // offset of 4 units in the ground plane.
                EXPECT_NEAR(std::hypot(band.points[2].x, band.points[2].z), 4.0f, 1e-4f);
            }
    }
    // Another flag is its own launch frame and lights nothing.
    CTalEffect* odd = Make(411);
    // Flag 7 means launch frame 7, so the loop has to run past it; the single primitive found
    // afterwards shows that the other frames add none.
    for (int f = 0; f <= 8; ++f) {
        odd->frameCounter = f;
        odd->ProcessWhitelightSparks("effect\\whitelight.tga", 7);
    }
    const auto lights = Prims(odd, 96);
    ASSERT_EQ(lights.size(), 1u);
    for (const RingBand& band : lights[0]->bands) EXPECT_EQ(band.enabled, 0);
}

TEST_F(ShowerKindsTest, ConfettiWaitsThreeHundredFramesAtThePlayer) {
    MovePlayer(-30.0f, -2.0f, 45.0f);
    CTalEffect* e = Make(297);
    RunFrames(e, 0, 5, 52);
    const auto prims = Prims(e, 52);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0]->textureCount, 3);
    // Anchored to the player, not the owner: 15 units less in x (-30 - 15 = -45), with y and z
    // unchanged.
    const Vector3 at{-45.0f, -2.0f, 45.0f};
    for (const RingBand& band : prims[0]->bands) {
        // The wait is 300 frames plus a spread of up to 49, so the pieces do not all start
        // together.
        EXPECT_GE(band.ticks, -349);
        EXPECT_LE(band.ticks, -300);
        for (const Vector3& point : band.points) EXPECT_EQ(point, at);
        EXPECT_EQ(band.reached[2] % 20, 0);
        EXPECT_LE(band.reached[0], 4);
    }
}

TEST_F(ShowerKindsTest, FallingItemsTakeSizeHeightAndLookFromTheVariant) {
    struct Case {
        int id;
        size_t items;
        float size, lowest, highest;
        uint8_t look, colour;
    };
    // Where lowest and highest are equal, the two bounds pin the height exactly; only 930, with
    // its three items, leaves a range. Ids 497 to 499 differ in colour alone.
    const Case cases[] = {
        {365, 1, 12.0f, -115.0f, -115.0f, 7, 0}, {497, 1, 8.0f, -80.0f, -80.0f, 9, 1},
        {498, 1, 8.0f, -80.0f, -80.0f, 9, 3},    {499, 1, 8.0f, -80.0f, -80.0f, 9, 4},
        {930, 3, 14.0f, -170.0f, -115.0f, 7, 0}, {906, 1, 12.0f, -115.0f, -115.0f, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        RunFrames(e, 0, 3, 87);
        const auto items = Prims(e, 87);
        ASSERT_EQ(items.size(), c.items);
        for (const CEffectPrim* p : items) {
            const RingBand& item = p->bands[0];
            EXPECT_EQ(item.enabled, 1);
            EXPECT_FLOAT_EQ(item.size, c.size);
            EXPECT_GE(item.points[2].y, c.lowest);
            EXPECT_LE(item.points[2].y, c.highest);
            EXPECT_EQ(item.reached[2], c.look);
            EXPECT_EQ(item.reached[3], c.colour);
            EXPECT_EQ(p->bands[3].enabled, 1);
            EXPECT_EQ(p->bands[3].alpha, 0);
        }
    }
}

TEST_F(ShowerKindsTest, ItemRainFallsWithinEightyUnitsOfThePlayerBelowTheGround) {
    MovePlayer(100.0f, 0.0f, -60.0f);
    for (const int id : {573, 574, 575}) {
        SCOPED_TRACE(id);
        CTalEffect* e = Make(id);
        // Set before the first frame runs, because the launched drops take their fade start from
        // it: 300 - 50 = 250, held in startAngle.
        e->lifeTime = 300;
        RunFrames(e, 0, 2, 123);
        const auto drops = Prims(e, 123);
        ASSERT_EQ(drops.size(), 80u);
        for (const CEffectPrim* p : drops) {
            ASSERT_EQ(p->textureCount, 1);
            for (const RingBand& band : p->bands) {
                // Offsets run from -80 to 79 around the player: x from 100 - 80 = 20 to 100 + 79 =
                // 179, and z from -60 - 80 = -140 to -60 + 79 = 19.
                EXPECT_GE(band.points[0].x, 20.0f);
                EXPECT_LE(band.points[0].x, 179.0f);
                EXPECT_GE(band.points[0].z, -140.0f);
                EXPECT_LE(band.points[0].z, 19.0f);
                EXPECT_GE(band.points[0].y, -70.0f);
                EXPECT_LE(band.points[0].y, -5.0f);
                EXPECT_EQ(band.startAngle, 250) << "fades from 50 frames before the end";
            }
        }
    }
}

TEST_F(ShowerKindsTest, AnEmptyPictureIsNeverDrawn) {
    // A variant without a picture rains nothing at all.
    for (const int variant : {3, -1}) {
        CTalEffect* e = Make(573);
        e->ProcessItemRain(variant);
        EXPECT_TRUE(Prims(e).empty()) << variant;
    }
    // And a drop whose texture entry is empty draws no face.
    CTalEffect* e = Make(573);
    e->ProcessItemRain(0);
    ASSERT_EQ(Prims(e, 123).size(), 1u);
    CEffectPrim* drop = Prims(e, 123)[0];
    // Made clearly visible, so that a count of zero faces comes from the empty texture entry and
    // not from transparent bands.
    for (RingBand& band : drop->bands) band.alpha = 200;
    ASSERT_EQ(drop->textureCount, 1);
    CTexture* kept = drop->textures[0];
    drop->textures[0] = nullptr;
    // DrawnFaces counts whatever the lists hold, so they must be empty before this one drop is
    // rendered.
    renderer.ClearRenderLists();
    drop->Render(camera.viewMatrix);
    EXPECT_EQ(DrawnFaces(), 0u);
    // Put back so that the drop leaves the test with the texture it was given.
    drop->textures[0] = kept;
}

TEST_F(ShowerKindsTest, LightsGatherOnTheirFrames) {
    struct Case {
        int id, kind;
        std::vector<int> frames;
        size_t count;
        float orbitRate;  // pointHeight[15] (-1: random 1 to 3)
    };
    const Case cases[] = {
        {518, 115, {30}, 4, -1.0f}, {506, 111, {0}, 1, 0.0f}, {850, 111, {0}, 1, 4.0f},
        {932, 111, {0}, 1, -1.0f},  {503, 109, {0}, 1, 0.0f}, {310, 59, {0}, 20, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // Must be set before the frames run: kind 111 takes the whole point as its centre, and
        // kind 109 takes its y as a height.
        e->targetPoint = {3.0f, -17.0f, 4.0f};
        EXPECT_EQ(RunFrames(e, 0, 40, c.kind), c.frames);
        const auto prims = Prims(e, c.kind);
        ASSERT_EQ(prims.size(), c.count);
        const RingBand& first = prims[0]->bands[0];
        EXPECT_EQ(first.enabled, 1);
        // Only these two kinds are checked for an orbit rate; the 0 in the rows of kinds 109 and
        // 59 is a filler. For id 506 the 0 is a real expected rate, which is why -1 marks the
        // random ones.
        if (c.kind == 111 || c.kind == 115) {
            if (c.orbitRate >= 0.0f) EXPECT_FLOAT_EQ(first.heights[15], c.orbitRate);
            else EXPECT_TRUE(first.heights[15] >= 1.0f && first.heights[15] <= 3.0f);
        }
        if (c.kind == 111) {
            EXPECT_EQ(first.points[0], e->targetPoint);
        }
        if (c.kind == 109) {
            EXPECT_FLOAT_EQ(first.heights[10], -17.0f);
        }
    }
}

// ---- Golden frame -------------------------------------------------------------------

class ShowerFrameTest : public tal::test::SkillFrameTest {};

TEST_F(ShowerFrameTest, PokSparksRiseAroundTheOwner) {
    // The pictures are written before the effect is made, so they are there when it asks for its
    // textures.
    WritePicture("effect\\pok1.tga", 16, [](float u, float v) { return Glow(0xFFC040, u, v, true); });
    WritePicture("effect\\pok3.tga", 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, true); });
    AimCamera(0.0f, -20.0f, 90.0f, {0.0f, -14.0f, 0.0f});
    Make(572);
    // Well inside the launch window of 572 (frames 0 to 80), so sparks of several launches are in
    // the picture at different ages.
    Tick(34);
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_shower", 3, 24));
}

}  // namespace shower_test
