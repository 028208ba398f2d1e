// The ring wall, the towers and the bending lines: how their quads join, how
// their heights run, their sounds, their ends, and one frame of the walls.
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/object/CAllocator.h"
#include "effect/object/kinds/WallEffects.h"
#include "effect/prim/PrimRandom.h"

#include <cmath>
#include <set>

namespace wall_test {

using tal::test::KindLifeStage;

class WallKinds : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(7);
    }
    // The registry holds pointers to allocators that are members of this fixture. Their entries
    // are erased, not deleted, and this happens before the base class tears down and before the
    // members are destroyed.
    void TearDown() override {
        for (int32_t id : registered) Effects().registry.erase(id);
        KindLifeStage::TearDown();
    }
    // ASSERT_TRUE leaves this function when the id is refused, so an id is noted only after it was
    // accepted, and TearDown erases just those. It does not end the calling test.
    void Register(int32_t id, CAllocator* allocator) {
        ASSERT_TRUE(Effects().RegisterAllocator(id, allocator));
        registered.push_back(id);
    }
    // Neighbouring quads have to share an edge without a gap, so the corners are compared to
    // within a few units in the last place instead of a chosen tolerance.
    static void ExpectSamePoint(const TLVertex& a, const TLVertex& b) {
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        EXPECT_FLOAT_EQ(a.z, b.z);
    }

    std::vector<int32_t> registered;
    // Members rather than heap objects: one allocator can serve several ids, and it lives until
    // the test's effects are gone.
    CEffectAllocator<CRectUpEffect> rectAllocator;
    CEffectAllocator<CBendingLineEffect> lineAllocator;
};

TEST_F(WallKinds, TheRingsSegmentsMeetAndTheRingCloses) {
    auto* ring = dynamic_cast<CRingWallEffect*>(Launch(1059));
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->particles.size(), 22u);
    // Entries 0 and 21 are not part of the wall, so the loop covers the 20 segments between them.
    // In each quad corners 0 and 2 are the top and bottom of the starting edge, 1 and 3 those of
    // the ending edge.
    for (int i = 1; i <= 20; ++i) {
        const TLVertex* v = ring->particles[static_cast<size_t>(i)]->vertices;
        SCOPED_TRACE(i);
        // Upright, 120 tall, on a circle of radius 2.5 at 18 degrees a segment.
        EXPECT_FLOAT_EQ(v[3].x, 2.5f * GetCos(18 * i % 360));
        // The remainder keeps the angle below a full turn: segment 20 comes to 360 and is looked
        // up as 0. Segment 5 stands at 90 degrees, with x = 0 and z = 2.5.
        EXPECT_FLOAT_EQ(v[3].z, 2.5f * GetSin(18 * i % 360));
        EXPECT_EQ(v[3].y, 0.0f);
        EXPECT_NEAR(v[1].y, -120.0f, 1e-4f);
        EXPECT_NEAR(v[1].x, v[3].x, 1e-4f);
        // Segment 1 has no wall before it; its starting edge is compared with segment 20 after the
        // loop.
        if (i >= 2) {
            const TLVertex* before = ring->particles[static_cast<size_t>(i - 1)]->vertices;
            ExpectSamePoint(v[0], before[1]);
            ExpectSamePoint(v[2], before[3]);
        }
    }
    // Segment 20 ends on segment 0's edge, where segment 1 starts.
    const TLVertex* last = ring->particles[20]->vertices;
    const TLVertex* first = ring->particles[1]->vertices;
    ExpectSamePoint(last[1], first[0]);
    ExpectSamePoint(last[3], first[2]);
    // The ends keep the unit quad.
    EXPECT_EQ(ring->particles[0]->vertices[0].x, -1.0f);
    EXPECT_EQ(ring->particles[21]->vertices[3].y, -1.0f);
    for (const CParticle* p : ring->particles) {
        EXPECT_EQ(p->alpha, 50);
        EXPECT_EQ(p->green, 200);
    }
}

TEST_F(WallKinds, TheRingsHeightFactorRisesSwaysAndDecays) {
    auto* ring = dynamic_cast<CRingWallEffect*>(Launch(1059));
    ASSERT_NE(ring, nullptr);
    CParticle* p = ring->particles[4];
    std::vector<float> heightAt, speedAt;
    // Process is called directly, so the manager does not end the ring at its lifetime of 350 and
    // the decay can be followed to the end. One entry is stored per call, which makes the index
    // equal to the age.
    for (int age = 0; age < 400; ++age) {
        ring->Process();
        heightAt.push_back(p->fParam0);
        speedAt.push_back(p->speed);
    }
    // From age 20 to 140 the factor is 120 x sin(age - 20): 0 at 20, 120 at 110 and about 103.9 at
    // 140. After that it takes the value of speed, which loses 1.7 a tick, so age 141 gives 118.3.
    const struct {
        int age;
        float height;
    } cases[] = {{0, 1.0f}, {19, 1.0f}, {20, 0.0f}, {110, 120.0f}, {140, 120.0f * GetSin(120)}, {141, 118.3f}};
    for (const auto& c : cases) EXPECT_NEAR(heightAt[static_cast<size_t>(c.age)], c.height, 1e-3f) << c.age;
    EXPECT_FLOAT_EQ(speedAt[140], 120.0f);
    // At 1.7 a tick the 120 is used up in about 71 ticks; both values then stay at 0 and don't go
    // below it.
    EXPECT_EQ(heightAt.back(), 0.0f);
    EXPECT_EQ(speedAt.back(), 0.0f);
    // The turn of one degree a tick goes into the matrix with the height.
    EXPECT_FLOAT_EQ(p->localMatrix.m[1][1], 0.0f);
}

TEST_F(WallKinds, TheRingEndsAfterItsLifetimeOwnerOrNotAndPlaysNoSound) {
    auto* ring = dynamic_cast<CRingWallEffect*>(Launch(1059));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->soundCues.empty());
    EXPECT_EQ(ring->lifeTime, 350);
    const int ticks = RunToEnd(ring, 1000);
    // A small range is accepted instead of an exact tick, but the ring must not end before its 350
    // ticks.
    EXPECT_GE(ticks, 350);
    EXPECT_LE(ticks, 352);
    EXPECT_EQ(ParticlesOut(), 0u);
    // Launched without owner, as the skill's nine copies are.
    CEffect* free = Launch(1059, 0);
    ASSERT_NE(free, nullptr);
    EXPECT_GE(RunToEnd(free, 1000), 350);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(WallKinds, TheTowersAreMadeOnlyForTheirIdAndSoundOnlyThen) {
    Register(5201, &rectAllocator);
    // Both rows run the same class. Under 5201 it makes neither particles nor a sound cue, so the
    // choice is made by the effect's id and not by its type.
    const struct {
        int32_t id;
        size_t particles;
        size_t cues;
    } cases[] = {{1088, 45, 1}, {5201, 0, 0}};
    for (const auto& c : cases) {
        auto* towers = dynamic_cast<CRectUpEffect*>(Launch(c.id));
        ASSERT_NE(towers, nullptr);
        EXPECT_EQ(towers->particles.size(), c.particles) << c.id;
        EXPECT_EQ(towers->soundCues.size(), c.cues) << c.id;
        if (c.cues) {
            EXPECT_EQ(towers->soundCues[0].name, "effect\\EF_FireWall.wav");
            EXPECT_EQ(towers->soundCues[0].frame, 0);
            // The age beyond which the walls lose alpha; the fade test starts from 1881 for this
            // reason.
            EXPECT_EQ(towers->fadeStartFrame, 1880);
        }
        Effects().ClearAll();
    }
}

TEST_F(WallKinds, TowersStandInAThreeByThreeBlockOfFiveWalls) {
    auto* towers = dynamic_cast<CRectUpEffect*>(Launch(1088));
    ASSERT_NE(towers, nullptr);
    ASSERT_EQ(towers->particles.size(), 45u);
    std::set<std::pair<float, float>> places;
    for (size_t n = 0; n < 45; ++n) {
        const CParticle* p = towers->particles[n];
        // Five entries in a row belong to one tower: n % 5 is the wall and n / 5 the tower. Wall 4
        // stands at 45 + 360 = 405 degrees, the same direction as wall 0.
        EXPECT_EQ(p->index, static_cast<int>(n % 5));
        EXPECT_EQ(p->angle, static_cast<float>(45 + 90 * (n % 5)));
        EXPECT_GE(p->iParam0, 100);
        EXPECT_LT(p->iParam0, 150);
        EXPECT_EQ(p->alpha, 120);
        // A set keeps equal places once, so 45 walls leave nine entries. It is sorted by x and
        // then z, which makes its first entry the corner at -5, -5.
        places.insert({p->offset[0], p->offset[2]});
    }
    EXPECT_EQ(places.size(), 9u);
    EXPECT_EQ(*places.begin(), std::make_pair(-5.0f, -5.0f));
    Tick();
    // Offsets are relative to the owner: after a tick the first tower stands 5 below its x and the
    // last 5 above its z.
    EXPECT_FLOAT_EQ(towers->particles[0]->position[0], owner->pos[0] - 5.0f);
    EXPECT_FLOAT_EQ(towers->particles[44]->position[2], owner->pos[2] + 5.0f);
}

TEST_F(WallKinds, EveryTowerClosesFourWallsFromItsFirstEdge) {
    auto* towers = dynamic_cast<CRectUpEffect*>(Launch(1088));
    ASSERT_NE(towers, nullptr);
    // The walls grow during their first 90 ticks, so 100 ticks bring them past that stage.
    for (int t = 0; t < 100; ++t) Tick();
    towers->Render();
    for (size_t tower = 0; tower < 9; ++tower) {
        SCOPED_TRACE(tower);
        const CParticle* const* walls = &towers->particles[tower * 5];
        // Starts at 1 because wall 0 just supplies the first edge. Each wall starts at the end of
        // the one before, top included, so its upper edge may slope from one height to the next.
        for (int k = 1; k < 5; ++k) {
            ExpectSamePoint(walls[k]->vertices[0], walls[k - 1]->vertices[1]);
            ExpectSamePoint(walls[k]->vertices[2], walls[k - 1]->vertices[3]);
            EXPECT_FLOAT_EQ(walls[k]->vertices[1].y, -walls[k]->fParam0);
        }
        // The fourth wall ends at the corner where the first began; each
        // wall keeps its own height.
        EXPECT_FLOAT_EQ(walls[4]->vertices[1].x, walls[1]->vertices[0].x);
        // Only x and z are compared: wall 0 and wall 4 have heights of their own, so the top
        // corners may differ in y where the tower closes.
        EXPECT_FLOAT_EQ(walls[4]->vertices[1].z, walls[1]->vertices[0].z);
        EXPECT_NEAR(std::hypot(walls[1]->vertices[3].x, walls[1]->vertices[3].z), 3.5f, 1e-4f);
    }
}

TEST_F(WallKinds, TheWallsHeightPhaseWrapsAndTheyGrowThenFade) {
    auto* towers = dynamic_cast<CRectUpEffect*>(Launch(1088));
    ASSERT_NE(towers, nullptr);
    CParticle* p = towers->particles[12];
    p->iParam2 = 357;
    std::vector<int> phase;
    for (int t = 0; t < 4; ++t) {
        towers->Process();
        phase.push_back(p->iParam2);
    }
    EXPECT_EQ(phase, (std::vector<int>{358, 359, 0, 1}));
    // Growing: the height is scaled by the sine of the age for 90 ticks.
    p->age = 30;
    // Process moves the phase on before using it, so 89 is evaluated at 90, where the full height
    // is 16. Age 30 scales that by sin 30 to 8.
    p->iParam2 = 89;
    towers->Process();
    EXPECT_NEAR(p->fParam0, 16.0f * GetSin(30), 1e-4f);
    p->age = 90;
    p->iParam2 = 269;
    towers->Process();
    // At phase 270 the wave is at its lowest, 0.3 of the full height, and age 90 no longer reduces
    // it: 16 x 0.3 = 4.8.
    EXPECT_NEAR(p->fParam0, 16.0f * 0.3f, 1e-4f);
    // The colour pulses between yellow and white.
    EXPECT_EQ(p->red, 255);
    // The base iParam0 lies between 100 and 149 and the sine adds at most 100, so blue stays at
    // 249 or less and fits a colour byte.
    EXPECT_EQ(p->blue, static_cast<int16_t>(GetSin(p->iParam1) * 100.0f + static_cast<float>(p->iParam0)));
    // Fading two a tick after the fade frame: gone sixty ticks later.
    for (CParticle* q : towers->particles) q->age = 1881;
    // Alpha starts from 120: 59 steps of 2 leave 2, and the sixtieth brings it to 0.
    for (int t = 0; t < 59; ++t) towers->Process();
    EXPECT_EQ(p->alpha, 2);
    towers->Process();
    EXPECT_EQ(p->alpha, 0);
    // Being invisible is no reason to end; the towers stay until their owner goes.
    EXPECT_TRUE(towers->IsAlive());
}

TEST_F(WallKinds, TowersLastUntilTheirOwnerLeaves) {
    CEffect* towers = Launch(1088);
    ASSERT_NE(towers, nullptr);
    // The owner leaves after 2100 ticks. That is later than age 1940, when the fade is complete,
    // so the effect is shown to outlast it.
    EXPECT_EQ(RunToEnd(towers, 2500, 2100), 2101);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- The bending lines ------------------------------------------------------------

TEST_F(WallKinds, BendingLinesMakeSixteenLinesOfTwentySegments) {
    Register(5202, &lineAllocator);
    auto* lines = dynamic_cast<CBendingLineEffect*>(Launch(5202));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->particles.size(), 320u);
    ASSERT_EQ(lines->histories.size(), 320u);
    // Every segment has its own history and a further pair of quads for the other sides of the
    // tube.
    ASSERT_EQ(lines->tubeSides.size(), 320u);
    EXPECT_EQ(lines->lifeTime, 200);
    for (size_t n = 0; n < 320; ++n) {
        const CParticle* p = lines->particles[n];
        // The first segment of the same line: for n = 45 this is 45 - 5 = 40.
        const CParticle* head = lines->particles[n - n % 20];
        EXPECT_EQ(p->index, static_cast<int>(n % 20));
        EXPECT_EQ(p->counter, static_cast<int>(n / 20 % 4));
        EXPECT_EQ(p->state, 4);
        // One delay, brightness and heading per line.
        EXPECT_EQ(p->age, head->age);
        EXPECT_EQ(p->iParam0, head->iParam0);
        EXPECT_EQ(p->iParam1, head->iParam1);
        EXPECT_LE(p->age, 0);
        EXPECT_GE(p->age, -25);
        EXPECT_GE(p->iParam0, 125);
        EXPECT_LE(p->iParam0, 175);
    }
}

TEST_F(WallKinds, ALinesHeadBendsByEightDegreesAndItsHistoryFollows) {
    Register(5203, &lineAllocator);
    auto* lines = dynamic_cast<CBendingLineEffect*>(Launch(5203));
    ASSERT_NE(lines, nullptr);
    // Entry 40 is the first segment of the third line, and histories uses the same index.
    CParticle* p = lines->particles[40];
    CBendingLineEffect::LineHistory& history = lines->histories[40];
    p->age = 0;
    lines->Process();  // age 0 does not move
    EXPECT_EQ(history.angles[0], 0.0f);
    lines->Process();
    EXPECT_EQ(history.angles[0], 8.0f);
    EXPECT_EQ(history.angles[1], 8.0f);
    EXPECT_EQ(history.angles[2], 0.0f);
    for (int t = 0; t < 22; ++t) lines->Process();
    // That makes 23 moves of 8 degrees, 184 in all. Beyond 180 a half-turn is counted and taken
    // off, which leaves 4 degrees.
    EXPECT_EQ(history.halfTurns[0], 1);
    EXPECT_FLOAT_EQ(history.angles[0], 8.0f * 23 - 180.0f);
    // The points: 28 reach after the first half-turn, height 0 there.
    float point[3];
    // Slots 5 and 6 are written by hand, so HistoryPoint is tested on known values instead of what
    // the ticks have left there.
    history.angles[5] = 0.0f;
    history.halfTurns[5] = 1;
    CBendingLineEffect::HistoryPoint(p, history, 5, point);
    EXPECT_NEAR(std::hypot(point[0], point[2]), 28.0f, 1e-4f);
    EXPECT_NEAR(point[1], 0.0f, 1e-4f);
    history.angles[6] = 90.0f;
    history.halfTurns[6] = 0;
    CBendingLineEffect::HistoryPoint(p, history, 6, point);
    // Halfway through the first arc, at 90 degrees, the point is 14 out and 21 up, up being
    // negative y. Hypot makes the check independent of the line's heading.
    EXPECT_NEAR(std::hypot(point[0], point[2]), 14.0f, 1e-4f);
    EXPECT_NEAR(point[1], -21.0f, 1e-4f);
    // Dimming by 5 a tick from age 36.
    p->age = 36;
    p->iParam0 = 7;
    lines->Process();
    // 7 - 5 leaves 2; the next step would give -3 and is held at 0.
    EXPECT_EQ(p->iParam0, 2);
    lines->Process();
    EXPECT_EQ(p->iParam0, 0);
}

TEST_F(WallKinds, EachSideOfALinesTubeIsItsOwnQuad) {
    Register(5204, &lineAllocator);
    auto* lines = dynamic_cast<CBendingLineEffect*>(Launch(5204));
    ASSERT_NE(lines, nullptr);
    // Lines start with waits of up to 25 ticks. Setting every age to 1 lets all of them move in
    // the ten steps that follow.
    for (CParticle* p : lines->particles) p->age = 1;
    for (int t = 0; t < 10; ++t) lines->Process();
    lines->Render();
    const size_t n = 21;  // segment 1 of the second line
    const CParticle* faces[3] = {lines->particles[n], lines->tubeSides[n][0], lines->tubeSides[n][1]};
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(faces[a]->alpha, faces[0]->iParam0 - 5);
        EXPECT_EQ(faces[a]->blue, 17);
        for (int b = a + 1; b < 3; ++b) {
            // The sum of the three coordinate differences is above zero as soon as one coordinate
            // differs, so two sides lying on each other are caught.
            const float apart = std::fabs(faces[a]->vertices[0].x - faces[b]->vertices[0].x) +
                                std::fabs(faces[a]->vertices[0].y - faces[b]->vertices[0].y) +
                                std::fabs(faces[a]->vertices[0].z - faces[b]->vertices[0].z);
            EXPECT_GT(apart, 0.01f) << a << " " << b;
        }
    }
    // Each side runs from its segment's start point to its end point.
    float from[3], to[3];
    CBendingLineEffect::HistoryPoint(faces[0], lines->histories[n], 1, from);
    CBendingLineEffect::HistoryPoint(faces[0], lines->histories[n], 2, to);
    // The tolerance covers the small distance of a side from the centre line between the two
    // points.
    EXPECT_NEAR(faces[1]->vertices[0].x, from[0], 0.11f);
    EXPECT_NEAR(faces[1]->vertices[1].y, to[1], 0.11f);
}

TEST_F(WallKinds, BendingLinesEndAfterTheirLifetimeAndGiveEveryQuadBack) {
    Register(5205, &lineAllocator);
    CEffect* lines = Launch(5205);
    ASSERT_NE(lines, nullptr);
    // 320 segments with three quads each make 960, so this also shows that the extra sides are
    // taken from the same pool.
    EXPECT_GT(ParticlesOut(), 900u);
    const int ticks = RunToEnd(lines, 1000);
    EXPECT_GE(ticks, 200);
    EXPECT_LE(ticks, 202);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- Frame ------------------------------------------------------------------------

class WallFrame : public tal::test::EffectKindFrameTest {
protected:
    // Adds up the entries of all render lists, so a difference of two calls gives the number of
    // quads queued in between, whichever list they went to.
    size_t Queued() const {
        size_t n = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list) n += renderer->ListSize(list);
        return n;
    }
};

TEST_F(WallFrame, ARingWallBesideABlockOfTowers) {
    auto wall = [](uint32_t rgb) {
        return [rgb](float, float v) {
            // Maps v from -1..1 to 0..1, so the picture is transparent at one end of its height
            // and opaque at the other.
            const float up = (v + 1.0f) * 0.5f;
            return static_cast<uint32_t>(255.0f * up) << 24 | rgb;
        };
    };
    WritePicture("effect/ring_blue.tga", 32, wall(0x80D8FF));
    WritePicture("effect/ring_yellow.tga", 32, wall(0xFFF0A0));
    AimCamera(20.0f, -25.0f, 190.0f, {0.0f, -8.0f, 0.0f});

    CRingWallEffect ring;
    ring.position[0] = -30.0f;
    ring.Init();
    // A wider ring than launched, to be seen from here.
    for (CParticle* p : ring.particles) {
        p->alpha = 200;
        // The two end entries are not wall segments and keep their unit quad.
        if (p->index < 1 || p->index > 20) continue;
        for (TLVertex& v : p->vertices) {
            // Widens the radius from 2.5 to 20. The corners are already in place after Init, and
            // the changing height is applied through the matrix, so the scaling lasts through the
            // steps below.
            v.x *= 8.0f;
            v.z *= 8.0f;
        }
    }
    // The last of these steps runs at age 25, where the height factor is 120 x sin 5, about 10.5.
    for (int t = 0; t < 26; ++t) ring.Process();
    CRectUpEffect towers;
    towers.position[0] = 35.0f;
    towers.Init();
    for (CParticle* p : towers.particles) {
        p->size = 6.0f;
        // Spreads the towers from 5 to 15 apart, to make room for the larger size of 6.
        p->offset[0] *= 3.0f;
        p->offset[2] *= 3.0f;
        p->alpha = 220;
    }
    for (int t = 0; t < 120; ++t) towers.Process();
    ASSERT_EQ(towers.particles.size(), 45u);

    size_t towerQuads = 0;
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            ring.Render();
            // Read after the ring has been queued, so its quads don't count as the towers'.
            const size_t before = Queued();
            towers.Render();
            towerQuads = Queued() - before;
        },
        0xFF101418);
    ring.ReleaseParticles();
    towers.ReleaseParticles();
    EXPECT_EQ(towerQuads, 36u);  // wall 0 of each tower is never drawn
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_walls", 3, 24));
}

}  // namespace wall_test
