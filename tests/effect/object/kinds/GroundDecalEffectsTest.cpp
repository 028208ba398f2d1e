// The ground decals: the trap sign's sizes and fixed bearing, the spinning
// floor circles and their tool tuning, the scrolling cell square and the
// grass grid, each to the end of its owner, and one frame of the flat ones.
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "3dlib/TrigTables.h"
#include "effect/object/CAllocator.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CMultiTexParticle.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/object/kinds/GroundDecalEffects.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"

#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace decal_test {

using tal::test::KindLifeStage;

// The host borrows this fixture's camera, so a test steers the view by writing view.longitude and
// then ticking. The pointer is set in SetUp and cleared in TearDown because the camera dies with
// the fixture.
class GroundDecalKinds : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(3);
        host.view = &view;
    }
    void TearDown() override {
        host.view = nullptr;
        KindLifeStage::TearDown();
    }
    CEffect* LaunchWith(int32_t id, int32_t param) {
        return Effects().LaunchEffect(static_cast<int32_t>(kOwner), id, owner->pos[0], owner->pos[1], owner->pos[2], 0,
                                      param, false);
    }
    // Where a corner of the particle's quad lands before the translation:
    // its own matrix, then the draw's turn toward the camera.
    Vector3 Drawn(const CParticle* p, const Vector3& corner) const {
        Matrix m = p->localMatrix;
        m.AppendYRotation(view.longitude / 180.0f * kTablePi);
        return m.TransformPoint(corner);
    }

    CView view;
    CEffectAllocator<CBindTrapEffect> trapAllocator;
};

// Ids 1069 to 1071 step the size by 6 (9, 15, 21). Id 5101 is lent the same class through
// trapAllocator to show that the class decides by effect id: an id it has no size for builds an
// empty particle list, yet still launches and ticks.
TEST_F(GroundDecalKinds, TheTrapSignTakesItsSizeFromTheIdAndAnotherIdMakesNothing) {
    ASSERT_TRUE(Effects().RegisterAllocator(5101, &trapAllocator));
    const struct {
        int32_t id;
        size_t count;
        float size;
    } cases[] = {{1069, 1, 9.0f}, {1070, 1, 15.0f}, {1071, 1, 21.0f}, {5101, 0, 0.0f}};
    for (const auto& c : cases) {
        auto* trap = dynamic_cast<CBindTrapEffect*>(Launch(c.id));
        ASSERT_NE(trap, nullptr) << c.id;
        ASSERT_EQ(trap->particles.size(), c.count) << c.id;
        Tick();
        if (c.count == 0) continue;
        const CParticle* p = trap->particles[0];
        EXPECT_EQ(p->size, c.size) << c.id;
        EXPECT_EQ(p->alpha, 255);
        EXPECT_EQ(p->renderFlags, 5);
        EXPECT_EQ(p->texture != nullptr, true);
        // Laid flat: a corner at the quad's edge stays on the ground plane.
        EXPECT_NEAR(Drawn(p, {1.0f, 0.0f, 0.0f}).y, 0.0f, 1e-4f);
    }
    // The effects of all four cases are still alive here. They are destroyed before the count is
    // taken and before 5101 leaves the registry, which would otherwise keep the address of a
    // fixture member.
    Effects().ClearAll();
    EXPECT_EQ(ParticlesOut(), 0u);
    Effects().registry.erase(5101);
}

// Drawn adds the camera's turn to both kinds. The floor circle lets it show, so its corner moves
// with the longitude; the sign has to undo it in its own matrix, so its corner comes out the same
// for 0, 90 and 215 degrees.
TEST_F(GroundDecalKinds, TurningTheCameraTurnsTheFloorCirclesButNotTheTrapSign) {
    auto* trap = dynamic_cast<CBindTrapEffect*>(Launch(1070));
    auto* floor = dynamic_cast<CCommonFloorEffect*>(Launch(1056));
    ASSERT_NE(trap, nullptr);
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->particles.size(), 2u);
    std::vector<Vector3> signCorner;
    for (float longitude : {0.0f, 90.0f, 215.0f}) {
        // The longitude is set before the tick because the sign's matrix is worked out during the
        // tick; read without one, it would still cancel the previous angle.
        view.longitude = longitude;
        Tick();
        signCorner.push_back(Drawn(trap->particles[0], {1.0f, 1.0f, 0.0f}));
        // The circle: its spin laid flat, and the camera's turn on top.
        const CParticle* circle = floor->particles[0];
        // Order matters: size and spin act in the picture's own plane, then the quarter turn about
        // x (1.570796 radians) lays it on the ground, then the camera turns it about y. A spin
        // about z after the quarter turn would tip the circle out of the ground.
        Matrix expected;
        expected.MakeScale(circle->size, circle->size, 1.0f);
        expected.AppendZRotation(circle->angle / 180.0f * kTablePi);
        expected.AppendXRotation(1.570796f);
        expected.AppendYRotation(longitude / 180.0f * kTablePi);
        const Vector3 want = expected.TransformPoint({1.0f, 1.0f, 0.0f});
        const Vector3 got = Drawn(circle, {1.0f, 1.0f, 0.0f});
        EXPECT_NEAR(got.x, want.x, 1e-3f) << longitude;
        EXPECT_NEAR(got.z, want.z, 1e-3f) << longitude;
    }
    for (size_t i = 1; i < signCorner.size(); ++i) {
        EXPECT_NEAR(signCorner[i].x, signCorner[0].x, 1e-3f);
        EXPECT_NEAR(signCorner[i].z, signCorner[0].z, 1e-3f);
    }
    // The circles spin 6 degrees a tick, half a turn apart.
    EXPECT_EQ(floor->particles[0]->angle, 18.0f);
    EXPECT_EQ(floor->particles[1]->angle, 198.0f);
}

// Process is called directly so that one addition is seen at a time. Sums are brought into 0 up to
// 360 and cut to whole degrees: 354 + 6 gives 0, 2 - 6 gives 356, 100.7 + 6 loses its .7 and gives
// 106, and 5006 less 13 turns of 360 gives 326. A NaN angle restarts at 0 instead of spreading.
TEST_F(GroundDecalKinds, AFloorCirclesAngleStaysWithinOneTurn) {
    auto* floor = dynamic_cast<CCommonFloorEffect*>(Launch(1056));
    ASSERT_NE(floor, nullptr);
    CParticle* circle = floor->particles[1];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float angle, speed, next;
    } cases[] = {{354.0f, 6.0f, 0.0f}, {353.0f, 6.0f, 359.0f}, {2.0f, -6.0f, 356.0f},
                 {100.7f, 6.0f, 106.0f}, {5000.0f, 6.0f, 326.0f}, {nan, 6.0f, 0.0f}};
    for (const auto& c : cases) {
        circle->angle = c.angle;
        circle->speed = c.speed;
        floor->Process();
        EXPECT_EQ(circle->angle, c.next) << c.angle << " + " << c.speed;
    }
    // At this size a float can't resolve single degrees, so just the range is checked. The sum is
    // also far beyond what an int32_t holds, so a plain cast to whole degrees would be undefined.
    circle->speed = 1e30f;
    floor->Process();
    EXPECT_GE(circle->angle, 0.0f);
    EXPECT_LT(circle->angle, 360.0f);
}

TEST_F(GroundDecalKinds, TheMapsToolDataRetunesTheFloorCircles) {
    auto* floor = dynamic_cast<CCommonFloorEffect*>(Launch(1056));
    ASSERT_NE(floor, nullptr);
    // The tool codes reach the circles the way they reach the kept effects.
    floor->particles[1]->counter = 3;
    // Codes 42, 17, 18 and 19 set size, angle, iParam1 and alpha. Code 18 multiplies by the
    // circle's counter, which is why the second circle's counter is given a value first. The 2.5
    // is cut to 2 before the multiplication: 3 x 2 is 6, where 3 x 2.5 would have been cut to 7.
    const struct {
        int32_t code;
        double value;
    } codes[] = {{42, 12.5}, {17, 40}, {18, 2.5}, {19, 160}, {0, 0}};
    for (const auto& c : codes) {
        tal::efftool::ToolValues values;
        values.number[0] = c.value;
        tal::efftool::ApplyToolParamCode(*floor, c.code, values);
    }
    for (const CParticle* p : floor->particles) {
        EXPECT_EQ(p->size, 12.5f);
        EXPECT_EQ(p->angle, 40.0f);
        EXPECT_EQ(p->alpha, 160);
        EXPECT_EQ(p->srcBlend, 5);
        EXPECT_EQ(p->destBlend, 7);
        EXPECT_EQ(p->age, 0);
    }
    EXPECT_EQ(floor->particles[0]->iParam1, 0);
    EXPECT_EQ(floor->particles[1]->iParam1, 6);  // trunc(3 x 2)

    // A colour part below 0 becomes full rather than none: -1 reads back as 255, the same as the
    // 999 that is over the top.
    floor->SetColor(10, -1, 999);
    floor->SetTextureName("effect\\hero_011.tga");
    for (const CParticle* p : floor->particles) {
        EXPECT_EQ(p->red, 10);
        EXPECT_EQ(p->green, 255);
        EXPECT_EQ(p->blue, 255);
        EXPECT_NE(p->texture, nullptr);
    }
}

TEST_F(GroundDecalKinds, TheCellSquareCoversItsSideAroundTheOwnersCell) {
    struct Case {
        int32_t param;
        size_t tiles;
        int low, high;  // cell offsets from the centre
    };
    // A side of n gives n x n tiles starting at -(n / 2) in whole numbers, so an odd side is
    // centred (3: -1 to 1) and an even one leans to the low side (4: -2 to 1). Zero and negative
    // sides give no tiles, and a huge one stops at 64.
    const Case cases[] = {{-1, 0, 0, 0}, {0, 0, 0, 0}, {-7, 0, 0, 0}, {1, 1, 0, 0},
                          {3, 9, -1, 1},  {4, 16, -2, 1}, {1000000, 64 * 64, -32, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        auto* land = dynamic_cast<CEvilLandEffect*>(LaunchWith(1555, c.param));
        ASSERT_NE(land, nullptr);
        ASSERT_EQ(land->tiles.size(), c.tiles);
        // A set merges equal cells, so a size equal to the tile count shows that no two tiles
        // share a cell. Pairs sort by x and then y: the first holds the lowest x, the last the
        // highest y of the far column.
        std::set<std::pair<int, int>> cells;
        for (const CMultiTexParticle* tile : land->tiles) {
            int x = 0, y = 0;
            land->TileCell(*tile, 40, 70, x, y);
            cells.insert({x - 40, y - 70});
            EXPECT_EQ(tile->renderFlags, -1);
        }
        EXPECT_EQ(cells.size(), c.tiles);
        if (c.tiles) {
            EXPECT_EQ(cells.begin()->first, c.low);
            EXPECT_EQ(cells.rbegin()->second, c.high);
            // The tiles share each texture out between them once.
            const CMultiTexParticle* last = land->tiles.back();
            const CMultiTexParticle* first = land->tiles.front();
            EXPECT_EQ(first->uvA[0][0], 0.0f);
            EXPECT_EQ(first->uvB[0][1], 0.0f);
            EXPECT_NEAR(last->uvA[3][0] * 1.0f, first->uvA[3][0] * static_cast<float>(land->tileSide), 1e-4f);
        }
        Effects().ClearAll();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(GroundDecalKinds, TheBaseTextureScrollsAboutOneHeightInAThousandTicks) {
    auto* land = dynamic_cast<CEvilLandEffect*>(LaunchWith(1555, 2));
    ASSERT_NE(land, nullptr);
    ASSERT_EQ(land->tiles.size(), 4u);
    const float uvB = land->tiles[3]->uvB[3][1];
    for (int t = 0; t < 1000; ++t) Tick();
    for (const CMultiTexParticle* tile : land->tiles) {
        EXPECT_NEAR(tile->vOffset, 1.0f, 1e-3f);
        EXPECT_EQ(tile->uOffset, 0.0f);
    }
    EXPECT_EQ(land->tiles[3]->uvB[3][1], uvB);
    // A scroll that has gathered many heights is taken back whole.
    land->tiles[0]->vOffset = 63.9995f;
    // From 63.9995 a step of about 0.001 passes 64 and must come back under 1, which keeps the
    // float small enough for such a fine step to register.
    land->Process();
    EXPECT_LT(land->tiles[0]->vOffset, 1.0f);
}

// Levels pair up to an odd side: 1 and 2 give 5, 3 and 4 give 7, 5 gives 9. Anything outside 1 to
// 5 gives a grid of 0 and no particles, not the nearest size. An odd side keeps one particle on
// the launch point.
TEST_F(GroundDecalKinds, TheGrassGridTakesItsSideFromTheParameter) {
    const struct {
        int32_t param;
        int grid;
    } cases[] = {{1, 5}, {2, 5}, {3, 7}, {4, 7}, {5, 9}, {6, 0}, {-1, 0}, {0, 0}};
    for (const auto& c : cases) {
        auto* grass = dynamic_cast<CGrassGridEffect*>(LaunchWith(1125, c.param));
        ASSERT_NE(grass, nullptr);
        EXPECT_EQ(grass->gridSize, c.grid) << c.param;
        EXPECT_EQ(grass->particles.size(), static_cast<size_t>(c.grid * c.grid)) << c.param;
        Effects().ClearAll();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(GroundDecalKinds, TheGrassGridLiesFiveUnitsApartAroundTheLaunchPointAndStaysThere) {
    auto* grass = dynamic_cast<CGrassGridEffect*>(LaunchWith(1125, 2));
    ASSERT_NE(grass, nullptr);
    ASSERT_EQ(grass->particles.size(), 25u);
    const float x = owner->pos[0], z = owner->pos[2];
    const CEZ2STRParticle* first = grass->particles.front();
    const CEZ2STRParticle* last = grass->particles.back();
    // A grid of 5 reaches two steps of 5 to either side, hence 10. x runs fastest in the list:
    // index 1 is the next column, index 5 the next row along z.
    EXPECT_FLOAT_EQ(first->position[0], x - 10.0f);
    EXPECT_FLOAT_EQ(first->position[2], z - 10.0f);
    EXPECT_FLOAT_EQ(last->position[0], x + 10.0f);
    EXPECT_FLOAT_EQ(last->position[2], z + 10.0f);
    EXPECT_FLOAT_EQ(grass->particles[1]->position[0], x - 5.0f);
    EXPECT_FLOAT_EQ(grass->particles[5]->position[2], z - 5.0f);
    for (const CEZ2STRParticle* p : grass->particles) {
        EXPECT_EQ(p->loop, 1);
        EXPECT_EQ(p->renderFlags, 1);
        EXPECT_EQ(p->fileName, "su_meowgrass\\su_meowgrass.str");
    }
    owner->pos[0] += 30.0f;
    for (int t = 0; t < 3; ++t) Tick();
    EXPECT_FLOAT_EQ(first->position[0], x - 10.0f);
    EXPECT_EQ(first->age, 3);
}

TEST_F(GroundDecalKinds, EveryDecalEndsWithItsOwnerAndGivesItsParticlesBack) {
    const struct {
        int32_t id, param;
    } cases[] = {{1069, -1}, {1071, -1}, {1056, -1}, {1555, 5}, {1125, 5}};
    for (const auto& c : cases) {
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        CEffect* effect = LaunchWith(c.id, c.param);
        ASSERT_NE(effect, nullptr);
        // The owner leaves at tick 300 and the effect goes in the tick after it, well inside the
        // limit of 400.
        EXPECT_EQ(RunToEnd(effect, 400, 300), 301) << c.id;
        EXPECT_EQ(ParticlesOut(), 0u) << c.id;
    }
}

// ---- Frame ----------------------------------------------------------------------

class GroundDecalFrame : public tal::test::EffectKindFrameTest {};

TEST_F(GroundDecalFrame, TrapSignsBesideTheSpinningFloorCircles) {
    WritePicture("effect/hero_011.tga", 32, [](float u, float v) {
        const float r = std::hypot(u, v);
        const bool ring = std::fabs(r - 0.8f) < 0.1f;
        const bool cross = r < 0.8f && (std::fabs(u) < 0.1f || std::fabs(v) < 0.1f);
        return ring || cross ? 0xFFFF9040u : 0u;
    });
    WritePicture("effect/ra_unlimit.tga", 32, [](float u, float v) {
        const float r = std::hypot(u, v);
        const bool ring = std::fabs(r - 0.85f) < 0.1f || (r < 0.6f && std::fabs(u + v) < 0.15f);
        return ring ? 0xFF60C0FFu : 0u;
    });
    AimCamera(30.0f, -45.0f, 260.0f, {0.0f, 0.0f, 0.0f});

    // These effects are made by hand, outside the manager, so the test has to call Init, Process,
    // Render and ReleaseParticles itself and in that order. The signs stand at x -30, 0 and 30.
    CBindTrapEffect traps[3];
    for (int i = 0; i < 3; ++i) {
        traps[i].effectId = 1069 + i;
        traps[i].position[0] = -30.0f + 30.0f * static_cast<float>(i);
        traps[i].position[2] = 15.0f;
        traps[i].Init();
        traps[i].Process();
    }
    CCommonFloorEffect floor;
    floor.position[2] = -20.0f;
    floor.Init();
    for (CParticle* p : floor.particles) {
        p->size = 18.0f;  // larger than launched, to be seen from here
        p->alpha = 255;
    }
    for (int t = 0; t < 5; ++t) floor.Process();

    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CBindTrapEffect& t : traps) t.Render();
            floor.Render();
        },
        0xFF182018);
    for (CBindTrapEffect& t : traps) t.ReleaseParticles();
    floor.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_ground_decals", 3, 24));
}

}  // namespace decal_test
