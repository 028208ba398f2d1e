// Wind and wave sweeps: the blades' aim at the target point, the launches of
// the composite ids, the textures of each member, and one frame drawn.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <string>
#include <vector>

namespace sweep_test {

using tal::test::SkillEffectStage;

// effect\270바람.tga and effect\풍인.wav in the game's code page.
constexpr const char* kWindTexture = "effect\\270\xb9\xd9\xb6\xf7.tga";
// A hex escape takes in every hex digit that follows it. These names hold because each escape ends
// at a backslash, a dot or the closing of the name; a letter from a to f right after one would
// join it.
constexpr const char* kWindSealWave = "effect\\\xc7\xb3\xc0\xce.wav";

// Gives an empty string when there is no texture array, when the index is past the end or when the
// entry is null, so a missing texture shows up as a failed comparison and not a crash. The
// primitive must exist and the index must not be negative.
std::string SweepTextureName(const CEffectPrim* prim, int index = 0) {
    return prim->textures && index < prim->textureCount && prim->textures[index] ? prim->textures[index]->name : "";
}

class SweepKindsTest : public SkillEffectStage {
protected:
    // Sets the frame counter by hand before each call, so the launches tied to a frame happen
    // without waiting for the world. Both ends are included: 0 to 5 makes six calls. Only the
    // effect's handler is called here; the pieces are not stepped, so they can be checked as
    // launched.
    void RunExtended(CTalEffect* e, int first, int last) {
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            e->ProcessExtended();
        }
    }
};

TEST_F(SweepKindsTest, BladesFlyTowardTheTargetPointInEveryQuadrant) {
    const Vector3 targets[] = {{60.0f, 0.0f, 70.0f}, {-40.0f, 0.0f, 45.0f}, {-30.0f, 0.0f, -10.0f}, {35.0f, 0.0f, -60.0f}};
    for (const Vector3& target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << "," << target.z);
        CTalEffect* e = Make(547);
        e->targetPoint = target;
        e->ProcessWindMagic(kWindTexture);
        const auto blades = Prims(e, 119);
        ASSERT_EQ(blades.size(), 1u);
        CEffectPrim* p = blades[0];
        EXPECT_FLOAT_EQ(p->offset.x, target.x);
        EXPECT_FLOAT_EQ(p->offset.z, target.z);
        EXPECT_FLOAT_EQ(p->pos[0], owner->pos[0]);
        EXPECT_FLOAT_EQ(p->bands[0].points[0].x, owner->pos[0]);
        // The first blade waits three ticks, then turns toward the target.
        while (p->bands[0].ticks < 1) ASSERT_TRUE(p->OnProcess());
        // The expected angle comes from the shared angle helper, fed with target minus owner. This
        // pins the direction of the subtraction, while the movement check below does not depend on
        // the helper.
        uint16_t want = 0;
        FloatVectorAngle(target.x - owner->pos[0], target.z - owner->pos[2], want);
        EXPECT_EQ(p->bands[0].startAngle, want);
        // The position is taken after the turn and before one more step, so dx and dz measure that
        // single step alone.
        const float x0 = p->bands[0].points[0].x, z0 = p->bands[0].points[0].z;
        ASSERT_TRUE(p->OnProcess());
        const float dx = p->bands[0].points[0].x - x0, dz = p->bands[0].points[0].z - z0;
        // The dot product is positive when the step lies within 90 degrees of the line to the
        // target, so the rounding of the angle cannot fail it but a mirrored axis can.
        EXPECT_GT(dx * (target.x - owner->pos[0]) + dz * (target.z - owner->pos[2]), 0.0f) << "it moves toward it";
    }
}

TEST_F(SweepKindsTest, WindSealLaunchesOneGustPerLevelWithAlternatingVariants) {
    struct Case {
        int level;
        std::vector<int> variants;
    };
    // Level 0 launches no gust yet must still play the sound, which is why the wave check below
    // sits outside the gust loop. Level 3 gives variants 0, 1, 0, the parity of the gust's index.
    for (const Case& c : {Case{0, {}}, Case{3, {0, 1, 0}}}) {
        SCOPED_TRACE(c.level);
        // The list of played sounds lasts across the cases; left uncleared, the second case would
        // find two waves.
        host.played.clear();
        CTalEffect* e = Make(621);
        e->level = c.level;
        RunExtended(e, 0, 5);
        EXPECT_EQ(Waves(), std::vector<std::string>{kWindSealWave});
        const auto gusts = Prims(e, 125);
        ASSERT_EQ(gusts.size(), c.variants.size());
        for (size_t k = 0; k < gusts.size(); ++k) {
            // The variant is kept in the third reached byte of the first band.
            EXPECT_EQ(gusts[k]->bands[0].reached[2], c.variants[k]);
            EXPECT_EQ(SweepTextureName(gusts[k]), kWindTexture);
            EXPECT_GE(gusts[k]->bands[0].size, 10.0f);
            EXPECT_LE(gusts[k]->bands[0].size, 15.0f);
        }
    }
}

TEST_F(SweepKindsTest, WindBurstCrossLaunchesFiveShiftedBladesOnFrames0To4) {
    CTalEffect* e = Make(624);
    // The run goes four frames past frame 4, so a sixth blade launched late would break the count
    // below.
    RunExtended(e, 0, 8);
    const auto blades = Prims(e, 126);
    ASSERT_EQ(blades.size(), 5u);
    // Shifts in x and z by launch order: the first blade stands on the owner, the others 5 units
    // to either side along x, then along z.
    const float shifts[5][2] = {{0, 0}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}};
    for (size_t f = 0; f < blades.size(); ++f) {
        SCOPED_TRACE(f);
        for (int i = 0; i < 4; ++i) {
            const RingBand& band = blades[f]->bands[i];
            EXPECT_FLOAT_EQ(band.points[0].x, owner->pos[0] + shifts[f][0]);
            EXPECT_FLOAT_EQ(band.points[0].z, owner->pos[2] + shifts[f][1]);
            EXPECT_GE(band.points[0].y, owner->pos[1] - 10.0f);
            EXPECT_LE(band.points[0].y, owner->pos[1] - 6.0f);
            // The bands start at -3, -2, -1 and 0, so the last band is the first to be due and the
            // blade opens one band per tick.
            EXPECT_EQ(band.ticks, i - 3);
        }
    }
}

TEST_F(SweepKindsTest, SonicWaveTexturesByVariant) {
    struct Case {
        int variant;
        std::vector<std::string> textures;
    };
    const Case cases[] = {
        {0, {"effect\\purpleslash.tga"}},
        {1, {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga", "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga"}},
        {2, {"effect\\purpleslash.tga"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CTalEffect* e = Make(720);
        e->ProcessSonicWave(c.variant);
        const auto waves = Prims(e, 86);
        ASSERT_EQ(waves.size(), 1u);
        std::vector<std::string> names;
        // Collecting by textureCount lets one comparison check number, order and names together; a
        // null entry would appear as an empty name.
        for (int i = 0; i < waves[0]->textureCount; ++i) names.push_back(SweepTextureName(waves[0], i));
        EXPECT_EQ(names, c.textures);
        // A band's starting tick is its index less a shared wait of 28, so the fourth band starts
        // at -25.
        EXPECT_EQ(waves[0]->bands[3].ticks, 3 - 28);
        // Variants 0 and 2 use the same picture, so this stored byte is what tells them apart.
        EXPECT_EQ(waves[0]->bands[0].reached[1], c.variant);
    }
}

// The energy point draws nothing itself: it carries no texture array at all,
// and drawing it never reaches for an entry.
TEST_F(SweepKindsTest, EnergyReleaseCarriesNoTexturesAndDrawsSafely) {
    for (int id : {551, 555, 1204}) {
        SCOPED_TRACE(id);
        CTalEffect* e = Make(id);
        e->targetPoint = {80.0f, 0.0f, 20.0f};
        e->ProcessExtended();
        const auto points = Prims(e, 120);
        ASSERT_EQ(points.size(), 1u);
        CEffectPrim* p = points[0];
        EXPECT_EQ(p->textureCount, 0);
        EXPECT_EQ(p->textures, nullptr);
        // With no array, the accessor has to answer null for index 0 as well.
        EXPECT_EQ(p->TextureAt(0), nullptr);
        EXPECT_EQ(p->renderFlags, 1) << "the primitive's own flags";
        // Steps and draws in turn, so the drawing also runs on states reached after the launch,
        // with the point still alive each time.
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(p->OnProcess());
            p->Render(camera.viewMatrix);
        }
    }
}

TEST_F(SweepKindsTest, PurpleSlash409SpreadsEightUnaimedSlashesAroundTheCircle) {
    CTalEffect* e = Make(409);
    // A target away from zero is needed here: it makes the zero offset below show that the slashes
    // ignore it.
    e->targetPoint = {100.0f, 0.0f, 100.0f};
    e->OnProcess();
    const auto slashes = Prims(e, 92);
    ASSERT_EQ(slashes.size(), 8u);
    for (size_t k = 0; k < slashes.size(); ++k) {
        const CEffectPrim* p = slashes[k];
        EXPECT_EQ(p->bands[0].startAngle, static_cast<int16_t>(45 * k));
        EXPECT_FLOAT_EQ(p->offset.x, 0.0f) << "not aimed";
        // Solves the first band's starting tick for the random delay. A tick of -31 gives a delay
        // of 3, and the other bands must then start at -30, -29 and -28.
        const int delay = -p->bands[0].ticks - 28;
        EXPECT_GE(delay, 0);
        EXPECT_LE(delay, 5);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(p->bands[i].ticks, i - delay - 28) << "one delay for the whole slash";
    }
}

TEST_F(SweepKindsTest, FlyingKickWindVariantsSetRadiusAndStyleBytes) {
    struct Case {
        int variant;
        float radius;
        uint8_t style3, side, mark4;
    };
    // Odd variants set the side byte and differ from the even one before them in nothing else.
    // Variants 2 and 3 are the narrow pair, with radius 6 and the mark set.
    const Case cases[] = {{0, 25.0f, 0, 0, 0}, {1, 25.0f, 0, 1, 0}, {4, 25.0f, 3, 0, 0},
                          {5, 25.0f, 3, 1, 0}, {2, 6.0f, 2, 0, 1}, {3, 6.0f, 2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CTalEffect* e = Make(553);
        e->ProcessFlyingKickWind(kWindTexture, c.variant);
        const auto prims = Prims(e, 122);
        ASSERT_EQ(prims.size(), 1u);
        // The values are read from the third band, not the first as in the other tests here.
        const RingBand& band = prims[0]->bands[2];
        EXPECT_FLOAT_EQ(band.size, c.radius);
        EXPECT_EQ(band.reached[3], c.style3);
        EXPECT_EQ(band.reached[2], c.side);
        EXPECT_EQ(band.reached[4], c.mark4);
        EXPECT_EQ(band.tilt, 2);
    }
}

// ---- Golden frame -------------------------------------------------------------------

class SweepFrameTest : public tal::test::SkillFrameTest {};

TEST_F(SweepFrameTest, WindBladesSweepTowardTheTarget) {
    // The blade picture under a plain name: the handler loads what it is given.
    constexpr const char* kBlade = "effect\\sweep_blade.tga";
    WritePicture(kBlade, 32, [](float u, float v) { return Glow(0x90FFC0, u, v, true); });
    AimCamera(0.0f, -50.0f, 110.0f, {10.0f, -10.0f, 10.0f});
    CTalEffect* e = Make(547);
    e->targetPoint = {60.0f, 0.0f, 60.0f};
    e->ProcessWindMagic(kBlade);
    // Twelve steps go well beyond the three ticks the first blade waits before it turns, so the
    // frame shows blades under way.
    for (int i = 0; i < 12; ++i) StepPieces(e);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_sweep", 3, 24));
}

}  // namespace sweep_test
