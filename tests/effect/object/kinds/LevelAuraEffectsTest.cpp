// The level auras: the level-99 rings and sparkles with their rising sparks,
// the level-150 bubble ribbons, discs and shock waves, their colours by id,
// the lightning aura, their life with the owner and one drawn frame.
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "actor/CGameActor.h"
#include "effect/object/kinds/LevelAuraEffects.h"
#include "effect/prim/PrimRandom.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace aura_test {

using tal::test::KindLifeStage;

// The kinds' stage with a renderer that queues without a device and a camera
// the kinds read their angles from.
class AuraStage : public KindLifeStage {
protected:
    // The base SetUp comes first because it creates the managers and the owner that the launches
    // rely on. The trig tables must be filled before an effect is built, since the tests compare
    // corners and matrices with GetSin and GetCos.
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        // A fixed seed makes the random start heights, angles and new targets the same in each
        // run, so a range check that fails once fails again.
        tal::SeedPrimRand(11);
        renderer.SetSize(640, 480);
        g_renderer = &renderer;
        host.view = &view;
        view.longitude = 0.0f;
        view.latitude = -30.0f;
        view.viewMatrix.LookAt({3.0f, -40.0f, -60.0f}, {3.0f, -5.0f, 4.0f}, {0.0f, 1.0f, 0.0f});
    }
    // The globals point at members of this fixture, so they are cleared here, before the renderer
    // and the view are destroyed with it. The base tears down last because it destroys the
    // managers.
    void TearDown() override {
        renderer.ClearRenderLists();
        g_renderer = nullptr;
        host.view = nullptr;
        KindLifeStage::TearDown();
    }
    // Sums the plain and the keyed faces of each list, so a test can count quads without knowing
    // which list a kind queues into. The count grows with each Render until ClearRenderLists is
    // called.
    size_t QueuedCount() const {
        size_t n = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list)
            n += renderer.FaceList(list).size() + renderer.KeyedList(list).size();
        return n;
    }
    // Tests compare the returned pointer with a particle's texture, which works only while the
    // manager gives the same object for the same name.
    static CTexture* Texture(const char* name) { return CTexMgr::GetInstance().GetTexture(name, 0, 0); }
    // Exact comparison is intended: a joined corner has to be the same position as its
    // neighbour's, not one merely close to it. Only the position counts, so texture coordinates
    // may differ.
    static bool SameCorner(const TLVertex& a, const TLVertex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    CRenderer renderer{nullptr, nullptr};
    CView view;
};

// Refuses every n-th particle, as a pool that cannot grow would.
class RefusingPool : public IEffectMemoryPool {
public:
    // Takes ownership of the wrapped pool. The value of every must not be 0, because Allocate
    // divides by it, and 1 would refuse every request.
    RefusingPool(IEffectMemoryPool* inner, int every) : inner_(inner), every_(every) {}
    ~RefusingPool() override { delete inner_; }
    // The counter goes up before the test and counts refused requests too. With every at 5,
    // requests 5, 10 and 15 return null and the others go to the wrapped pool.
    CParticle* Allocate() override { return ++asked_ % every_ == 0 ? nullptr : inner_->Allocate(); }
    // Hands the wrapped pool back; the wrapper is then empty.
    IEffectMemoryPool* TakeInner() {
        // Clearing the pointer stops the destructor from deleting a pool that is in use again.
        // After this, Allocate, Free and FreeCount must not be called, as they would go through a
        // null pointer.
        IEffectMemoryPool* inner = inner_;
        inner_ = nullptr;
        return inner;
    }
    void Free(CParticle* particle) override { inner_->Free(particle); }
    std::size_t FreeCount() const override { return inner_->FreeCount(); }

private:
    IEffectMemoryPool* inner_;
    int every_;
    int asked_ = 0;
};

// ---- Level 99 -------------------------------------------------------------------

TEST_F(AuraStage, Level99BuildsTwoSparklesAndThreeRibbonRingsOfTwentyTwoSegments) {
    // The cast gives null both when the launch fails and when the id makes another kind, so the
    // one assertion below covers both.
    auto* aura = dynamic_cast<CLevel99Effect*>(Launch(200));
    ASSERT_NE(aura, nullptr);
    ASSERT_EQ(aura->sparkles.size(), 2u);
    ASSERT_EQ(aura->rings.size(), 66u);
    EXPECT_EQ(ParticlesOut(), 68u);
    for (int j = 0; j < 2; ++j) {
        const CParticle* s = aura->sparkles[static_cast<size_t>(j)];
        EXPECT_EQ(s->texture, Texture("effect\\pikapika2.bmp"));
        EXPECT_EQ(s->renderFlags, 13);
        EXPECT_EQ(s->alpha, 200);
        // The two sparkles start half a turn apart in phase, 0 and 180, and 22 degrees apart in
        // angle.
        EXPECT_EQ(s->angle, 22.0f * static_cast<float>(j));
        EXPECT_EQ(s->iParam1, 180 * j);
        EXPECT_EQ(s->size, 9.0f);
    }
    struct Ring {
        int tilt;
        float start, speed, size;
    };
    const Ring expected[3] = {{55, 0.0f, 15.0f, 3.9f}, {50, 90.0f, 13.0f, 4.1f}, {45, 180.0f, 11.0f, 4.3f}};
    for (size_t n = 0; n < 66; ++n) {
        const CParticle* p = aura->rings[n];
        // The rings lie one after another in the vector, 22 segments each. Entry 47 is therefore
        // ring 2, segment 3.
        const int k = static_cast<int>(n / 22), i = static_cast<int>(n % 22);
        SCOPED_TRACE(n);
        EXPECT_EQ(p->counter, k);
        EXPECT_EQ(p->index, i);
        EXPECT_EQ(p->iParam1, expected[k].tilt);
        EXPECT_EQ(p->angle, expected[k].start);
        EXPECT_EQ(p->speed, expected[k].speed);
        EXPECT_FLOAT_EQ(p->size, expected[k].size);
        EXPECT_EQ(p->alpha, 120);
        EXPECT_EQ(p->red, 100);
        EXPECT_EQ(p->blue, 255);
        EXPECT_EQ(p->texture, Texture("effect\\ring_blue.tga"));
        // The inner edge lies on the ring's radius, 15 degrees a segment.
        const int theta = (15 * i + static_cast<int>(expected[k].start)) % 360;
        // Ring 1, segment 20 gives 15 * 20 + 90 = 390, which is 30 degrees after the remainder.
        // The last segment ends at 15 * 21 = 315 degrees from the start, so a ribbon leaves 45
        // degrees open.
        EXPECT_NEAR(p->vertices[3].x, p->size * GetCos(theta), 1e-4f);
        EXPECT_NEAR(p->vertices[3].z, p->size * GetSin(theta), 1e-4f);
        EXPECT_EQ(p->vertices[3].y, 0.0f);
        if (i == 0) {
            // Nothing to join: the unit-quad corners stay.
            EXPECT_EQ(p->vertices[0].x, -1.0f);
            EXPECT_EQ(p->vertices[2].y, -1.0f);
        } else {
            // Corners 1 and 3 are the leading edge of a segment, and the next segment takes them
            // over as its corners 0 and 2. That shared edge is what keeps the ribbon free of gaps.
            const CParticle* before = aura->rings[n - 1];
            EXPECT_TRUE(SameCorner(p->vertices[0], before->vertices[1]));
            EXPECT_TRUE(SameCorner(p->vertices[2], before->vertices[3]));
        }
    }
}

TEST_F(AuraStage, Level99DrawsBothSparklesAndEverySegmentButEachRingsFirst) {
    auto* aura = dynamic_cast<CLevel99Effect*>(Launch(200));
    ASSERT_NE(aura, nullptr);
    aura->Process();
    aura->Render();
    // Segment 0 of a ring has no neighbour to join and is left out, so each ring queues 21 quads:
    // 2 + 63 = 65 in all.
    EXPECT_EQ(QueuedCount(), 2u + 3u * 21u);
    // The texture runs once along each ribbon.
    const CParticle* last = aura->rings[21];
    // Segment i covers the texture from (i - 1) / 21 to i / 21, so segment 21, the last one, runs
    // from 20/21 to 1.
    EXPECT_FLOAT_EQ(last->quad.quadVertices[0].tu, 20.0f / 21.0f);
    EXPECT_FLOAT_EQ(last->quad.quadVertices[1].tu, 1.0f);
}

TEST_F(AuraStage, Level99SparklesPulseOnTheGroundAndRingsTurnByThreePlusTheirNumber) {
    auto* aura = dynamic_cast<CLevel99Effect*>(Launch(200));
    ASSERT_NE(aura, nullptr);
    CParticle* sparkle = aura->sparkles[1];
    // Set just short of a full turn, so that one step shows the phase wrapping to 0 instead of
    // reaching 360.
    sparkle->iParam1 = 357;
    aura->Process();
    EXPECT_EQ(sparkle->iParam1, 0);
    // Flat on the ground: the quad's y axis is turned into depth.
    const float s = 9.0f * 0.1f + 9.0f;  // sin 0 = 0
    // The turn about the vertical axis splits the width between these two entries. Their combined
    // length is the scale whatever the angle is, here 9.9.
    EXPECT_NEAR(std::hypot(sparkle->localMatrix.m[0][0], sparkle->localMatrix.m[0][2]), s, 1e-3f);
    EXPECT_NEAR(sparkle->localMatrix.m[1][1], 0.0f, 1e-3f);
    // Entries 0, 22 and 44 are the first segments of the rings. From starts of 0, 90 and 180 they
    // reach 3, 94 and 185 after one step.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(aura->rings[static_cast<size_t>(22 * k)]->angle, 90.0f * k + 3.0f + k);

    // Hours of turning: the angle stays within a turn and keeps moving.
    CParticle* ring = aura->rings[0];
    // 358 + 3 is 361, which has to come back as 1.
    ring->angle = 358.0f;
    aura->Process();
    EXPECT_EQ(ring->angle, 1.0f);
    // 16777216 is 2 to the power 24, from where a float can no longer hold every whole number and
    // small steps get rounded. Its remainder on 360 is 136, so the next angle lands near 139, far
    // enough from the wrap for the second step to be checked as a plain + 3.
    ring->angle = 16777216.0f;
    aura->Process();
    const float after = ring->angle;
    aura->Process();
    EXPECT_LT(after, 360.0f);
    EXPECT_EQ(ring->angle, after + 3.0f);
}

TEST_F(AuraStage, TheLightningAuraReplacesTheOwnersAurasAndTintsEveryParticle) {
    ASSERT_NE(Launch(1022), nullptr);
    ASSERT_NE(Launch(1023), nullptr);
    // No tick runs between this call and the lookups below, so the two old auras must be gone from
    // the owner, and the new one found, as soon as the call returns.
    Effects().LaunchLightningOnActor(owner, true, 0);
    EXPECT_EQ(Effects().FindOwnerEffect(kOwner, 1022), nullptr);
    EXPECT_EQ(Effects().FindOwnerEffect(kOwner, 1023), nullptr);
    auto* aura = dynamic_cast<CLevel99Effect*>(Effects().FindOwnerEffect(kOwner, 200));
    ASSERT_NE(aura, nullptr);
    // This copies pointers only. The particles still belong to the aura.
    std::vector<CParticle*> all = aura->sparkles;
    all.insert(all.end(), aura->rings.begin(), aura->rings.end());
    ASSERT_EQ(all.size(), 68u);
    for (const CParticle* p : all) {
        EXPECT_EQ(p->texture, Texture("effect\\번개3.bmp"));
        EXPECT_EQ(p->red, 80);
        EXPECT_EQ(p->green, 80);
        EXPECT_EQ(p->blue, 255);
    }
    // With the aura there, the blue level-150 pair is refused.
    EXPECT_EQ(Launch(978), nullptr);
    EXPECT_EQ(Launch(979), nullptr);
}

TEST_F(AuraStage, AColourOutsideAByteIsHeldAndMinusOneKeepsTheComponent) {
    auto* aura = dynamic_cast<CLevel99Effect*>(Launch(200));
    ASSERT_NE(aura, nullptr);
    // One call covers the three cases: -1 leaves the ring's own red of 100, 300 is cut to 255 and
    // -50 is raised to 0. Of the negative values here, only -1 means keep.
    aura->SetColor(-1, 300, -50);
    const CParticle* ring = aura->rings[5];
    EXPECT_EQ(ring->red, 100);
    EXPECT_EQ(ring->green, 255);
    EXPECT_EQ(ring->blue, 0);
}

// ---- Level 99 sparks --------------------------------------------------------------

TEST_F(AuraStage, SparkCompanionsMakeSixteenHiddenSparksInTheirOwnLook) {
    struct Case {
        int32_t id;
        int32_t flags;
        const char* texture;
        float size;
        int16_t red;
    };
    const Case cases[] = {{976, 5, "effect\\whitelight.tga", 1.8f, 80}, {977, 13, "effect\\freezing_circle.bmp", 0.55f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* sparks = dynamic_cast<CLevel99SparkEffect*>(Launch(c.id));
        ASSERT_NE(sparks, nullptr);
        ASSERT_EQ(sparks->sparkParticles.size(), 16u);
        std::set<int> slots;
        for (const CParticle* p : sparks->sparkParticles) {
            // This sum is the spark's row in the sparks array; index 1 with counter 2 gives row 9.
            // Sixteen different sums prove that no two particles move the same spark.
            slots.insert(p->index + 4 * p->counter);
            EXPECT_EQ(p->renderFlags, c.flags);
            EXPECT_EQ(p->texture, Texture(c.texture));
            EXPECT_EQ(p->size, c.size);
            EXPECT_EQ(p->red, c.red);
            EXPECT_EQ(p->alpha, 0);
            EXPECT_EQ(p->speed, 0.15f);
            EXPECT_GE(p->fParam3, 0.0f);
            EXPECT_LT(p->fParam3, 360.0f);
        }
        EXPECT_EQ(slots.size(), 16u);
        // Element 0 is the sideways offset and element 1 the height. Heights grow downwards, so a
        // start from 0 up to 100 lies at or below the feet, which is why the particles begin with
        // alpha 0.
        for (const auto& spark : sparks->sparks) {
            EXPECT_EQ(spark[0], 0.0f);
            EXPECT_GE(spark[1], 0.0f);
            EXPECT_LT(spark[1], 100.0f);
        }
        // Each spark quad is queued twice a frame.
        sparks->Process();
        // Quads left from the case before would be counted again without this.
        renderer.ClearRenderLists();
        sparks->Render();
        EXPECT_EQ(QueuedCount(), 32u);
    }
}

TEST_F(AuraStage, ASparkShowsOnceItHasRisenAboveTheFeetAndRestartsPastThirty) {
    auto* sparks = dynamic_cast<CLevel99SparkEffect*>(Launch(976));
    ASSERT_NE(sparks, nullptr);
    CParticle* p = sparks->sparkParticles[0];
    float* spark = sparks->sparks[0];
    struct Case {
        float y;
        int alphaBefore;
        float yAfter;
        int alphaAfter;
    };
    // Each row is a single step of 0.15 upwards, which lowers y. A step ending at -0.15 leaves the
    // spark hidden, and the one ending at -0.3 sets it to 255 with no fade in. Near the top it
    // loses 4 a step and stops at 0, so 2 becomes 0 and not -2.
    const Case cases[] = {
        {0.0f, 0, -0.15f, 0},       // waits below the feet, hidden
        {-0.15f, 0, -0.3f, 255},    // risen: shown at once
        {99.0f, 0, 98.85f, 0},      // far below: still waiting
        {-25.0f, 255, -25.15f, 251},  // near the top it fades
        {-25.0f, 2, -25.15f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        spark[1] = c.y;
        p->alpha = c.alphaBefore;
        // Called directly instead of through Process, so that one spark takes exactly one step
        // from the values just set.
        ASSERT_TRUE(sparks->UpdateSpark(p));
        EXPECT_FLOAT_EQ(spark[1], c.yAfter);
        EXPECT_EQ(p->alpha, c.alphaAfter);
    }
    // Above -30 it starts again somewhere below the feet, in the middle.
    spark[0] = 4.0f;
    spark[1] = -30.5f;
    p->alpha = 120;
    ASSERT_TRUE(sparks->UpdateSpark(p));
    EXPECT_EQ(spark[0], 0.0f);
    EXPECT_EQ(p->alpha, 0);
    // The bound is -0.15 and not 0, which allows for a new start at 0 that has already taken its
    // first step.
    EXPECT_GE(spark[1], -0.15f);
    // A particle naming no spark is left alone.
    p->counter = 9;
    // Counter 9 gives a row of at least 36, well past the sixteen sparks, so the call has to
    // report false.
    EXPECT_FALSE(sparks->UpdateSpark(p));
}

TEST_F(AuraStage, AWanderingSparkDrawsANewTargetWhenItIsWithinThreeDegrees) {
    auto* sparks = dynamic_cast<CLevel99SparkEffect*>(Launch(977));
    ASSERT_NE(sparks, nullptr);
    CParticle* p = sparks->sparkParticles[5];
    // The row has to be worked out from the particle's index and counter, since these, not its
    // place in the vector, name the spark.
    float* spark = sparks->sparks[p->index + 4 * p->counter];
    struct Case {
        float current, target;
        float currentAfter;
        float targetLow, targetHigh;  // the new target's range (same values: kept)
    };
    // The step is uneven: + 3 when the target is above the current angle, - 2 when it is below or
    // equal. A new target is drawn around the angle before the step, so from 100 with target 102
    // the angle goes to 103 while the target falls in 0 to 99. Equal angles count as close below,
    // hence -2 and 359 in the last row.
    const Case cases[] = {
        {100.0f, 200.0f, 103.0f, 200.0f, 200.0f},  // far: keeps its target, turns by 3
        {100.0f, 40.0f, 98.0f, 40.0f, 40.0f},      // far below: turns back by 2
        {100.0f, 102.0f, 103.0f, 0.0f, 99.0f},     // close above: a target below the current
        {100.0f, 99.0f, 98.0f, 260.0f, 359.0f},    // close below: a target from the top down
        {0.0f, 1.0f, 3.0f, 0.0f, 0.0f},            // current 0: the new target is 0
        {0.0f, 0.0f, -2.0f, 359.0f, 359.0f},       // ... or 359
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        // This height lies between the feet and the fading zone. A restart would put the offset
        // back to 0 and spoil the side step measured below.
        spark[1] = -5.0f;
        p->fParam0 = c.current;
        p->fParam2 = c.target;
        p->fParam1 = 90.0f;
        p->fParam3 = 200.0f;
        const float x = spark[0];
        ASSERT_TRUE(sparks->UpdateSpark(p));
        EXPECT_EQ(p->fParam0, c.currentAfter);
        // Where low and high are the same number, the two checks together demand that exact
        // target.
        EXPECT_GE(p->fParam2, c.targetLow);
        EXPECT_LE(p->fParam2, c.targetHigh);
        // The side step follows the sine of the new angle, even one just below 0.
        EXPECT_NEAR(spark[0] - x, GetSin(static_cast<int>(c.currentAfter)) * 0.15f, 1e-5f);
    }
}

// ---- Level 150 --------------------------------------------------------------------

TEST_F(AuraStage, Level150BuildsTwoSetsOfRibbonsAndFourDiscsColouredById) {
    struct Case {
        int32_t id;
        int16_t ribbon[3];
        int16_t disc2[3];
        int16_t disc3[3];
    };
    const Case cases[] = {
        {978, {100, 100, 255}, {105, 105, 255}, {35, 35, 255}},
        {1022, {255, 255, 100}, {255, 255, 105}, {255, 255, 35}},
        {1226, {255, 155, 155}, {255, 155, 155}, {255, 55, 55}},
    };
    // One alpha for each ring of 22 segments, in two sets of four that fall by 45 a ring. Entry
    // 100 is ring 4, the first of the second set: alpha 160 and counter 0.
    const int alphas[8] = {180, 135, 90, 45, 160, 115, 70, 25};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* aura = dynamic_cast<CLevel150Effect*>(Launch(c.id));
        ASSERT_NE(aura, nullptr);
        ASSERT_EQ(aura->ribbons.size(), 176u);
        ASSERT_EQ(aura->discs.size(), 4u);
        for (size_t n = 0; n < 176; ++n) {
            const CParticle* p = aura->ribbons[n];
            EXPECT_EQ(p->alpha, alphas[n / 22]);
            EXPECT_EQ(p->counter, static_cast<int>(n / 22) % 4);
            // Counters 0 to 3 give starts of 180, 270, 0 and 90, a quarter turn apart.
            EXPECT_EQ(p->angle, static_cast<float>((180 + 90 * p->counter) % 360));
            EXPECT_EQ(p->speed, 30.0f - static_cast<float>(p->counter));
            EXPECT_EQ(p->red, c.ribbon[0]);
            EXPECT_EQ(p->green, c.ribbon[1]);
            EXPECT_EQ(p->blue, c.ribbon[2]);
            EXPECT_EQ(p->vertices[3].y, 5.0f);
        }
        for (size_t n = 0; n < 4; ++n) {
            const CParticle* d = aura->discs[n];
            // Discs 0 and 1 share one look and discs 2 and 3 the other. Within a pair the phases
            // are 0 and 180.
            const int16_t* rgb = n < 2 ? c.disc2 : c.disc3;
            EXPECT_EQ(d->red, rgb[0]);
            EXPECT_EQ(d->green, rgb[1]);
            EXPECT_EQ(d->blue, rgb[2]);
            EXPECT_EQ(d->fParam1, n < 2 ? 11.0f : 18.0f);
            EXPECT_EQ(d->texture, Texture(n < 2 ? "effect\\emp shock.tga" : "effect\\cir0002.tga"));
            EXPECT_EQ(d->iParam1, 180 * static_cast<int>(n % 2));
        }
        // Empties the manager before the next id is launched, and lets the particle count at the
        // end of the test come down to 0.
        Effects().ClearAll();
    }
    // The kind under an id outside its three stays white.
    CLevel150Effect plain;
    // The id has to be set before Init, which picks the colours by it.
    plain.effectId = 4000;
    plain.Init();
    EXPECT_EQ(plain.ribbons[3]->blue, 255);
    EXPECT_EQ(plain.ribbons[3]->red, 255);
    EXPECT_EQ(plain.discs[0]->green, 255);
    // This effect was never given to the manager, so the test must hand its particles back itself.
    plain.ReleaseParticles();
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(AuraStage, Level150RibbonsPlayATwentySevenFrameBubbleAnimationByAge) {
    auto* aura = dynamic_cast<CLevel150Effect*>(Launch(978));
    ASSERT_NE(aura, nullptr);
    CParticle* p = aura->ribbons[4];
    // The frame number is the age modulo 27, plus 1. Age 40 leaves 13 and shows frame 14, and age
    // 27 is back at frame 1.
    const struct {
        int age;
        const char* frame;
    } cases[] = {{0, "effect\\W_bubble01.tga"}, {26, "effect\\W_bubble27.tga"}, {27, "effect\\W_bubble01.tga"},
                 {40, "effect\\W_bubble14.tga"}};
    for (const auto& c : cases) {
        p->age = c.age;
        // Render alone picks the texture from the age. Process is not called, so the age set above
        // is the one used.
        aura->Render();
        EXPECT_EQ(p->texture, Texture(c.frame)) << c.age;
    }
    // Each ring's first segment is not drawn.
    renderer.ClearRenderLists();
    aura->Render();
    // Eight rings of 21 drawn segments and the four discs make 172.
    EXPECT_EQ(QueuedCount(), 8u * 21u + 4u);
}

TEST_F(AuraStage, Level150RibbonsFadeThenStartAgainNarrowerAndBrighten) {
    auto* aura = dynamic_cast<CLevel150Effect*>(Launch(1022));
    ASSERT_NE(aura, nullptr);
    CParticle* p = aura->ribbons[22 + 3];  // ring 1 of the first set: alpha 135
    aura->Process();
    EXPECT_EQ(p->alpha, 132);
    EXPECT_EQ(p->iParam1, 79);
    EXPECT_FLOAT_EQ(p->size, 3.57f);
    // Its vertical extent follows sin(phase) against the height it was built with.
    const float built = GetSin(27) * 29.0f * 0.15f + 29.0f;
    // The corners already carry the built height, about 30.97, so the scale divides it out again.
    // For a height of 29 at phase 79 the result is about 0.919, which draws the ribbon about 28.47
    // high.
    EXPECT_NEAR(p->localMatrix.m[1][1], GetSin(79) * 29.0f / built, 1e-5f);
    EXPECT_NEAR(p->localMatrix.m[0][0], 0.5f * 3.57f, 1e-5f);

    // Less than one fade step of 3 is left, so alpha stops at 0 and the ribbon starts again within
    // the same Process. The next call already brightens it by 10.
    p->alpha = 2;
    aura->Process();
    EXPECT_EQ(p->alpha, 0);
    EXPECT_FLOAT_EQ(p->size, 2.87f);
    EXPECT_EQ(p->iParam1, 74);
    aura->Process();
    EXPECT_EQ(p->alpha, 10);
    EXPECT_EQ(p->iParam1, 73);
    // Once the phase is down at 10 the ribbon starts again.
    p->iParam1 = 10;
    p->size = 3.6f;
    // Alpha is kept far from 0 so that only the phase can cause this restart.
    p->alpha = 90;
    aura->Process();
    EXPECT_EQ(p->alpha, 0);
    EXPECT_FLOAT_EQ(p->size, 2.87f);
}

TEST_F(AuraStage, Level150ShockWavesStartOneAfterAnotherInTheirColours) {
    struct Case {
        int32_t id;
        int16_t waves[4][3];
    };
    const Case cases[] = {
        {979, {{105, 105, 255}, {5, 5, 255}, {55, 55, 255}, {155, 155, 255}}},
        {1023, {{255, 255, 105}, {255, 255, 5}, {255, 255, 55}, {255, 255, 155}}},
        {1227, {{255, 105, 105}, {255, 5, 5}, {255, 55, 55}, {255, 155, 155}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* shocks = dynamic_cast<CLevel150SubEffect*>(Launch(c.id));
        ASSERT_NE(shocks, nullptr);
        ASSERT_EQ(shocks->shocks.size(), 8u);
        for (const CParticle* p : shocks->shocks) {
            // Counters 0 to 3 give ages of 0, -20, -40 and -60, so each wave waits 20 ticks longer
            // than the one before.
            EXPECT_EQ(p->age, -20 * p->counter);
            EXPECT_EQ(p->red, c.waves[p->counter][0]);
            EXPECT_EQ(p->green, c.waves[p->counter][1]);
            EXPECT_EQ(p->blue, c.waves[p->counter][2]);
        }
        Effects().ClearAll();
    }

    auto* shocks = dynamic_cast<CLevel150SubEffect*>(Launch(979));
    ASSERT_NE(shocks, nullptr);
    // A wave moves only after its age has counted up past 0.
    for (int tick = 0; tick < 22; ++tick) shocks->Process();
    for (const CParticle* p : shocks->shocks) {
        if (p->counter == 0) {
            // The first call sees age 0 and does not move the wave, so 22 calls make 21 growth
            // steps of 2 percent: 10 becomes about 15.16.
            EXPECT_NEAR(p->fParam0, 10.0f * std::pow(1.02f, 21.0f), 1e-3f);
        } else if (p->counter == 1) {
            EXPECT_NEAR(p->fParam0, 10.0f * 1.02f, 1e-5f);  // one step at age 1
        } else {
            // Waves 2 and 3 are still waiting after 22 calls, at ages -18 and -38.
            EXPECT_EQ(p->fParam0, 10.0f);
            EXPECT_EQ(p->age, 22 - 20 * p->counter);
        }
    }
    // Past twice its size it fades, then starts again small.
    CParticle* first = shocks->shocks[0];
    // Waves start at 10, so 20 is the edge of twice the size and the next step passes it.
    first->fParam0 = 20.0f;
    first->alpha = 100;
    shocks->Process();
    EXPECT_EQ(first->alpha, 97);
    // Exactly one fade step is left. Reaching 0 restarts the wave in the same call, so alpha reads
    // 200 and never shows as 0 here.
    first->alpha = 3;
    shocks->Process();
    EXPECT_EQ(first->alpha, 200);
    EXPECT_EQ(first->fParam0, 10.0f);
    // Upright, ten units above the feet.
    EXPECT_NEAR(first->localMatrix.m[3][1], -10.0f, 1e-5f);
}

TEST_F(AuraStage, SetDestBlendReachesEveryParticleOfALevel150AuraAndMinusOneNone) {
    auto* aura = dynamic_cast<CLevel150Effect*>(Launch(1226));
    auto* shocks = dynamic_cast<CLevel150SubEffect*>(Launch(1227));
    ASSERT_NE(aura, nullptr);
    ASSERT_NE(shocks, nullptr);
    std::vector<CParticle*> all = aura->ribbons;
    all.insert(all.end(), aura->discs.begin(), aura->discs.end());
    all.insert(all.end(), shocks->shocks.begin(), shocks->shocks.end());
    // The -1 calls come first, while the particles still have the blend of 2 they were built with.
    // After the calls with 6, a kept value could no longer be told from the built one.
    aura->SetDestBlend(-1);
    shocks->SetDestBlend(-1);
    for (const CParticle* p : all) EXPECT_EQ(p->destBlend, 2);
    aura->SetDestBlend(6);
    shocks->SetDestBlend(6);
    for (const CParticle* p : all) EXPECT_EQ(p->destBlend, 6);
}

// ---- Every aura: life with the owner, a short pool ----------------------------------

TEST_F(AuraStage, EveryAuraLivesAsLongAsItsOwnerAndGivesEveryParticleBack) {
    for (int32_t id : {200, 976, 977, 978, 979, 1022, 1023, 1226, 1227}) {
        SCOPED_TRACE(id);
        // The round before ended by removing the owner, which left the pointer null. The new actor
        // takes the same id, so Launch works unchanged.
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        CEffect* aura = Launch(id);
        ASSERT_NE(aura, nullptr);
        // It follows the owner.
        owner->pos[0] = 5.0f;
        Tick();
        EXPECT_EQ(aura->position[0], 5.0f);
        EXPECT_EQ(RunToEnd(aura, 300), -1) << "never ends by itself";
        // Owner tick 0 takes the owner away before the first tick, and the aura must then leave
        // within 10. From here on the pointer may name a deleted effect; RunToEnd only compares it
        // and never reads through it.
        EXPECT_GE(RunToEnd(aura, 10, 0), 0);
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

TEST_F(AuraStage, ASegmentThePoolCannotGiveIsSkippedAndTheNextJoinsTheLastOneBuilt) {
    auto& pools = CEffectMemoryMgr::GetInstance()->pools;
    // The wrapper goes around the counting pool already in the slot, so the particles it does hand
    // out are still counted.
    auto* refusing = new RefusingPool(pools[CEffectMemoryMgr::kParticlePool], 5);
    pools[CEffectMemoryMgr::kParticlePool] = refusing;
    auto* aura = dynamic_cast<CLevel99Effect*>(Launch(200));
    ASSERT_NE(aura, nullptr);
    EXPECT_LT(aura->rings.size(), 66u);
    for (size_t n = 1; n < aura->rings.size(); ++n) {
        const CParticle* p = aura->rings[n];
        // A ring's first segment joins nothing. If that segment is itself refused, the ring's next
        // one is held to the same rule and must join the last segment of the ring before.
        if (p->index == 0) continue;
        EXPECT_TRUE(SameCorner(p->vertices[0], aura->rings[n - 1]->vertices[1])) << n;
    }
    // Runs the shortened aura through logic and drawing, to show that neither needs the full 66
    // segments.
    for (int tick = 0; tick < 3; ++tick) Tick();
    // The order matters: the aura gives its particles back through the wrapper, then the counting
    // pool returns to its slot, and only then is the wrapper deleted. ParticlesOut casts each slot
    // to CountingPool, so it must not run while the wrapper is still there.
    Effects().ClearAll();
    pools[CEffectMemoryMgr::kParticlePool] = refusing->TakeInner();
    delete refusing;
    EXPECT_EQ(ParticlesOut(), 0u);
}

// ---- One drawn frame ------------------------------------------------------------------

class AuraFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(AuraFrameTest, ALevel99AuraBesideARedLevel150Aura) {
    // A soft ring band, sparkle stars, sparks and bubbles in their colours.
    WritePicture("effect/ring_blue.tga", 32, [](float, float v) {
        // Opacity is highest along the middle of the band and falls to 0 at v = -1 and v = 1. The
        // colour stays white, so the tint comes from the particle.
        const float k = 1.0f - std::fabs(v);
        return static_cast<uint32_t>(230.0f * k) << 24 | 0xFFFFFFu;
    });
    WritePicture("effect/pikapika2.bmp", 32, [](float u, float v) {
        // The smaller of the two distances is 0 along both axes, which gives a star with four
        // points. An arm fades out a sixth of a unit from its axis, and the whole star at distance
        // 1 from the centre.
        const float star = std::min(std::fabs(u), std::fabs(v));
        const float k = std::max(0.0f, 1.0f - star * 6.0f) * std::max(0.0f, 1.0f - std::hypot(u, v));
        const auto c = static_cast<uint32_t>(255.0f * k);
        return 0xFF000000u | c << 16 | c << 8 | std::min(255u, c + 40u);
    });
    WritePicture("effect/whitelight.tga", 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, true); });
    WritePicture("effect/freezing_circle.bmp", 16, [](float u, float v) { return Glow(0x80C0FF, u, v, false); });
    for (int frame = 1; frame <= 27; ++frame) {
        char name[40];
        // The two-digit number has to match the names the ribbons ask for, W_bubble01 to
        // W_bubble27.
        std::snprintf(name, sizeof name, "effect/W_bubble%02d.tga", frame);
        // Moves the bubble's centre to v = shift - 0.5, from about -0.46 in frame 1 to 0.5 in
        // frame 27, so each frame is a different picture.
        const float shift = static_cast<float>(frame) / 27.0f;
        WritePicture(name, 16, [shift](float u, float v) {
            const float d = std::fabs(std::hypot(u, v - shift + 0.5f) - 0.4f);
            const float k = std::max(0.0f, 1.0f - d * 5.0f) * (1.0f - std::fabs(v) * 0.5f);
            return static_cast<uint32_t>(220.0f * k) << 24 | 0xFFFFFFu;
        });
    }
    WritePicture("effect/emp shock.tga", 32, [](float u, float v) {
        const float d = std::fabs(std::hypot(u, v) - 0.7f);
        return static_cast<uint32_t>(255.0f * std::max(0.0f, 1.0f - d * 6.0f)) << 24 | 0xFFFFFFu;
    });
    WritePicture("effect/cir0002.tga", 32, [](float u, float v) {
        const float r = std::hypot(u, v);
        // Two hard-edged rings, at radii 0.85 and 0.55, with nothing drawn between them.
        const bool ring = std::fabs(r - 0.85f) < 0.06f || std::fabs(r - 0.55f) < 0.04f;
        return ring ? 0xC0FFFFFFu : 0u;
    });

    AimCamera(20.0f, -22.0f, 230.0f, {0.0f, -14.0f, 0.0f});
    CLevel99Effect rings;
    CLevel99Orb1Effect sparks;
    CLevel150Effect bubbles;
    CLevel150SubEffect shocks;
    // The level-99 pair stands at -24 and the level-150 pair at 24, so the two auras appear side
    // by side.
    rings.position[0] = sparks.position[0] = -24.0f;
    bubbles.position[0] = shocks.position[0] = 24.0f;
    // Both ids are set before Init so that the ribbons, discs and waves are built in the red
    // colours.
    bubbles.effectId = 1226;
    shocks.effectId = 1227;
    std::vector<CEffect*> all = {&rings, &sparks, &bubbles, &shocks};
    for (CEffect* e : all) e->Init();
    // The last shock wave waits until its age has risen from -60 past 0, so after 90 ticks all
    // four waves are moving in the picture.
    for (int tick = 0; tick < 90; ++tick)
        for (CEffect* e : all) e->Process();
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEffect* e : all) e->Render();
        },
        0xFF10141C);
    // The particles are needed until the frame is drawn, and these effects have no manager to
    // release them, so it is done by hand before they go out of scope.
    for (CEffect* e : all) e->ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_level_aura", 3, 24));
}

}  // namespace aura_test
