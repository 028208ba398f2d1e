// The poison cloud: its 162 recycled quads, the circle and ring timers, the
// puffs' fading and the lightning's atlas cells, and one frame of it.
#include "3dlib/TrigTables.h"
#include "EffectKindFrame.h"
#include "KindLifeStage.h"
#include "effect/object/CParticle.h"
#include "effect/object/kinds/PoisonCloudEffect.h"
#include "effect/prim/PrimRandom.h"

#include <cmath>
#include <list>
#include <string>

namespace poison_cloud_test {

using tal::test::KindLifeStage;

// Drives one poison cloud through its ticks with a fixed random seed and checks what each group of
// quads holds after Process and Render. Process moves ages, alphas and sizes on, while Render
// fills in the quads, so the drawing tests mark a quad, call both in that order and look for a
// changed texture rectangle. Many tests write a quad's fields by hand to reach a chosen moment
// without running up to it. The last test builds its own cloud, writes pictures for it and
// compares a drawn frame with a stored one.
class PoisonCloudTest : public KindLifeStage {
protected:
    // The seed is set before Launch, so the start values drawn while the cloud is made are the
    // same on each run. The cast gives null if the id makes another kind, and the fatal assert
    // then keeps the test body from using it.
    void SetUp() override {
        KindLifeStage::SetUp();
        InitTrigTables();
        tal::SeedPrimRand(11);
        cloud = dynamic_cast<CNewCloudKillEffect*>(Launch(1196));
        ASSERT_NE(cloud, nullptr);
    }
    // Marks the quad so that a draw shows as a changed texture rectangle.
    static void MarkUndrawn(CParticle* p) { p->quad.quadVertices[0].tu = -7.0f; }
    // Exact comparison works because -7 is a marker that lies outside the 0 to 1 range of the
    // rectangles drawn here. The answer holds only for draws since the last MarkUndrawn.
    static bool Drawn(const CParticle* p) { return p->quad.quadVertices[0].tu != -7.0f; }

    CNewCloudKillEffect* cloud = nullptr;
};

// The five groups add up to the total: 1 + 100 + 30 + 1 + 30 = 162.
TEST_F(PoisonCloudTest, InitMakesEveryQuadOnceWithItsPicture) {
    ASSERT_EQ(cloud->circle.size(), 1u);
    ASSERT_EQ(cloud->ringPuffs.size(), 100u);
    ASSERT_EQ(cloud->cloudPuffs.size(), 30u);
    ASSERT_EQ(cloud->lightning.size(), 1u);
    ASSERT_EQ(cloud->smallPuffs.size(), 30u);
    EXPECT_EQ(ParticlesOut(), 162u);
    const CParticle* circle = cloud->circle.front();
    EXPECT_EQ(circle->size, 20.0f);
    EXPECT_EQ(circle->age, 60);
    EXPECT_EQ(circle->renderFlags, 5);
    int index = 0;
    // The index must follow the list order from 0 to 99, and the height is left out of the
    // distance: each puff stands 18 units from the middle in the x-z plane.
    for (const CParticle* p : cloud->ringPuffs) {
        EXPECT_EQ(p->index, index++);
        EXPECT_NEAR(std::hypot(p->offset[0], p->offset[2]), 18.0f, 1e-3f);
        EXPECT_LE(p->bParam1, 1);
    }
    // Ages at or below zero are start delays, spread so that the puffs do not appear together. The
    // offset ties height to size: a puff of size 8 sits at -4. iParam0 is the peak alpha that the
    // fading test sets as well.
    for (const CParticle* p : cloud->cloudPuffs) {
        EXPECT_LE(p->age, 0);
        EXPECT_GE(p->age, -70);
        EXPECT_EQ(p->offset[1], p->size * -0.5f);
        EXPECT_GE(p->iParam0, 50);
        EXPECT_LE(p->iParam0, 200);
    }
    for (const CParticle* p : cloud->smallPuffs) {
        EXPECT_LE(p->age, 0);
        EXPECT_GE(p->age, -79);
    }
    const CParticle* flash = cloud->lightning.front();
    EXPECT_EQ(flash->iParam1, 50);
    EXPECT_FLOAT_EQ(flash->depthBias, 0.035f);
    EXPECT_EQ(flash->offset[1], -10.0f);
}

// Alpha follows the ticks left: tick 1 gives 60 * 4.25 = 255 and tick 60 gives 4.25, cut to 4, so
// the circle is still drawn on its last tick. From tick 61 bParam0 hides it.
TEST_F(PoisonCloudTest, TheCircleFadesOverSixtyTicksThenStaysHidden) {
    CParticle* circle = cloud->circle.front();
    for (int tick = 1; tick <= 80; ++tick) {
        MarkUndrawn(circle);
        cloud->Process();
        cloud->Render();
        SCOPED_TRACE(tick);
        if (tick <= 60) {
            EXPECT_EQ(circle->alpha, static_cast<int>(static_cast<float>(61 - tick) * 4.25f));
            EXPECT_EQ(circle->angle, static_cast<float>(tick));
            EXPECT_TRUE(Drawn(circle));
        } else {
            EXPECT_EQ(circle->bParam0, 1);
            EXPECT_FALSE(Drawn(circle));
        }
        // The age runs on below zero while the circle is hidden, down to -20 at tick 80.
        EXPECT_EQ(circle->age, 60 - tick);
    }
    // The marker touches vertex 0 alone, so vertex 3 still holds what the last draw at tick 60
    // wrote.
    EXPECT_EQ(circle->quad.quadVertices[3].tu, 1.0f);
}

TEST_F(PoisonCloudTest, APauseLongerThanFiveSecondsRestartsTheCircleAndTheRingTogether) {
    // Ninety ticks outlast both groups: the circle hides after 60, and a puff at full alpha is
    // gone after 255 / 3 = 85.
    for (int tick = 0; tick < 90; ++tick) cloud->Process();
    EXPECT_EQ(cloud->circle.front()->bParam0, 1);
    for (const CParticle* p : cloud->ringPuffs) EXPECT_EQ(p->bParam0, 1);
    // Five seconds and a little went by while the effect stood still.
    cloud->circleTimer -= 5001;
    // Both timers are moved back by the same amount, as a real pause would do. The value kept
    // below is the shifted one, so a difference above 5000 proves that the restart brought the
    // timer up to the present.
    cloud->puffTimer -= 5001;
    const uint32_t before = cloud->circleTimer;
    cloud->Process();
    // The restart and the first step share one Process: the age is set to 60 and drops to 59, and
    // the puffs go from 255 to 252.
    EXPECT_EQ(cloud->circle.front()->alpha, 255);
    EXPECT_EQ(cloud->circle.front()->age, 59);
    for (const CParticle* p : cloud->ringPuffs) {
        EXPECT_EQ(p->bParam0, 0);
        EXPECT_EQ(p->alpha, 252);
    }
    EXPECT_GT(cloud->circleTimer - before, 5000u);
    // Less than five seconds do not restart.
    cloud->circleTimer -= 4000;
    // A wrong restart would show age 59 again; 58 means that the circle simply took its next step.
    cloud->Process();
    EXPECT_EQ(cloud->circle.front()->age, 58);
}

struct RingPuffCase {
    int alpha;
    int alphaAfter;
    float sizeAfter;
    bool hidden;
    bool moved;
};

// The size is divided by the alpha left after the loss, so alpha 4 becomes 1 and the whole size
// goes. Alpha 3 becomes 0, and the puff hides before any division or movement.
TEST_F(PoisonCloudTest, ARingPuffLosesThreeAlphaAndAShareOfItsSizeEachTick) {
    const RingPuffCase cases[] = {
        {3, 0, 2.0f, true, false},  // hides where it is
        {4, 1, 0.0f, false, true},  // size less size / 1
        {255, 252, 2.0f - 2.0f / 252.0f, false, true},
    };
    for (const RingPuffCase& c : cases) {
        SCOPED_TRACE(c.alpha);
        CParticle* p = cloud->ringPuffs.front();
        // One puff serves all the cases, so each field is set anew; bParam0 in particular was left
        // at 1 by the first case.
        p->alpha = c.alpha;
        p->size = 2.0f;
        p->bParam0 = 0;
        p->offset[1] = -1.0f;
        p->speed = 0.25f;
        cloud->Process();
        EXPECT_EQ(p->alpha, c.alphaAfter);
        EXPECT_FLOAT_EQ(p->size, c.sizeAfter);
        EXPECT_EQ(p->bParam0, c.hidden ? 1 : 0);
        EXPECT_EQ(p->offset[1], c.moved ? -1.25f : -1.0f);
    }
}

// Age 0 still counts as waiting. From -2 the ticks give -1, 0 and 1, and only the third raises
// alpha and draws.
TEST_F(PoisonCloudTest, PuffsWaitingToStartAreNeitherSteppedNorDrawn) {
    for (std::list<CParticle*>* puffs : {&cloud->cloudPuffs, &cloud->smallPuffs}) {
        CParticle* p = puffs->front();
        p->age = -2;
        p->alpha = 0;
        for (int tick = 1; tick <= 3; ++tick) {
            MarkUndrawn(p);
            cloud->Process();
            cloud->Render();
            SCOPED_TRACE(tick);
            EXPECT_EQ(p->age, -2 + tick);
            EXPECT_EQ(Drawn(p), tick == 3);
            EXPECT_EQ(p->alpha > 0, tick == 3);
        }
    }
}

struct FadeCase {
    bool small;
    int alpha;
    int peak;
    float size;
    float sizeAfter;
};

// Alpha drops first and the new value is used. A cloud puff loses one, so 3 becomes 2 and size 8
// becomes 8 - 8 / 2 = 4. A small puff loses two, so 100 becomes 98 and size 1 becomes 98 / 160.
TEST_F(PoisonCloudTest, FadingPuffsShrinkByTheirOwnRule) {
    const FadeCase cases[] = {
        {false, 100, 150, 8.0f, 8.0f - 8.0f / 99.0f},  // a cloud puff loses 1 / alpha
        {false, 3, 150, 8.0f, 4.0f},
        {true, 100, 160, 1.0f, 98.0f / 160.0f},        // a small puff takes alpha / peak
        {true, 10, 160, 0.5f, 0.5f / 160.0f * 8.0f},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.small ? "small " : "cloud ") << c.alpha);
        CParticle* p = c.small ? cloud->smallPuffs.front() : cloud->cloudPuffs.front();
        // A positive age takes the puff past its delay, and bParam0 at 1 puts it in the fading
        // half of its life.
        p->age = 5;
        p->bParam0 = 1;
        p->alpha = c.alpha;
        p->iParam0 = c.peak;
        p->size = c.size;
        cloud->Process();
        EXPECT_FLOAT_EQ(p->size, c.sizeAfter);
    }
}

// The tick that brings alpha to zero only resets the puff. It comes back with age 0, so no new
// delay follows and the next tick already raises alpha to 2.
TEST_F(PoisonCloudTest, APuffFadedOutStartsAgainWithNewValues) {
    CParticle* p = cloud->cloudPuffs.front();
    p->age = 5;
    p->bParam0 = 1;
    p->alpha = 1;
    cloud->Process();
    EXPECT_EQ(p->age, 0);
    EXPECT_EQ(p->alpha, 0);
    EXPECT_EQ(p->bParam0, 0);
    cloud->Process();
    EXPECT_EQ(p->alpha, 2);  // fading in again
}

// Alpha falls by 25 a tick, from 225 at tick 1 to 25 at tick 9. It then stays at 0, undrawn, for
// the rest of the 50 ticks that iParam1 set at the start.
TEST_F(PoisonCloudTest, TheLightningFlashesForNineTicksThenWaitsForItsCycle) {
    CParticle* flash = cloud->lightning.front();
    for (int tick = 1; tick <= 50; ++tick) {
        MarkUndrawn(flash);
        cloud->Process();
        cloud->Render();
        SCOPED_TRACE(tick);
        EXPECT_EQ(flash->alpha, tick <= 9 ? 250 - 25 * tick : 0);
        EXPECT_EQ(Drawn(flash), tick <= 9);
    }
    cloud->Process();  // the cycle of 50 ends: a new picture
    EXPECT_EQ(flash->bParam0, 10);
    EXPECT_EQ(flash->age, 1);
    EXPECT_GE(flash->iParam1, 10);
    EXPECT_LT(flash->iParam1, 60);
}

struct LightningCellCase {
    uint8_t cell;
    float uLeft, uRight, vTop, vBottom;
};

// The atlas is two cells wide and two high, counted along the rows: cell 2 is the left one of the
// lower row, u 0 to 0.5 and v 0.5 to 1. One Process makes the flash visible first; after that only
// Render runs, so nothing but the cell changes.
TEST_F(PoisonCloudTest, TheLightningDrawsTheQuarterOfItsCell) {
    const LightningCellCase cases[] = {
        {0, 0.0f, 0.5f, 0.0f, 0.5f},
        {1, 0.5f, 1.0f, 0.0f, 0.5f},
        {2, 0.0f, 0.5f, 0.5f, 1.0f},
        {3, 0.5f, 1.0f, 0.5f, 1.0f},
    };
    CParticle* flash = cloud->lightning.front();
    cloud->Process();
    for (const LightningCellCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cell));
        flash->bParam0 = 5;
        flash->bParam1 = c.cell;
        cloud->Render();
        const TLVertex* v = flash->quad.quadVertices;
        EXPECT_EQ(v[0].tu, c.uLeft);
        EXPECT_EQ(v[1].tu, c.uRight);
        EXPECT_EQ(v[0].tv, c.vTop);
        EXPECT_EQ(v[2].tv, c.vBottom);
    }
}

// The margin accepts an end at 500, 501 or 502 ticks. The count of zero balances the 162 quads
// taken at the start.
TEST_F(PoisonCloudTest, TheCloudLastsUntilItsOwnerLeavesAndGivesEveryQuadBack) {
    EXPECT_NEAR(RunToEnd(cloud, 600, 500), 501, 1);
    EXPECT_EQ(ParticlesOut(), 0u);
}

class PoisonCloudFrameTest : public tal::test::EffectKindFrameTest {};

TEST_F(PoisonCloudFrameTest, TheCloudShowsItsCirclePuffsAndLightning) {
    WritePicture("effect/new_cloud_kill/ef_cloud_circle.tga", 64, [](float u, float v) {
        const float r = std::hypot(u, v);
        const bool ring = std::fabs(r - 0.85f) < 0.1f || std::fabs(r - 0.5f) < 0.05f;
        return ring ? 0xFF60E040u : 0u;
    });
    // Four rows of four cells: round puffs in row 0 and row 2.
    WritePicture("effect/new_cloud_kill/ef_cloud_kill.tga", 64, [](float u, float v) {
        // u runs from -1 to 1, so (u + 1) * 2 counts four cells, and its fraction is stretched
        // back to -1 to 1 inside the cell: u = -0.25 gives 1.5, the middle of the second cell.
        const float cu = std::fmod((u + 1.0f) * 2.0f, 1.0f) * 2.0f - 1.0f;
        const float cv = std::fmod((v + 1.0f) * 2.0f, 1.0f) * 2.0f - 1.0f;
        const int row = static_cast<int>((v + 1.0f) * 2.0f);
        const uint32_t colour = row == 0 ? 0x70C050u : 0xA0FF60u;
        return Glow(colour, cu, cv, true);
    });
    WritePicture("effect/new_cloud_kill/ef_comm_lightning_cloud.tga", 32, [](float u, float v) {
        // Two cells each way here, and the bolt is a sine curve drawn 0.12 to either side of its
        // line.
        const float cu = std::fmod((u + 1.0f), 1.0f) * 2.0f - 1.0f;
        const float cv = std::fmod((v + 1.0f), 1.0f) * 2.0f - 1.0f;
        const bool bolt = std::fabs(cu - 0.4f * std::sin(cv * 6.0f)) < 0.12f;
        return bolt ? 0xFFE0FFC0u : 0u;
    });
    AimCamera(0.0f, -35.0f, 150.0f, {0.0f, -10.0f, 0.0f});
    // This cloud is not launched, so the test itself must call Init, Process and ReleaseParticles.
    CNewCloudKillEffect poison;
    poison.Init();
    for (int i = 0; i < 42; ++i) poison.Process();
    // The lightning shows at its brightest.
    CParticle* flash = poison.lightning.front();
    // After 42 ticks the nine-tick flash is long over, so it is wound back by hand and one more
    // Process lights it.
    flash->age = 0;
    flash->bParam0 = 10;
    poison.Process();
    const tal::test::RgbImage frame = DrawFrame([&] { poison.Render(); }, 0xFF101418);
    poison.ReleaseParticles();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_poison_cloud", 3, 24));
}

}  // namespace poison_cloud_test
