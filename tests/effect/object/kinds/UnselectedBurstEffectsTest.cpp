// The burst, wall and casting kinds no id selects: a launcher registers an
// id for one and launches it like any other kind.
#include "KindLifeStage.h"
#include "EffectKindFrame.h"
#include "effect/object/CAllocator.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/kinds/UnselectedBurstEffects.h"
#include "gamestate/CMapPropertyMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace burst_test {

using tal::test::KindLifeStage;

// Ids nothing else registers.
constexpr int32_t kBurstTestId = 9801;

// Launches kinds that have no id of their own by registering one for them. It also fills the trig
// tables before a test runs and puts the map type flag back afterwards.
class BurstKind : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
    }
    void TearDown() override {
        // The flag is a global, so a test that sets it to 1 would otherwise halve the wedges in
        // the tests after it.
        g_mapTypeFlag = 0;
        KindLifeStage::TearDown();
    }
    template <class Kind>
    Kind* LaunchKind(int32_t id = kBurstTestId) {
        // An id is registered once and keeps its first kind. Launching another kind under the same
        // id would make the old one, and the cast would give null, so a test with several kinds
        // needs an id for each.
        if (!Effects().IsRegistered(id)) {
            auto* allocator = new CEffectAllocator<Kind>;
            // The manager takes the allocator over only when it accepts it. A refused one is still
            // ours to delete.
            if (!Effects().RegisterAllocator(id, allocator)) delete allocator;
        }
        return dynamic_cast<Kind*>(Launch(id));
    }
};

// Gives the launches of different kinds one signature, so a table can hold them as member
// pointers. LaunchKind itself returns a different pointer type for each kind.
class BurstLifeTest : public BurstKind {
public:
    template <class Kind>
    CEffect* Make(int32_t id) {
        return LaunchKind<Kind>(id);
    }
};

// Each kind lives its lifetime (the columns as long as their owner) and
// gives every particle back.
TEST_F(BurstLifeTest, EachKindLivesItsLifetimeAndGivesItsParticlesBack) {
    const struct {
        const char* kind;
        CEffect* (BurstLifeTest::*make)(int32_t);
        int lifeTime;
    } rows[] = {
        {"screen burst", &BurstLifeTest::Make<CScreenBurstEffect>, 40},
        {"glass panels", &BurstLifeTest::Make<CGlassPanelEffect>, 9999},
        {"light cylinders", &BurstLifeTest::Make<CLightCylinderEffect>, 100},
        {"flame dome", &BurstLifeTest::Make<CFlameDomeEffect>, 30},
        {"bouncing sparks", &BurstLifeTest::Make<CBouncingSparkEffect>, 50},
        {"lightning arcs", &BurstLifeTest::Make<CElectricEffect>, 300},
        {"flower casting", &BurstLifeTest::Make<CFlowerCastingEffect>, 400},
    };
    int32_t id = kBurstTestId;
    for (const auto& row : rows) {
        // A fresh id for each row, because an id stays bound to the kind first registered for it.
        CEffect* effect = (this->*row.make)(id++);
        ASSERT_NE(effect, nullptr) << row.kind;
        EXPECT_EQ(effect->lifeTime, row.lifeTime) << row.kind;
        // The manager lets it go in the tick after its last step.
        EXPECT_EQ(RunToEnd(effect, 10100), row.lifeTime + 1) << row.kind;
        EXPECT_EQ(ParticlesOut(), 0u) << row.kind;
    }
}

TEST_F(BurstKind, TheRibbonColumnsLiveWithTheirOwner) {
    auto* effect = LaunchKind<CRibbonColumnEffect>();
    ASSERT_NE(effect, nullptr);
    // Four columns of 22 segments each.
    EXPECT_EQ(effect->particles.size(), 88u);
    // The result -1 means the effect was still alive when the ticks ran out. The 1200 ticks reach
    // well past the age at which the columns sink, so sinking alone does not end the effect.
    EXPECT_EQ(RunToEnd(effect, 1200), -1);
    // Here the owner is taken away at tick 0, and the effect ends on the next.
    EXPECT_EQ(RunToEnd(effect, 10, 0), 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(BurstKind, TheMapTypeFlagHalvesTheBurstsCentreWedges) {
    for (const auto& [flag, centre] : {std::pair{0, 20u}, std::pair{1, 10u}}) {
        // Has to be set before Init, which decides the number of wedges. Only the centre is
        // halved, from 20 to 10, while the ring keeps its 10.
        g_mapTypeFlag = flag;
        CScreenBurstEffect effect;
        effect.Init();
        EXPECT_EQ(effect.ringParticles.size(), 10u) << flag;
        EXPECT_EQ(effect.centreParticles.size(), centre) << flag;
        effect.ReleaseParticles();
    }
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(BurstKind, BurstWedgesRiseToTheirCapAndFadeToNothingByTheEnd) {
    CScreenBurstEffect effect;
    effect.Init();
    const CParticle* ring = effect.ringParticles[0];
    const CParticle* centre = effect.centreParticles[0];
    int peakRing = 0, peakCentre = 0;
    // No manager runs this effect, so the test advances frameCount itself after each step, and
    // Process sees frames 0 to 39.
    for (; effect.frameCount < effect.lifeTime; ++effect.frameCount) {
        effect.Process();
        peakRing = std::max(peakRing, ring->alpha);
        peakCentre = std::max(peakCentre, centre->alpha);
        EXPECT_LE(ring->alpha, 170);
        EXPECT_LE(centre->alpha, 200);
    }
    // The checks in the loop only bound the values from above. The peaks show that the caps are
    // really reached.
    EXPECT_EQ(peakRing, 170);
    EXPECT_EQ(peakCentre, 200);
    EXPECT_LE(ring->alpha, 1);
    EXPECT_LE(centre->alpha, 1);
    effect.ReleaseParticles();
}

TEST_F(BurstKind, GlassPanelsStandSquareToTheOwnersFacingAndBreathe) {
    const struct {
        float facing;
        // The yaw is 180 minus the facing, brought into a full turn: 270 gives -90, which becomes
        // 270.
        float yaw;
    } rows[] = {{0.0f, 180.0f}, {90.0f, 90.0f}, {270.0f, 270.0f}};
    for (const auto& row : rows) {
        // The facing is read at launch, so it has to be set first.
        owner->angle = row.facing;
        auto* effect = LaunchKind<CGlassPanelEffect>();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->panelParticles.size(), 4u);
        ASSERT_NE(effect->strEffect, nullptr);
        // Panels 0 and 2 stand at right angles. The added 90 is not wrapped: a facing of 270 gives
        // 360 here, not 0.
        EXPECT_FLOAT_EQ(effect->panelParticles[0]->angle, row.yaw + 90.0f) << row.facing;
        EXPECT_FLOAT_EQ(effect->panelParticles[2]->angle, row.yaw) << row.facing;
        EXPECT_FLOAT_EQ(effect->panelParticles[2]->offset[0], 3.0f);
        Tick();  // frame 0 turns the breath downwards
        const CParticle* panel = effect->panelParticles[0];
        EXPECT_FLOAT_EQ(panel->fParam0, 40.25f);
        EXPECT_FLOAT_EQ(panel->speed, -0.25f);
        EXPECT_EQ(panel->alpha, 30);
        for (int i = 0; i < 60; ++i) Tick();
        EXPECT_EQ(panel->alpha, 180);
        // Cut short by hand, as the panels would live for 9999 ticks. The next row then starts
        // without an effect left over from this one.
        Effects().ClearAll();
        EXPECT_EQ(ParticlesOut(), 0u) << row.facing;
    }
}

TEST_F(BurstKind, CylinderSparksRiseOneEverySecondTickAndLeaveAfterThirty) {
    auto* effect = LaunchKind<CLightCylinderEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->ringParticles.size(), 30u);
    for (int i = 0; i < 10; ++i) Tick();
    // Ten ticks at one spark every second tick make five.
    EXPECT_EQ(effect->sparkSprites.size(), 5u);
    for (int i = 0; i < 50; ++i) Tick();
    // Fifteen sparks live at any time once the first have left.
    EXPECT_EQ(effect->sparkSprites.size(), 15u);
    for (const CSpriteParticle* spark : effect->sparkSprites) {
        EXPECT_LE(spark->age, 30);
        EXPECT_GE(spark->alpha, 0);
        EXPECT_LE(spark->alpha, 255);
    }
    // The rings turn ten degrees a tick and hold their cap.
    EXPECT_EQ(effect->ringParticles[0]->alpha, 16);
    // The cap differs from ring to ring: the first stops at 16 and the last at 64.
    EXPECT_EQ(effect->ringParticles[29]->alpha, 64);
    EXPECT_GE(RunToEnd(effect, 200), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(BurstKind, TheFlameDomeSwellsThenFadesOutByItsLastTick) {
    CFlameDomeEffect effect;
    effect.Init();
    EXPECT_EQ(effect.ringParticles.size(), 20u);
    EXPECT_EQ(effect.domeParticles.size(), 50u);
    int peak = 0;
    for (; effect.frameCount < effect.lifeTime; ++effect.frameCount) {
        effect.Process();
        peak = std::max(peak, effect.sharedAlpha);
        for (const CParticle* ring : effect.ringParticles) EXPECT_LE(ring->size, 12.0f);
    }
    EXPECT_EQ(peak, 240);  // 16 a tick for fifteen ticks, then 16 down
    // The life of 30 ticks splits evenly: fifteen steps up to 15 * 16 = 240 and fifteen down to
    // exactly 0.
    EXPECT_EQ(effect.sharedAlpha, 0);
    EXPECT_GT(effect.domeParticles[0]->size, 0.0f);
    effect.ReleaseParticles();
}

TEST_F(BurstKind, ColumnsRiseOneAfterAnotherAndSinkFromAgeEightHundred) {
    CRibbonColumnEffect effect;
    effect.Init();
    ASSERT_EQ(effect.particles.size(), 88u);
    // Picks segment 5 of column k, away from the two end segments: column 3 gives index 22 * 3 + 5
    // = 71.
    auto column = [&](int k) { return effect.particles[static_cast<size_t>(22 * k + 5)]; };
    // Column k starts to rise 200 - 30k ticks after Init.
    for (int t = 0; t < 115; ++t) effect.Process();
    EXPECT_FLOAT_EQ(column(0)->fParam0, 0.0f);
    EXPECT_GT(column(3)->fParam0, 0.0f);
    // 750 steps in all. Column k is 30k ticks ahead in age, so column 3 is at 840 and already
    // sinking, while column 0 is at 750 and still at its full 120.
    for (int t = 0; t < 635; ++t) effect.Process();
    EXPECT_LT(column(3)->speed, 120.0f);
    EXPECT_FLOAT_EQ(column(0)->speed, 120.0f);
    // The end segments are never drawn.
    effect.Render();
    EXPECT_EQ(effect.particles[0]->quad.quadVertices[0].diffuse, 0u);
    EXPECT_EQ(effect.particles[21]->quad.quadVertices[0].diffuse, 0u);
    EXPECT_NE(column(1)->quad.quadVertices[0].diffuse, 0u);
    effect.ReleaseParticles();
}

TEST_F(BurstKind, SparksFlyOutFallAndBounceOffTheGround) {
    // The owner stands in a hollow 20 below the flat ground: the sparks fall onto it.
    owner->pos[1] = 20.0f;
    auto* effect = LaunchKind<CBouncingSparkEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->sparkSprites.size(), 10u);
    std::vector<float> vertical;
    for (const CSpriteParticle* spark : effect->sparkSprites) {
        EXPECT_LT(spark->fParam3, 0.0f);  // upwards first
        vertical.push_back(spark->fParam3);
    }
    int bounces = 0;
    // One tick short of the life of 50, so the effect and its sparks are still there to be read
    // after the last step.
    for (int t = 0; t < 49; ++t) {
        Tick();
        size_t k = 0;
        for (const CSpriteParticle* spark : effect->sparkSprites) {
            EXPECT_TRUE(std::isfinite(spark->position[1]));
            // Only a bounce turns a fall back up.
            if (vertical[k] > 0.0f && spark->fParam3 < 0.0f) ++bounces;
            vertical[k++] = spark->fParam3;
        }
    }
    EXPECT_GT(bounces, 0);
    EXPECT_GE(RunToEnd(effect, 10), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(BurstKind, LightningThrowsItsArcsFromTheTwentiethTickAndCracklesAtTheTwentyFifth) {
    auto* effect = LaunchKind<CElectricEffect>();
    ASSERT_NE(effect, nullptr);
    // Twenty ticks run frames 0 to 19, which throw nothing. The next tick is frame 20 and brings
    // the first 640 arcs.
    for (int t = 0; t < 20; ++t) Tick();
    EXPECT_TRUE(effect->particles.empty());
    Tick();
    EXPECT_EQ(effect->particles.size(), 640u);
    for (int t = 0; t < 3; ++t) Tick();
    // Frames 20 to 23 have each added 640, and none has left yet: 4 * 640 = 2560.
    EXPECT_EQ(effect->particles.size(), 2560u);
    // Four ticks into the arcs it is still silent. Two more ticks run frames 24 and 25, and the
    // second of them plays the wave.
    EXPECT_TRUE(host.played.empty());
    Tick();
    Tick();
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\T_\xC0\xFC\xB1\xE2.wav");  // effect\T_전기.wav
    for (const CParticle* p : effect->particles) {
        EXPECT_GE(p->alpha, 0);
        for (const TLVertex& v : p->vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    EXPECT_GE(RunToEnd(effect, 400), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(BurstKind, FlowerPetalsSoundAtOnceAndOpenAsArches) {
    auto* effect = LaunchKind<CFlowerCastingEffect>();
    ASSERT_NE(effect, nullptr);
    // No tick has run yet, so the sound comes from the launch itself.
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\T_\xBE\xC8\xB6\xF4\xC7\xD1\xB8\xB6\xB9\xFD.wav");  // effect\T_안락한마법.wav
    EXPECT_EQ(effect->particles.size(), 168u);
    for (int t = 0; t < 30; ++t) Tick();
    const CParticle* top = effect->particles[10];  // the arch's highest segment
    EXPECT_EQ(top->alpha, 95);
    // Negative y is up: one corner of the top segment has risen off the ground while another stays
    // on it at 0.
    EXPECT_LT(top->vertices[1].y, -1.0f);
    EXPECT_FLOAT_EQ(top->vertices[3].y, 0.0f);
    EXPECT_GE(RunToEnd(effect, 500), 0);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(BurstKind, WithoutPoolsEveryKindRunsWithNothingToDraw) {
    // With the pools gone no particle can be had, so each kind goes through Init, Process, Render
    // and release with nothing in its lists.
    CEffectMemoryMgr::DestroyInstance();
    CScreenBurstEffect burst;
    CGlassPanelEffect glass;
    CLightCylinderEffect cylinders;
    CFlameDomeEffect dome;
    CRibbonColumnEffect columns;
    CBouncingSparkEffect sparks;
    CElectricEffect lightning;
    CFlowerCastingEffect flower;
    CEffect* kinds[] = {&burst, &glass, &cylinders, &dome, &columns, &sparks, &lightning, &flower};
    for (CEffect* kind : kinds) {
        kind->Init();
        for (int t = 0; t < 30; ++t) {
            kind->Process();
            kind->Render();
            ++kind->frameCount;
        }
        kind->ReleaseParticles();
    }
    // The fixture and later tests need the pools again. The new ones are bare, so each is wrapped
    // in a counting pool in place, or ParticlesOut would no longer see what is taken.
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    for (IEffectMemoryPool*& pool : CEffectMemoryMgr::GetInstance()->pools) pool = new tal::test::CountingPool(pool);
}

class BurstFrame : public tal::test::EffectKindFrameTest {};

TEST_F(BurstFrame, RingsDomePetalsAndColumns) {
    auto band = [](uint32_t rgb) {
        // The opacity depends only on v: 230 in the middle, 115 halfway out and 0 at the edge. The
        // shift binds tighter than the or, so it lands in the top byte above the colour.
        return [rgb](float, float v) { return static_cast<uint32_t>(230.0f * (1.0f - std::fabs(v))) << 24 | rgb; };
    };
    WritePicture("effect/ring_yellow.tga", 16, band(0xFFD040));
    WritePicture("effect/ring_blue.tga", 16, band(0x60A0FF));
    // Both coordinates are halved, so the edge of the picture takes the glow's value at 0.5 and
    // not its rim.
    WritePicture("effect/대폭발.tga", 32, [](float u, float v) { return Glow(0xFF6020, u * 0.5f, v * 0.5f, true); });
    WritePicture("effect/alpha_down.tga", 16, band(0xFFFFFF));
    AimCamera(0.0f, -30.0f, 170.0f, {0.0f, -15.0f, 0.0f});

    CFlameDomeEffect dome;
    dome.position[0] = -28.0f;
    dome.position[2] = 10.0f;
    CFlowerCastingEffect flower;
    flower.position[0] = 22.0f;
    flower.position[2] = 12.0f;
    CLightCylinderEffect cylinders;
    cylinders.position[0] = -5.0f;
    cylinders.position[2] = -30.0f;
    CRibbonColumnEffect columns;
    columns.position[0] = 40.0f;
    columns.position[2] = 45.0f;
    CEffect* kinds[] = {&dome, &flower, &cylinders, &columns};
    // Each kind is stopped at a moment when it shows: the dome at 10, still swelling before its
    // turn at 15, and the columns at 215, when the last of the four has been rising for 15 ticks
    // and the first for 105.
    const int steps[] = {10, 40, 40, 215};
    for (size_t k = 0; k < 4; ++k) {
        kinds[k]->Init();
        for (int t = 0; t < steps[k]; ++t) {
            kinds[k]->Process();
            ++kinds[k]->frameCount;
        }
    }
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEffect* kind : kinds) kind->Render();
        },
        0xFF101418);
    // Given back by hand, since these effects live on the stack and no manager ends them.
    for (CEffect* kind : kinds) kind->ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_burst_kinds", 3, 24));
}

}  // namespace burst_test
