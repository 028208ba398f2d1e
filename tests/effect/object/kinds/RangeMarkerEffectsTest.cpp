/*
 * Checks three range markers (a grid of cell quads, one flat square and a set of chained hoops) by
 * launching them on a simulated stage and reading their particles. Most tests launch through the
 * effect manager and tick the stage, so the alive test and the return of particles to the pool are
 * covered too. A few build the effect on the stack and call Init, Process, Render and
 * ReleaseParticles by hand, in that order, which gives exact control over the step count. The
 * count of particles still out of the pool is the shared measure of a clean end, and a rationed
 * pool makes chosen allocations fail. The last test draws all three markers and compares the
 * picture with a stored one.
 */
#include "EffectKindFrame.h"
#include "KindLifeStage.h"

#include "3dlib/TrigTables.h"
#include "3dlib/CTexture.h"
#include "actor/CSkill.h"
#include "effect/object/kinds/RangeMarkerEffects.h"
#include "resource/C3dAttr.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace range_marker_test {

using tal::test::CountingPool;

// Refuses the allocations its rule names (counted from 0), hands out the rest.
class RationedPool : public CountingPool {
public:
    // The rule is asked once per Allocate call and must be callable for as long as the pool is in
    // use, so the lambdas passed in here capture nothing.
    RationedPool(IEffectMemoryPool* inner, std::function<bool(int)> refuse)
        : CountingPool(inner), refuse_(std::move(refuse)) {}
    // The number goes up on refused calls as well, so a rule names call numbers and not particles
    // handed out: refusing call 5 leaves call 6 as number 6. A refused call never reaches
    // CountingPool.
    CParticle* Allocate() override { return refuse_(calls_++) ? nullptr : CountingPool::Allocate(); }

private:
    std::function<bool(int)> refuse_;
    int calls_ = 0;
};

// A 16 x 16 grid whose ground rises towards +x: one unit of height (y down)
// per cell, so the height at world x is -(x + 40) / 5.
struct RampGrid {
    // Corners 0 and 2 take the height of the cell's left edge, 1 and 3 that of its right edge.
    // Since right is the next column's left, neighbouring cells meet without a step, and HeightAt
    // can describe the whole slope with one line.
    explicit RampGrid(CWorld& world) : world_(world) {
        grid.SetSize(16, 16);
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column) {
                AttrCell* cell = grid.GetCell(column, row);
                const float left = -static_cast<float>(column), right = -static_cast<float>(column + 1);
                cell->h[0] = cell->h[2] = left;
                cell->h[1] = cell->h[3] = right;
            }
        world.attr = &grid;
    }
    // The world holds only a pointer to the grid, which is a member here, so it has to be cleared
    // before the grid goes away.
    ~RampGrid() { world_.attr = nullptr; }
    // At x = 3 this gives -43 / 5 = -8.6. The minus sign makes the ground rise, because y points
    // down.
    static float HeightAt(float x) { return -(x + 40.0f) / 5.0f; }

    C3dAttr grid;
    CWorld& world_;
};

// Adds to the life stage a camera, a way to place ground skill units and a way to make the
// particle pool fail.
class RangeMarkerTest : public tal::test::KindLifeStage {
protected:
    static constexpr uint32_t kUnit = 8201;

    // The base stage is set up first because host belongs to it. The trig tables are filled before
    // a test launches anything or calls GetSin and GetCos for its expected values.
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        view.latitude = -45.0f;
        view.longitude = 30.0f;
        host.view = &view;
    }
    // The view is a member of this fixture, so the host lets go of it before the base takes the
    // stage down.
    void TearDown() override {
        host.view = nullptr;
        KindLifeStage::TearDown();
    }

    // The unit is entered in the world both as an object and as a skill under the id kUnit. Tests
    // end it with RemoveSkillByAID and do not delete it themselves.
    CSkill* AddUnit(int32_t range, float x = 3.0f, float z = 4.0f) {
        auto* unit = new CSkill(kUnit);
        unit->SetGid(kUnit);
        unit->range = range;
        unit->pos[0] = x;
        unit->pos[1] = 0.0f;
        unit->pos[2] = z;
        world.AddObject(unit);
        world.AddSkill(unit);
        return unit;
    }
    // As a ground skill unit launches its marker: itself as owner, at the
    // origin, reused while it lives.
    CEffect* LaunchFor(uint32_t ownerId, int32_t effectId) {
        return Effects().LaunchEffect(static_cast<int32_t>(ownerId), effectId, 0.0f, 0.0f, 0.0f, 0, -1, true);
    }
    // Wraps whatever pool is in the slot at that moment. The new wrapper counts from 0, so a
    // rule's call numbers start with the first allocation after Ration, and a second call puts
    // another wrapper around the first.
    void Ration(std::function<bool(int)> refuse) {
        IEffectMemoryPool*& slot = CEffectMemoryMgr::GetInstance()->pools[CEffectMemoryMgr::kParticlePool];
        slot = new RationedPool(slot, std::move(refuse));
    }
    // The length a local matrix gives a unit step along x: the quad's size.
    static float ScaleOf(const CParticle* p) {
        // A rotation keeps a vector's length, so whatever the matrix does to turn the quad, the
        // length of the result is its scale alone.
        const Vector3 side = p->localMatrix.TransformDirection({1.0f, 0.0f, 0.0f});
        return std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
    }

    CView view;
};

// A range r gives (2r + 1) x (2r + 1) quads: range 2 gives 5 x 5 = 25. The huge range gives 33 x
// 33, which is r = 16, so a large value from the server cannot empty the pool. A negative range or
// an owner that is no unit still gives a marker, only without quads.
TEST_F(RangeMarkerTest, ACellRangeHasOneQuadPerCellOfItsUnitsSquareRange) {
    struct Case {
        const char* what;
        int32_t range;
        bool unit;  // the owner is a ground skill unit
        size_t quads;
    };
    const Case cases[] = {
        {"range 0", 0, true, 1},
        {"range 2", 2, true, 25},
        {"negative range", -3, true, 0},
        {"a server range past the limit", 100000, true, 33 * 33},
        {"an owner that is no unit", 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t ownerId = c.unit ? kUnit : kOwner;
        if (c.unit) AddUnit(c.range);
        auto* marker = dynamic_cast<CCellRangeEffect*>(LaunchFor(ownerId, 1007));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->particles.size(), c.quads);
        EXPECT_EQ(ParticlesOut(), c.quads);
        // Row by row, each quad keeping its cell's offsets.
        const int32_t r = static_cast<int32_t>(std::lround((std::sqrt(static_cast<double>(c.quads)) - 1) / 2));
        // r is worked back from the quad count: 1089 quads give (33 - 1) / 2 = 16. With r = 2,
        // quad 7 is column 7 % 5 - 2 = 0 and row 7 / 5 - 2 = -1. For a count of 0 the value of r
        // is meaningless, but then the loop does not run.
        for (size_t n = 0; n < marker->particles.size(); ++n) {
            const CParticle* p = marker->particles[n];
            EXPECT_EQ(p->index, static_cast<int32_t>(n % static_cast<size_t>(2 * r + 1)) - r);
            EXPECT_EQ(p->counter, static_cast<int32_t>(n / static_cast<size_t>(2 * r + 1)) - r);
            EXPECT_EQ(p->effectId, 1007);
            EXPECT_EQ(p->renderFlags, 5);
        }
        // A second launch while it lives is the same marker.
        EXPECT_EQ(LaunchFor(ownerId, 1007), marker);
        Tick();
        // It lives as long as its unit; then every quad goes back.
        if (c.unit) world.RemoveSkillByAID(kUnit);
        const int ticks = RunToEnd(marker, 5, c.unit ? -1 : 0);
        EXPECT_GE(ticks, 0);
        EXPECT_EQ(ParticlesOut(), 0u);
        // The stage's owner is put back if the case has left it null, so that a following case
        // finds the stage as the first one did.
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
    }
}

// Owner id 0 names no unit, so such a marker ends even though a unit with a range stands at the
// same spot. Otherwise a unit that launches one per period would pile up quads.
TEST_F(RangeMarkerTest, AMarkerLaunchedForNoOneEndsAtItsFirstAliveTest) {
    AddUnit(2);
    const float at[3] = {3.0f, 0.0f, 4.0f};
    std::vector<CEffect*> markers;
    // What a unit's shower launches, once per cell and period.
    for (int period = 0; period < 3; ++period) {
        // The last argument is false here, unlike in LaunchFor, so each period asks for a new
        // marker instead of the living one.
        markers.push_back(Effects().LaunchEffect(0, 1007, at[0], at[1], at[2], 0, -1, false));
        Tick();
    }
    // The pointers are only handed to IsLive and not followed, since their effects may be gone by
    // now.
    for (CEffect* marker : markers) EXPECT_FALSE(IsLive(marker));
    EXPECT_EQ(ParticlesOut(), 0u);
    // The unit's own marker stays with it.
    CEffect* own = LaunchFor(kUnit, 1007);
    for (int t = 0; t < 5; ++t) Tick();
    EXPECT_TRUE(IsLive(own));
    EXPECT_EQ(ParticlesOut(), 25u);
}

// Init on a marker that already has particles must give the old ones back first. If it only added
// to them, the counts would double and 2540 particles would be out instead of 1270.
TEST_F(RangeMarkerTest, ASecondInitStartsAFreshSet) {
    AddUnit(1);
    auto* cells = dynamic_cast<CCellRangeEffect*>(LaunchFor(kUnit, 1007));
    auto* square = dynamic_cast<CSquareRangeEffect*>(Launch(991));
    auto* hoops = dynamic_cast<CMapChainEffect*>(Launch(1024));
    ASSERT_TRUE(cells && square && hoops);
    for (CEffect* effect : {static_cast<CEffect*>(cells), static_cast<CEffect*>(square), static_cast<CEffect*>(hoops)})
        effect->Init();
    EXPECT_EQ(cells->particles.size(), 9u);
    EXPECT_EQ(square->particles.size(), 1u);
    EXPECT_EQ(hoops->particles.size(), 1260u);
    EXPECT_EQ(ParticlesOut(), 9u + 1u + 1260u);
}

// Each quad asks for the ground at its own centre, 5 units per cell from the unit, and not at the
// unit's place. On a flat ground both would look the same, hence the ramp.
TEST_F(RangeMarkerTest, CellQuadsFollowTheGroundAtTheirOwnPointOneAndAFifthAbove) {
    RampGrid ramp(world);
    AddUnit(1, 3.0f, 4.0f);
    auto* marker = dynamic_cast<CCellRangeEffect*>(LaunchFor(kUnit, 1007));
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(marker->particles.size(), 9u);
    Tick();
    for (const CParticle* p : marker->particles) {
        const float x = 3.0f + 5.0f * static_cast<float>(p->index);
        const float z = 4.0f + 5.0f * static_cast<float>(p->counter);
        SCOPED_TRACE(testing::Message() << "cell " << p->index << ", " << p->counter);
        EXPECT_FLOAT_EQ(p->position[0], x);
        EXPECT_FLOAT_EQ(p->position[2], z);
        EXPECT_NEAR(p->position[1], RampGrid::HeightAt(x) - 1.2f, 1e-4f);
    }
    // The unit's cell itself, and the slope seen across the row.
    EXPECT_NEAR(marker->particles[4]->position[1], -8.6f - 1.2f, 1e-4f);
    // Quads 3 and 5 are the left and right neighbours of the middle quad, at x = -2 and x = 8.
    // Their ground heights are -7.6 and -9.6, so they differ by -2.
    EXPECT_NEAR(marker->particles[5]->position[1] - marker->particles[3]->position[1], -2.0f, 1e-4f);

    // The first step still carries Init's size; the drawn look takes over
    // from the first frame on.
    const CParticle* p = marker->particles[0];
    EXPECT_NEAR(ScaleOf(p), 8.0f, 1e-4f);
    // The size field already holds the drawn look after one tick, while the matrix measured above
    // was built earlier from 8. Only the next tick rebuilds the matrix from 2.5.
    EXPECT_EQ(p->size, 2.5f);
    EXPECT_EQ(p->destBlend, 6);
    ASSERT_NE(p->texture, nullptr);
    EXPECT_STREQ(p->texture->name, "effect\\makibishi.bmp");
    Tick();
    EXPECT_NEAR(ScaleOf(p), 2.5f, 1e-4f);

    // Without a ground the quads lie 1.2 above height 0.
    world.attr = nullptr;
    Tick();
    EXPECT_NEAR(p->position[1], -1.2f, 1e-6f);
    world.RemoveSkillByAID(kUnit);
    RunToEnd(marker, 3);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// Without its quad the square falls back to a shorter life of 60 ticks instead of ending at once,
// and it must get through those ticks with an empty particle list.
TEST_F(RangeMarkerTest, TheSquareLastsThreeHundredTicksOrSixtyWithoutItsQuad) {
    struct Case {
        bool poolGives;
        int ticks;
        size_t quads;
    };
    for (const Case& c : {Case{true, 300, 1}, Case{false, 60, 0}}) {
        SCOPED_TRACE(c.poolGives ? "with its quad" : "without");
        if (!c.poolGives) Ration([](int) { return true; });
        auto* square = dynamic_cast<CSquareRangeEffect*>(Launch(991));
        ASSERT_NE(square, nullptr);
        ASSERT_EQ(square->particles.size(), c.quads);
        EXPECT_EQ(square->scale, 7.0f);
        // The owner stays all along; the alive test before a tick removes it.
        for (int t = 0; t < c.ticks; ++t) Tick();
        // This pins the limit to the tick: after exactly 300 (or 60) ticks the square still lives,
        // and the next tick, 301 (or 61), removes it.
        ASSERT_TRUE(IsLive(square));
        EXPECT_EQ(square->frameCount, c.ticks);
        Tick();
        EXPECT_FALSE(IsLive(square));
        EXPECT_EQ(ParticlesOut(), 0u);
        if (!c.poolGives) Ration([](int) { return false; });
    }
}

TEST_F(RangeMarkerTest, TheSquareLiesFlatAndGreyOnItsOwner) {
    auto* square = dynamic_cast<CSquareRangeEffect*>(Launch(991));
    ASSERT_NE(square, nullptr);
    // The owner moves after the launch, so x = 9 below shows that the square takes its place from
    // the owner at each step and not just once in Init.
    owner->pos[0] = 9.0f;
    Tick();
    const CParticle* p = square->particles[0];
    EXPECT_EQ(p->size, 17.5f);
    EXPECT_EQ(p->red, 92);
    EXPECT_EQ(p->green, 92);
    EXPECT_EQ(p->blue, 92);
    EXPECT_EQ(p->alpha, 255);
    EXPECT_EQ(p->destBlend, 6);
    EXPECT_EQ(p->position[0], 9.0f);
    EXPECT_EQ(square->lifeTime, 300);
    // The quad's up direction is turned into the ground plane.
    const Vector3 up = p->localMatrix.TransformDirection({0.0f, 1.0f, 0.0f});
    // No height is left in the turned up vector, and its length in the ground plane is the size of
    // 17.5, so the one matrix both tilts and scales the quad.
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
    EXPECT_NEAR(std::hypot(up.x, up.z), 17.5f, 1e-3f);
    RemoveOwner();
    Tick();
    EXPECT_TRUE(IsLive(square));  // the owner is not asked
    // The limit of 400 ticks leaves room for the whole life of 300, which runs on without the
    // owner.
    RunToEnd(square, 400);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// The particles lie hoop by hoop, then chain by chain, then link by link: 5 x 12 x 21 = 1260, with
// 252 per hoop. Link 500 is in hoop 500 / 252 = 1 (turn 50), chain 500 / 21 % 12 = 11 and is link
// 500 % 21 = 17, so its angle is 60 x 5 = 300 and its blend 7.
TEST_F(RangeMarkerTest, ChainHoopsHaveTwelveChainsOfTwentyOneLinksEach) {
    auto* hoops = dynamic_cast<CMapChainEffect*>(Launch(1024));
    ASSERT_NE(hoops, nullptr);
    ASSERT_EQ(hoops->particles.size(), 1260u);
    const int32_t turns[] = {25, 50, 95, 120, 165};
    for (size_t n = 0; n < hoops->particles.size(); ++n) {
        const CParticle* p = hoops->particles[n];
        const int chain = static_cast<int>(n / 21 % 12);
        SCOPED_TRACE(testing::Message() << "link " << n);
        EXPECT_EQ(p->index, static_cast<int32_t>(n % 21));
        EXPECT_EQ(p->counter, chain);
        EXPECT_EQ(p->iParam1, turns[n / 252]);
        EXPECT_EQ(p->angle, static_cast<float>(60 * (chain % 6)));
        EXPECT_EQ(p->destBlend, chain < 6 ? 6 : 7);
        EXPECT_EQ(p->size, 14.0f);
        EXPECT_EQ(p->speed, 10.0f);
        EXPECT_EQ(p->fParam0, -14.0f);
        EXPECT_EQ(p->iParam2, 60);
    }
    RemoveOwner();
    // Unlike the square, the hoops depend on their owner and must end within 3 ticks once it is
    // gone.
    EXPECT_GE(RunToEnd(hoops, 3), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

// Chains 6 to 11 hold full alpha through step 250, then lose 3 a step: at step 300 that is 255 -
// 50 x 3 = 105, and at step 335 it reaches 0. They stay dark until step 600, where alpha climbs by
// 3 again. Chains 0 to 5 keep 255 throughout.
TEST_F(RangeMarkerTest, PulsingChainsHoldFadeAndComeBackPlainChainsStay) {
    CMapChainEffect hoops;
    hoops.Init();
    const CParticle* plain = hoops.particles[3];
    // Six chains of 21 links come before it, so this is link 3 of the first hoop's chain 6, the
    // first one that pulses.
    const CParticle* pulsing = hoops.particles[6 * 21 + 3];
    ASSERT_EQ(pulsing->counter, 6);
    std::vector<int32_t> alphaAfterStepAt;
    // Step numbers count from 0, so entry n of the list is the alpha after n + 1 calls of Process.
    for (int age = 0; age <= 602; ++age) {
        hoops.Process();
        alphaAfterStepAt.push_back(pulsing->alpha);
        EXPECT_EQ(plain->alpha, 255);
    }
    const struct {
        int age, alpha;
    } cases[] = {{0, 255}, {250, 255}, {251, 252}, {300, 105}, {334, 3}, {335, 0}, {599, 0}, {600, 3}, {602, 9}};
    for (const auto& c : cases) EXPECT_EQ(alphaAfterStepAt[static_cast<size_t>(c.age)], c.alpha) << "age " << c.age;
    // This effect was not launched through the manager, so the test gives its particles back
    // itself.
    hoops.ReleaseParticles();
    EXPECT_EQ(ParticlesOut(), 0u);
}

// Each link computes only its far edge, corners 1 and 3, and takes its near edge, corners 0 and 2,
// from the link stepped before. Link 0 has no such neighbour and serves only as the starting edge.
TEST_F(RangeMarkerTest, LinksContinueFromTheLinkBeforeAndLinkZeroIsNeverDrawn) {
    CMapChainEffect hoops;
    hoops.position[0] = 5.0f;
    hoops.Init();
    hoops.Process();
    // Link i covers 3 degrees of its chain's 60; chain 1 of hoop 25 after one tick.
    const CParticle* link = hoops.particles[21 + 4];
    // Chain 1 starts at 60 degrees, one tick turns it by 1, and link 4 lies 4 x 3 degrees further
    // on: 73 in all.
    const int a = 60 + 1 + 3 * 4;
    const float c[3] = {14.0f * GetSin(25) * GetCos(a), 14.0f * GetSin(a) - 14.0f, 14.0f * GetCos(25) * GetCos(a)};
    EXPECT_NEAR(link->vertices[1].x, c[0] - 10.0f * GetCos(25), 1e-4f);
    EXPECT_NEAR(link->vertices[1].y, c[1], 1e-4f);
    EXPECT_NEAR(link->vertices[3].z, c[2] - 10.0f * GetSin(25), 1e-4f);
    // The effect's place is kept in the particle's position, while the corners stay relative to
    // it: the expected values in c contain no 5.
    EXPECT_EQ(link->position[0], 5.0f);
    for (size_t n = 1; n < hoops.particles.size(); ++n) {
        const CParticle* p = hoops.particles[n];
        // Particle n - 1 of a link 0 is the end of another chain, to which it must not be joined.
        if (p->index == 0) continue;
        const TLVertex* before = hoops.particles[n - 1]->vertices;
        EXPECT_EQ(p->vertices[0].x, before[1].x);
        EXPECT_EQ(p->vertices[2].z, before[3].z);
    }
    // The last far edge is kept in the effect itself and not looked up in the list. It is what the
    // next stepped link would start from.
    EXPECT_EQ(hoops.prevCorner1[0], hoops.particles.back()->vertices[1].x);

    // Drawing fills a link's texture span; link 0 keeps what it had.
    for (CParticle* p : hoops.particles) p->vertices[0].tu = -7.0f;
    hoops.Render();
    for (const CParticle* p : hoops.particles) {
        SCOPED_TRACE(testing::Message() << "link " << p->index << " of chain " << p->counter);
        if (p->index == 0) {
            EXPECT_EQ(p->vertices[0].tu, -7.0f);
        } else {
            // Link i shows the strip from (i - 1) / 21 to i / 21, so link 4 covers 3/21 to 4/21
            // and the texture runs on along the chain without a gap.
            EXPECT_FLOAT_EQ(p->vertices[0].tu, static_cast<float>(p->index - 1) / 21.0f);
            EXPECT_FLOAT_EQ(p->vertices[1].tu, static_cast<float>(p->index) / 21.0f);
        }
    }
    hoops.ReleaseParticles();
}

// Because the near edge comes from the last link stepped and not from index - 1, a hole in the
// chain is bridged by one longer link instead of reading a particle that was never made.
TEST_F(RangeMarkerTest, AChainWithAMissingLinkJoinsTheLinkSteppedBeforeIt) {
    // The pool refuses link 5 of the first chain.
    Ration([](int call) { return call == 5; });
    CMapChainEffect hoops;
    hoops.Init();
    ASSERT_EQ(hoops.particles.size(), 1259u);
    hoops.Process();
    // The list has no gap for the refused link: place 4 holds link 4 and place 5 already holds
    // link 6.
    const CParticle* before = hoops.particles[4];
    const CParticle* after = hoops.particles[5];
    ASSERT_EQ(after->index, 6);
    EXPECT_EQ(after->vertices[0].x, before->vertices[1].x);
    EXPECT_EQ(after->vertices[2].y, before->vertices[3].y);
    hoops.ReleaseParticles();
    EXPECT_EQ(ParticlesOut(), 0u);
}

// The three markers together, drawn by the real device.
class RangeMarkerFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(RangeMarkerFrameTest, CellQuadsASquareAndChainHoops) {
    WritePicture("effect/makibishi.bmp", 16, [](float u, float v) {
        const bool spike = std::fabs(std::fabs(u) - std::fabs(v)) < 0.25f && std::hypot(u, v) < 0.9f;
        return spike ? 0xFFE0E0F0u : 0xFF302838u;
    });
    WritePicture("effect/SquareRange.tga", 32, [](float u, float v) {
        const bool edge = std::max(std::fabs(u), std::fabs(v)) > 0.85f;
        return edge ? 0xFFFFFFFFu : 0x50FFFFFFu;
    });
    // The width is folded into four cells, each again running from -1 to 1: u = -0.75 becomes 0.25
    // / 0.5 x 2 - 1 = 0, the middle of the first cell. So the picture shows four rings side by
    // side.
    WritePicture("effect/hero_005.tga", 32, [](float u, float v) {
        const float cell = std::fmod(u + 1.0f, 0.5f) / 0.5f * 2.0f - 1.0f;
        const bool ring = std::fabs(std::hypot(cell, v * 1.6f) - 0.7f) < 0.25f;
        return ring ? 0xFFF0D070u : 0u;
    });

    AimCamera(20.0f, -35.0f, 230.0f, {0.0f, -10.0f, 0.0f});
    auto* unit = new CSkill(8301);
    unit->SetGid(8301);
    unit->range = 2;
    unit->pos[0] = -24.0f;
    unit->pos[2] = 0.0f;
    world.AddObject(unit);
    world.AddSkill(unit);

    CCellRangeEffect cells;
    // The owner id has to be set before Init, which makes the quads from the unit's range: 2 gives
    // the 25 checked below.
    cells.ownerId = 8301;
    std::copy_n(unit->pos, 3, cells.position);
    CSquareRangeEffect square;
    square.position[0] = 24.0f;
    CMapChainEffect hoops;
    cells.Init();
    square.Init();
    hoops.Init();
    // The look a frame gives the cells, as after the first drawn frame.
    for (CParticle* p : cells.particles) cells.ApplyIdLook(p);
    // After 40 steps the pulsing chains are still in their opening hold, so their links appear at
    // full alpha.
    for (int i = 0; i < 40; ++i) {
        cells.Process();
        square.Process();
        hoops.Process();
    }
    ASSERT_EQ(cells.particles.size(), 25u);
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            square.Render();
            cells.Render();
            hoops.Render();
        },
        0xFF283020);
    cells.ReleaseParticles();
    square.ReleaseParticles();
    hoops.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_range_markers", 3, 24));
}

}  // namespace range_marker_test
