// The cloud, the puffing poison cloud, the glowing powder and the two
// floating pictures no id selects.
#include "EffectKindFrame.h"
#include "resource/CResMgr.h"
#include "KindLifeStage.h"
#include "ShapeSprite.h"
#include "3dlib/TrigTables.h"
#include "effect/object/CAllocator.h"
#include "effect/object/CSpriteParticle.h"
#include "effect/object/kinds/CloudEffects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cloud_test {

using tal::test::KindLifeStage;

// "이팩트/" as the files lie on disk.
const std::string kFxFolder = "data/sprite/\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/";

// A sprite of one round dot and an action of `motions` motions showing it.
void WriteDotSprite(const tal::test::TempDir& dir, const std::string& base, int motions, uint8_t colourIndex) {
    // A point belongs to the dot when it lies less than 0.875 from the centre (0, 0).
    const auto dot = [](float u, float v) { return std::hypot(u, v) < 0.875f; };
    tal::test::WriteShapeSprite(dir, base, motions, colourIndex, dot, 0, 16);
}

// Stage for the tests that launch cloud kinds through the effect manager, tied to an owner actor.
// A test launches a kind, steps it with Tick, reads the fields of its particles in between, then
// takes the owner away and expects every particle to have been given back. The drawn frame at the
// end of the file does without this stage and steps its effects by hand.
class CloudKinds : public KindLifeStage {
protected:
    void SetUp() override {
        KindLifeStage::SetUp();
        // The trig tables are filled before a test launches anything, so no effect is set up or
        // stepped on empty tables.
        InitTrigTables();
    }
    // Launches at the owner's position and returns the effect as the asked kind. The cast gives
    // null both for a failed launch and for an effect of another kind. EXPECT merely records that,
    // so callers have to ASSERT on the result before using it.
    template <class Kind>
    Kind* LaunchAs(int32_t id, int32_t param = -1) {
        CEffect* effect = Effects().LaunchEffect(static_cast<int32_t>(kOwner), id, owner->pos[0], owner->pos[1],
                                                 owner->pos[2], 0, param, false);
        auto* kind = dynamic_cast<Kind*>(effect);
        EXPECT_NE(kind, nullptr) << id;
        return kind;
    }
};

TEST_F(CloudKinds, TheCloudShowsWithItsOwnLookAndStartsOverOnceFadedOut) {
    auto* cloud = LaunchAs<CCloud>(1146);
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(cloud->particle, nullptr);
    // The pointer is kept across the restart near tick 362, so the cloud must start over with the
    // same particle instead of taking a new one.
    const CParticle* picture = cloud->particle;
    EXPECT_EQ(picture->destBlend, 6);
    // Opacity by ticks run: 3 a tick up to the 60th, held, 1.5 a tick down
    // after age 240, and from nothing again once it fell below zero.
    const struct {
        int ticks, alpha;
    } cases[] = {{1, 3}, {60, 180}, {61, 180}, {241, 180}, {242, 178}, {361, 0}, {362, 0}, {363, 3}};
    // Counts the ticks over all rows, so each row continues from the one before and the rows must
    // stay in rising order. Tick 242 takes the first step down, 180 - 1.5 = 178.5, read as 178.
    // Tick 361 takes the 120th, 180 - 180 = 0, and tick 362 falls below zero.
    int done = 0;
    for (const auto& c : cases) {
        for (; done < c.ticks; ++done) Tick();
        EXPECT_EQ(picture->alpha, c.alpha) << "after " << c.ticks;
        // About 12 units across, breathing by a tenth.
        EXPECT_GE(picture->size, 10.8f - 1e-4f);
        EXPECT_LE(picture->size, 13.2f + 1e-4f);
        // At its own height above the ground and near its owner.
        EXPECT_GE(picture->position[1], -20.0f);
        // Negative y is up, so the cloud hangs more than 14 and at most 20 units above zero
        // height.
        EXPECT_LT(picture->position[1], -14.0f);
        EXPECT_LT(std::hypot(picture->position[0] - owner->pos[0], picture->position[2] - owner->pos[2]), 40.0f);
    }
    EXPECT_EQ(picture->age, 2);  // started over in tick 362
    // One tick without the owner ends the cloud, with no fade. The cloud and its picture must not
    // be read after that tick; IsLive is given the pointer just to look it up.
    RemoveOwner();
    Tick();
    EXPECT_FALSE(IsLive(cloud));
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(CloudKinds, ACloudWithEveryLookValueAtZeroStaysInvisibleButAlive) {
    auto* cloud = LaunchAs<CCloud>(1146);
    ASSERT_NE(cloud, nullptr);
    cloud->scaleBase = cloud->scaleAmp = cloud->fadeInStep = cloud->fadeOutStep = cloud->baseXZ = cloud->baseY = 0.0f;
    cloud->fadeInEnd = cloud->fadeOutStart = cloud->spreadXZ = cloud->spreadY = 0;
    // The launch has already run Init with the usual look, so it is run again to take up the
    // zeros. The particle is read through the cloud afterwards, since a second Init may have
    // replaced it.
    cloud->Init();
    for (int i = 0; i < 100; ++i) Tick();
    EXPECT_TRUE(IsLive(cloud));
    EXPECT_EQ(cloud->particle->alpha, 0);
    EXPECT_EQ(cloud->particle->size, 0.0f);
}

TEST_F(CloudKinds, APuffFadesInOverEightTicksAndOutOverTwoThenGoes) {
    auto* smoke = LaunchAs<CCloudKillEffect>(1080);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->lifeTime, 9999);
    Tick();
    ASSERT_EQ(smoke->puffs.size(), 1u);
    EXPECT_EQ(smoke->ringPuffs.size(), 36u);  // frame 0 is a multiple of 5 and of 9
    const CSpriteParticle* first = smoke->puffs[0];
    // Opacity after each of the first ten ticks. It climbs by 25 until 245 + 25 = 270 is cut to
    // 254, then falls by 127 twice, to 127 and to 0.
    const int expected[] = {95, 120, 145, 170, 195, 220, 245, 254, 127, 0};
    float risen = 0.0f;
    for (int t = 0; t < 10; ++t) {
        // The tick for t = 0 has already run above, so the loop looks at frames 0 to 9. The puff
        // of frame 5 joins behind the first one, which keeps index 0 throughout.
        if (t > 0) Tick();
        ASSERT_EQ(smoke->puffs[0], first);
        EXPECT_EQ(first->alpha, expected[t]) << "tick " << t + 1;
        // Up is negative, so each height must be lower in value than the one before; the first is
        // compared with 0.
        EXPECT_LT(first->spriteVector[1], risen);  // rising, ever slower
        risen = first->spriteVector[1];
        EXPECT_EQ(first->renderFlags, 1);
    }
    EXPECT_EQ(smoke->ringPuffs.size(), 72u);  // the second ring came at frame 9
    Tick();
    // By the eleventh tick the puff that reached opacity 0 is gone. The pointer is searched for by
    // value and not followed, because its particle may have been given back.
    EXPECT_EQ(std::count(smoke->puffs.begin(), smoke->puffs.end(), first), 0);
    EXPECT_EQ(smoke->puffs.size(), 2u);  // those of frames 5 and 10

    // Ring puffs stand within 7 units of their place in the 6 x 6 pattern.
    for (size_t i = 0; i < 36; ++i) {
        const CSpriteParticle* p = smoke->ringPuffs[i];
        // Rows run along z and columns along x, 4 units apart from -10 to 10. Index 8 is row 1,
        // column 2, so its place is dz = -6, dx = -2.
        const float dz = -10.0f + 4.0f * static_cast<float>(i / 6), dx = -10.0f + 4.0f * static_cast<float>(i % 6);
        EXPECT_LE(std::hypot(p->auxVector[0] - dx, p->auxVector[2] - dz), 7.0f + 1e-4f) << i;
    }
}

TEST_F(CloudKinds, ThePoisonCloudEndsFiftyFramesAfterItsOwnerLeft) {
    auto* smoke = LaunchAs<CCloudKillEffect>(1080);
    ASSERT_NE(smoke, nullptr);
    for (int i = 0; i < 100; ++i) Tick();
    RemoveOwner();
    Tick();
    EXPECT_EQ(smoke->spawning, 0);
    // The hundred ticks covered frames 0 to 99, so the owner is missed at frame 100 and the end is
    // set to 100 + 50 = 150, replacing the 9999 of a cloud with its owner present.
    EXPECT_EQ(smoke->lifeTime, 150);
    // Frames 101..108: the ring of frame 63 goes at 103, none comes at 108.
    const size_t ringPuffs = smoke->ringPuffs.size();
    // Frame 108 is a multiple of 9 and would bring a ring if the cloud were still spawning. The
    // next oldest ring, of frame 72, lives until after this stretch, so exactly one ring of 36 is
    // lost.
    for (int i = 0; i < 8; ++i) Tick();
    EXPECT_EQ(smoke->ringPuffs.size(), ringPuffs - 36);
    // Frames 109..149 are its last; at frame 150 it is found expired.
    EXPECT_EQ(RunToEnd(smoke, 100), 42);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(CloudKinds, ThePowderFillsASquareByItsParameter) {
    // The count is the square of the side: 3 x 3 for 1 and 2, 5 x 5 for 4, 7 x 7 for 5. Each
    // larger square reaches 5 units further on every side, from -6..8 to -11..13 to -16..18.
    // Parameters outside the range, here 0, 6 and -1, give no pieces.
    const struct {
        int32_t param;
        size_t count;
        int low, high;  // offsets
    } cases[] = {{1, 9, -6, 8}, {2, 9, -6, 8}, {4, 25, -11, 13}, {5, 49, -16, 18}, {0, 0, 0, 0}, {6, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "param " << c.param);
        auto* powder = LaunchAs<CPowderingEffect>(1104, c.param);
        ASSERT_NE(powder, nullptr);
        EXPECT_EQ(powder->smokes.size(), c.count);
        EXPECT_EQ(powder->sparkles.size(), c.count);
        // Asked before the first tick: a powder without pieces already counts as dead after its
        // launch, and the tick below removes it from the manager.
        EXPECT_EQ(powder->IsAlive(), c.count != 0);
        for (const CParticle* smoke : powder->smokes) {
            EXPECT_GE(smoke->offset[0], c.low);
            EXPECT_LE(smoke->offset[0], c.high);
            EXPECT_GE(smoke->offset[2], c.low);
            EXPECT_LE(smoke->offset[2], c.high);
            EXPECT_EQ(smoke->green, 255);
            EXPECT_GE(smoke->red, 66);
            EXPECT_LE(smoke->blue, 150);
            EXPECT_GE(smoke->iParam0, 50);
            EXPECT_LT(smoke->iParam0, 150);
        }
        for (const CSpriteParticle* sparkle : powder->sparkles) {
            EXPECT_GE(sparkle->spriteVector[1], -13.0f);
            EXPECT_LE(sparkle->spriteVector[1], -7.0f);
            EXPECT_GE(sparkle->spriteVector[0], c.low);
            EXPECT_LE(sparkle->spriteVector[2], c.high);
        }
        Tick();
        EXPECT_EQ(IsLive(powder), c.count != 0);
        // Each row must begin with no particles out, or the count of one parameter would spill
        // into the next.
        Effects().ClearAll();
        Effects().FlushDeleted();
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

TEST_F(CloudKinds, ASmokeStepsByItsPeakOverItsFadeTicksTruncated) {
    auto* powder = LaunchAs<CPowderingEffect>(1104, 1);
    ASSERT_NE(powder, nullptr);
    CParticle* smoke = powder->smokes[0];
    const struct {
        int32_t peak, fade, step;
    } cases[] = {{50, 30, 1}, {149, 30, 4}, {60, 50, 1}, {99, 0, 99}};  // 0 fade ticks only from outside
    // Works on one smoke by setting its peak (iParam0), fade ticks (iParam2) and direction
    // (bParam0, 0 while rising) by hand. The step is an integer quotient: 149 / 30 gives 4 and 50
    // / 30 gives 1. With 0 fade ticks the whole peak of 99 is added at once, not divided by zero.
    for (const auto& c : cases) {
        smoke->iParam0 = c.peak;
        smoke->iParam2 = c.fade;
        smoke->alpha = 0;
        smoke->bParam0 = 0;
        powder->Process();
        EXPECT_EQ(smoke->alpha, c.step) << c.peak << " / " << c.fade;
    }
    // At the peak it turns and fades out by the same step.
    smoke->iParam0 = 50;
    smoke->iParam2 = 30;
    // One step below the peak: 49 + 1 reaches 50 and flips bParam0 to 1, so the next step goes
    // down to 49.
    smoke->alpha = 49;
    smoke->bParam0 = 0;
    powder->Process();
    EXPECT_EQ(smoke->alpha, 50);
    EXPECT_EQ(smoke->bParam0, 1);
    powder->Process();
    EXPECT_EQ(smoke->alpha, 49);
}

TEST_F(CloudKinds, ThePowderPlaysItsSoundAndFinishesEachPieceAfterItsOwnerLeft) {
    auto* powder = LaunchAs<CPowderingEffect>(1104, 3);
    ASSERT_NE(powder, nullptr);
    Tick();
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\su_cn_powdering.wav");
    for (int i = 0; i < 300; ++i) Tick();
    EXPECT_TRUE(IsLive(powder));  // recycled while the owner stays
    // In this run the owner leaves. The pieces are not dropped at once: the powder needs at least
    // one more tick, yet must be gone in fewer than 250.
    const int ticks = RunToEnd(powder, 1000, 0);
    EXPECT_GT(ticks, 0);
    EXPECT_LT(ticks, 250);
    EXPECT_EQ(ParticlesOut(), 0u);
}

TEST_F(CloudKinds, TheFloatingPicturesWorkOnceAnIdIsRegisteredForThem) {
    const struct {
        int32_t id;
        CAllocator* allocator;
        int32_t alpha;
        int16_t grey;
        float width, height;
    } cases[] = {
        {60001 - 2, new CEffectAllocator<CFloatingKissEffect>, 255, 255, 10.0f, 20.0f},
        {60001 - 3, new CEffectAllocator<CFloatingPocketEffect>, 200, 200, 2.0f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The run at the end of the loop body takes the owner away, so the second row needs a new
        // one.
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        // The id has to be free, otherwise the launch below could yield some other effect than the
        // one registered here.
        ASSERT_FALSE(Effects().IsRegistered(c.id));
        ASSERT_TRUE(Effects().RegisterAllocator(c.id, c.allocator));
        auto* picture = dynamic_cast<CFloatingPictureEffect*>(Launch(c.id));
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->particles.size(), 1u);
        const CParticle* p = picture->particles[0];
        EXPECT_EQ(p->alpha, c.alpha);
        EXPECT_EQ(p->red, c.grey);
        EXPECT_GE(p->fParam0, -9.0f);
        EXPECT_LE(p->fParam0, -5.0f);
        // Both start outside the expected heights, which are negative and well above -100, so the
        // first tick replaces them.
        float lowest = 0.0f, highest = -100.0f;
        for (int i = 0; i < 360; ++i) {
            Tick();
            lowest = std::min(lowest, p->fParam0);
            highest = std::max(highest, p->fParam0);
        }
        // It bobs and keeps above the owner; the picture is turned upright.
        EXPECT_GT(highest - lowest, 1.0f);
        EXPECT_LT(highest, 0.0f);
        // The absolute value is taken because turning the picture upright may flip the sign of
        // this entry. The width, unlike the height, varies with fParam1.
        EXPECT_NEAR(std::fabs(p->localMatrix.m[1][1]), c.height, 1e-3f);
        EXPECT_NEAR(p->localMatrix.m[0][0], p->fParam1 + c.width, 1e-3f);
        EXPECT_EQ(p->localMatrix.m[3][1], p->fParam0);
        // The first tick without the owner ends the picture, so it has no fade of its own.
        EXPECT_EQ(RunToEnd(picture, 10, 0), 1);
        EXPECT_EQ(ParticlesOut(), 0u);
    }
}

// Every kind of the family in one frame: the cloud above, the powder on the
// ground with its sparkles, the rising puffs and the two floating pictures.
class CloudKindFrame : public tal::test::EffectKindFrameTest {};

TEST_F(CloudKindFrame, CloudPowderPuffsAndFloatingPictures) {
    // The number is captured by value because it shapes the picture: v is scaled by 1.7 for the
    // first and 2.0 for the fourth, which makes the later clouds flatter.
    for (int i = 1; i <= 4; ++i)
        WritePicture("effect/cloud" + std::to_string(i) + ".tga", 32, [i](float u, float v) {
            const float lump = std::max(0.0f, 1.0f - std::hypot(u * 1.2f, v * (1.6f + 0.1f * i)));
            // Opacity goes into the top byte over a fixed pale colour. It is full where lump is at
            // least 0.5 and fades to 0 at the rim. The cast comes before the shift, as 255 << 24
            // does not fit a signed int.
            return static_cast<uint32_t>(255.0f * std::min(1.0f, lump * 2.0f)) << 24 | 0xF0F4FFu;
        });
    WritePicture("smoke2.bmp", 32, [](float u, float v) { return Glow(0xFFFFFF, u, v, false); });
    WritePicture("effect/kiss.bmp", 32, [](float u, float v) {
        // The half height shrinks with 1 - u * u, from 0.35 in the middle towards the corners of
        // the mouth, and is cut off at 0.9.
        const bool lips = std::fabs(v) < 0.35f * (1.0f - u * u) && std::fabs(u) < 0.9f;
        return lips ? 0xFFFF3060u : 0xFF000000u;
    });
    WritePicture("effect/pocket.bmp", 32, [](float u, float v) {
        const bool bag = std::hypot(u, v - 0.2f) < 0.6f || (std::fabs(u) < 0.2f && v < -0.3f && v > -0.7f);
        return bag ? 0xFFE0B040u : 0xFF000000u;
    });
    WriteDotSprite(dir, kFxFolder + "particle3", 4, 40);
    WriteDotSprite(dir, kFxFolder + "particle2", 4, 200);

    AimCamera(0.0f, -25.0f, 230.0f, {0.0f, -15.0f, 0.0f});
    // These effects live on the stack and are not handed to the manager, so the test itself has to
    // run Init, Process, the frame count and ReleaseParticles. Positions and the powder's
    // parameter are set before Init, which lays out the pieces.
    CCloud cloud;
    cloud.position[0] = -10.0f;
    cloud.position[2] = -30.0f;
    CPowderingEffect powder;
    powder.param = 3;
    powder.position[0] = 20.0f;
    powder.position[2] = 10.0f;
    CCloudKillEffect puffs;
    puffs.position[0] = 20.0f;
    puffs.position[2] = -20.0f;
    CFloatingKissEffect kiss;
    kiss.position[0] = -28.0f;
    kiss.position[2] = 40.0f;
    CFloatingPocketEffect pocket;
    pocket.position[0] = 0.0f;
    pocket.position[2] = 30.0f;
    std::vector<CEffect*> kinds = {&cloud, &powder, &puffs, &kiss, &pocket};
    for (CEffect* kind : kinds) kind->Init();
    for (int i = 0; i < 70; ++i)
        for (CEffect* kind : kinds) {
            kind->Process();
            // Nobody else advances the frame count here. The puffs spawn by it, so at a count
            // stuck on 0 every step would add another ring of 36.
            ++kind->frameCount;
        }
    const tal::test::RgbImage frame = DrawFrame(
        [&] {
            for (CEffect* kind : kinds) kind->Render();
        },
        0xFF203040);
    // The image is already taken, so the particles can go back now, before the effects leave
    // scope.
    for (CEffect* kind : kinds) kind->ReleaseParticles();
    // The animations and sprites let go of their pictures while those still exist.
    CResMgr::GetInstance().UnloadAll();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_clouds", 3, 24));
}

}  // namespace cloud_test
