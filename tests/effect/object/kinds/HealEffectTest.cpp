/*
 * Follows the heal effects through their 100 ticks: what each id builds and sounds, when sparkles
 * spawn, how alpha, picture and wall shape change with age, and how a frame of two of them looks.
 * The first test launches through the effect manager and lets Tick drive; the others make a
 * CHealEffect on the stack, call Process themselves and must hand the particles back with
 * ReleaseParticles, since the pool count is checked. Particles stay in their lists after fading,
 * so an index taken early remains valid for the whole run.
 */
#include "EffectKindFrame.h"
#include "KindLifeStage.h"

#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "effect/object/kinds/HealEffect.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace heal_test {

class HealColumnTest : public tal::test::KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(7);
        view.latitude = -45.0f;
        view.longitude = 100.0f;
        host.view = &view;
    }
    void TearDown() override {
        host.view = nullptr;
        KindLifeStage::TearDown();
    }

    // A particle without a texture gives an empty name, so a missing picture fails a comparison
    // instead of crashing the test.
    static std::string TextureName(const CParticle* p) { return p->texture ? p->texture->name : ""; }

    CView view;
};

TEST_F(HealColumnTest, EachIdBuildsItsColumnsConesSparklesAndSound) {
    const std::string breath = "effect\\\xc8\xed\xb1\xe2.wav";
    struct Case {
        int32_t id;
        size_t columns, cones, sparkles;
        std::string wave;  // empty: silent
        std::string columnTexture;
        int16_t red, green, blue;
    };
    // Sparkles come in fours, so 36 stands for nine spawns, 20 for five and 60 for fifteen. Id 325
    // builds its column and cone twice, which doubles 42 to 84.
    const Case cases[] = {
        {253, 42, 42, 0, breath, "effect\\ring_blue.tga", 100, 100, 255},
        {312, 42, 0, 36, "_heal_effect.wav", "effect\\alpha_down.tga", 140, 210, 140},
        {313, 42, 42, 36, "_heal_effect.wav", "effect\\ring_white.tga", 140, 210, 140},
        {320, 42, 0, 20, "_heal_effect.wav", "effect\\alpha_down.tga", 255, 255, 255},
        {325, 84, 84, 60, "_heal_effect.wav", "effect\\ring_white.tga", 140, 210, 140},
        {1113, 42, 0, 36, "", "effect\\ring_white.tga", 115, 25, 115},
        {1143, 42, 0, 36, "", "effect\\alpha_down.tga", 0, 255, 255},
        {1144, 42, 0, 36, "", "effect\\alpha_down.tga", 255, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        host.played.clear();
        auto* heal = dynamic_cast<CHealEffect*>(Launch(c.id));
        ASSERT_NE(heal, nullptr);
        EXPECT_EQ(ParticlesOut(), 0u);  // nothing before the first tick
        // The last spawn is at tick 48, so after 60 ticks the counts are final.
        for (int t = 0; t < 60; ++t) Tick();
        EXPECT_EQ(heal->columnParticles.size(), c.columns);
        EXPECT_EQ(heal->coneParticles.size(), c.cones);
        EXPECT_EQ(heal->sparkParticles.size(), c.sparkles);
        const CParticle* segment = heal->columnParticles.front();
        EXPECT_EQ(TextureName(segment), c.columnTexture);
        EXPECT_EQ(segment->red, c.red);
        EXPECT_EQ(segment->green, c.green);
        EXPECT_EQ(segment->blue, c.blue);
        if (c.id == 1143 || c.id == 1144) {
            for (const CParticle* spark : heal->sparkParticles) EXPECT_EQ(spark->blue, c.blue);
        }
        if (c.wave.empty()) {
            EXPECT_TRUE(host.played.empty());
        } else {
            ASSERT_EQ(host.played.size(), 1u);
            EXPECT_EQ(host.played[0].name, c.wave);
        }
        // 100 processed ticks, whatever the owner does.
        RemoveOwner();
        for (int t = 60; t < 100; ++t) Tick();
        ASSERT_TRUE(IsLive(heal));
        EXPECT_EQ(heal->frameCount, 100);
        // The effect still exists after tick 100 and is dropped in this one. heal must not be
        // dereferenced from here on; IsLive is just handed the pointer.
        Tick();
        EXPECT_FALSE(IsLive(heal));
        EXPECT_EQ(ParticlesOut(), 0u);
        owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
    }
}

TEST_F(HealColumnTest, SparklesSpawnOnTheirIdsTimetable) {
    std::vector<int> sixes;
    for (int t = 0; t <= 48; t += 6) sixes.push_back(t);
    struct Case {
        int32_t id;
        std::vector<int> spawnTicks;
    };
    // Id 325 adds a second series to the one every six ticks: 2, 11, 20, 29, 38 and 47, nine
    // apart. None of these is a multiple of 6, so t % 6 is enough to tell the two styles apart
    // further down.
    const Case cases[] = {
        {320, {0, 6, 12, 18, 24}},
        {312, sixes},
        {1113, sixes},
        {325, {0, 2, 6, 11, 12, 18, 20, 24, 29, 30, 36, 38, 42, 47, 48}},
        {253, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        CHealEffect heal;
        heal.effectId = c.id;
        heal.Init();
        std::vector<int> spawned;
        for (int t = 0; t < 100; ++t) {
            // Spawns are read off the list's growth; t counts finished calls, so a spawn in the
            // first Process is noted as 0.
            const size_t before = heal.sparkParticles.size();
            heal.Process();
            const size_t added = heal.sparkParticles.size() - before;
            if (added == 0) continue;
            EXPECT_EQ(added, 4u) << "t " << t;
            spawned.push_back(t);
            // Id 325's second style rises slower and may be tiny.
            if (c.id == 325)
                for (size_t n = before; n < heal.sparkParticles.size(); ++n) {
                    const CParticle* p = heal.sparkParticles[n];
                    if (t % 6 == 0)
                        EXPECT_GE(p->fParam0, 0.6f);
                    else
                        EXPECT_LT(p->fParam0, 0.8f);
                    EXPECT_EQ(p->index, static_cast<int32_t>(n - before));
                }
        }
        EXPECT_EQ(spawned, c.spawnTicks);
        EXPECT_EQ(heal.spawnTick, 100);
        heal.ReleaseParticles();
    }
    // Id 325's second column and cone come at the second tick.
    CHealEffect heal;
    heal.effectId = 325;
    heal.Process();
    EXPECT_EQ(heal.columnParticles.size(), 42u);
    heal.Process();
    EXPECT_EQ(heal.columnParticles.size(), 84u);
    EXPECT_EQ(heal.coneParticles.size(), 84u);
    EXPECT_EQ(heal.fadeStartA, 40);
    EXPECT_EQ(heal.fadeStartB, 30);
    heal.ReleaseParticles();
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(HealColumnTest, ASparklesAlphaClimbsThenFadesAndIsHeldAtAHundredOnOneMap) {
    struct Case {
        std::string map;
        int peak;
    };
    for (const Case& c : {Case{"frost_fild01.rsw", 132}, Case{"lum_fild01.rsw", 100}}) {
        SCOPED_TRACE(c.map);
        host.mapName = c.map;
        CHealEffect heal;
        heal.effectId = 313;
        int peak = 0;
        std::vector<int32_t> firstAlpha;
        for (int t = 0; t < 100; ++t) {
            heal.Process();
            // Sparkle 0 spawns in the first Process, so the index into firstAlpha is its age.
            firstAlpha.push_back(heal.sparkParticles[0]->alpha);
            for (const CParticle* p : heal.sparkParticles) peak = std::max(peak, p->alpha);
        }
        EXPECT_EQ(peak, c.peak);
        if (c.peak == 132) {
            // Alpha rises by 12 a tick from 12 to 132 at age 10, then drops by 3: 43 steps later,
            // at age 53, it is 132 - 129 = 3, and from 54 on it stays at 0.
            const struct {
                int age, alpha;
            } ages[] = {{0, 12}, {10, 132}, {11, 129}, {53, 3}, {54, 0}, {99, 0}};
            for (const auto& a : ages) EXPECT_EQ(firstAlpha[static_cast<size_t>(a.age)], a.alpha) << "age " << a.age;
        }
        heal.ReleaseParticles();
    }
}

TEST_F(HealColumnTest, SparklesFlashTheSecondPictureAtTheirOwnAgeExceptForId312) {
    struct Case {
        int32_t id;
        bool flashes;
    };
    for (const Case& c : {Case{313, true}, Case{312, false}}) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        CHealEffect heal;
        heal.effectId = c.id;
        std::vector<std::set<int>> flashAges(4);
        for (int t = 0; t < 60; ++t) {
            heal.Process();
            for (int i = 0; i < 4; ++i) {
                const CParticle* p = heal.sparkParticles[static_cast<size_t>(i)];
                // Process has already moved the age on when the picture is looked at, hence the -
                // 1.
                if (TextureName(p) == "effect\\pok3.tga") flashAges[static_cast<size_t>(i)].insert(p->age - 1);
                else EXPECT_EQ(TextureName(p), "effect\\pok1.tga");
            }
        }
        for (int i = 0; i < 4; ++i) {
            // Sparkle i of the first batch flashes for two ticks, seven earlier than the one
            // before it: sparkle 0 at ages 35 and 36, sparkle 3 at 14 and 15.
            const std::set<int> expected =
                c.flashes ? std::set<int>{35 - 7 * i, 36 - 7 * i} : std::set<int>{};
            EXPECT_EQ(flashAges[static_cast<size_t>(i)], expected) << "sparkle " << i;
        }
        heal.ReleaseParticles();
    }
}

TEST_F(HealColumnTest, ASegmentStartsFlatGrowsFadesAndContinuesItsNeighbour) {
    CHealEffect heal;
    heal.effectId = 313;
    heal.Init();
    heal.Process();
    for (const std::vector<CParticle*>* chains : {&heal.columnParticles, &heal.coneParticles}) {
        for (const CParticle* p : *chains) {
            // No height at age 0: the outer edge lies on the inner one.
            EXPECT_EQ(p->vertices[1].x, p->vertices[3].x);
            EXPECT_EQ(p->vertices[1].y, 0.0f);
            EXPECT_EQ(p->vertices[1].z, p->vertices[3].z);
            EXPECT_NEAR(std::hypot(p->vertices[3].x, p->vertices[3].z), p->size, 1e-4f);
        }
    }
    std::vector<int32_t> alphaAfterStepAt{heal.columnParticles[3]->alpha};
    for (int age = 1; age < 100; ++age) {
        heal.Process();
        alphaAfterStepAt.push_back(heal.columnParticles[3]->alpha);
    }
    // Alpha climbs by 5 from 5 to 80 at age 15, holds to 59, then loses 2 a tick: 39 steps on, at
    // age 98, 80 - 78 leaves 2.
    const struct {
        int age, alpha;
    } ages[] = {{0, 5}, {15, 80}, {59, 80}, {60, 78}, {98, 2}, {99, 0}};
    for (const auto& a : ages) EXPECT_EQ(alphaAfterStepAt[static_cast<size_t>(a.age)], a.alpha) << "age " << a.age;

    // Upright walls rise straight up; the cone leans outward.
    const CParticle* wall = heal.columnParticles[5];
    // Up is negative y. The outer edge keeps the inner edge's radius on a wall and is more than 1
    // unit wider on a cone; the wall has risen at least 30 by the end.
    EXPECT_NEAR(std::hypot(wall->vertices[1].x, wall->vertices[1].z), wall->size, 1e-4f);
    EXPECT_LE(wall->vertices[1].y, -30.0f + 1e-3f);
    const CParticle* cone = heal.coneParticles[5];
    EXPECT_GT(std::hypot(cone->vertices[1].x, cone->vertices[1].z), cone->size + 1.0f);
    for (size_t n = 1; n < heal.columnParticles.size(); ++n) {
        const CParticle* p = heal.columnParticles[n];
        // Index 0 starts a new chain and has no neighbour to continue. Elsewhere vertices 0 and 2
        // must equal the previous segment's 1 and 3 exactly, or a gap would show between the two.
        if (p->index == 0) continue;
        EXPECT_EQ(p->vertices[0].y, heal.columnParticles[n - 1]->vertices[1].y);
        EXPECT_EQ(p->vertices[2].x, heal.columnParticles[n - 1]->vertices[3].x);
    }

    // Segment 0 of each chain is never drawn.
    for (CParticle* p : heal.columnParticles) p->vertices[0].tu = -7.0f;
    // Render writes tu for the segments it draws, so the -7 planted beforehand survives where
    // nothing was drawn. Index 1 starts the picture at 0, index 2 at 1/21.
    heal.Render();
    for (const CParticle* p : heal.columnParticles)
        EXPECT_EQ(p->vertices[0].tu, p->index == 0 ? -7.0f : static_cast<float>(p->index - 1) / 21.0f);
    heal.ReleaseParticles();
    EXPECT_EQ(ParticlesOut(), 0u);
}

// A heal column mid-life, drawn by the real device.
class HealColumnFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(HealColumnFrameTest, ColumnsConesAndRisingSparkles) {
    // Alpha grows with the square of the height in the picture: 0 at v = -1, about 63 at the
    // middle and 255 at v = 1. The shift binds tighter than the |, so the colour fills the lower
    // 24 bits.
    auto band = [](uint32_t rgb) {
        return [rgb](float, float v) {
            const float a = (v + 1.0f) / 2.0f;
            return static_cast<uint32_t>(255.0f * a * a) << 24 | rgb;
        };
    };
    WritePicture("effect/ring_white.tga", 16, band(0xFFFFFF));
    WritePicture("effect/alpha_down.tga", 16, band(0xFFFFFF));
    WritePicture("effect/pok1.tga", 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, true); });
    WritePicture("effect/pok3.tga", 16, [](float u, float v) { return Glow(0xFFFFFF, u * 0.6f, v * 0.6f, true); });

    AimCamera(0.0f, -20.0f, 190.0f, {0.0f, -24.0f, 0.0f});
    CHealEffect healing;
    healing.effectId = 325;
    healing.position[0] = -14.0f;
    CHealEffect blessing;
    blessing.effectId = 1143;
    blessing.position[0] = 14.0f;
    healing.Init();
    blessing.Init();
    // Thirty calls cover t 0 to 29, in which id 325 spawns nine batches, 36 sparkles. Both effects
    // are stepped together and so have the same age in the frame.
    for (int i = 0; i < 30; ++i) {
        healing.Process();
        blessing.Process();
    }
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            healing.Render();
            blessing.Render();
        },
        0xFF101418);
    healing.ReleaseParticles();
    blessing.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_heal_column", 3, 24));
}

}  // namespace heal_test
