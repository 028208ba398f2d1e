// Pillars, slashes, element circles and sprays: counts and frames of the
// launches, the values that place each item, the sounds, and one frame drawn.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <string>
#include <vector>

namespace pillar_slash_test {

using tal::test::SkillEffectStage;

// Gives an empty name when the primitive has no texture array, the index is past the count or the
// slot is empty. A missing texture then fails a comparison instead of crashing the test. The index
// must not be negative.
std::string PillarTextureName(const CEffectPrim* prim, int index = 0) {
    return prim->textures && index < prim->textureCount && prim->textures[index] ? prim->textures[index]->name : "";
}

class PillarSlashKindsTest : public SkillEffectStage {};

// The x of the launch point is read as a number of pictures. Its fraction is dropped, values below
// 1 give none and more than five are cut to five, so 3.7 stands three.
TEST_F(PillarSlashKindsTest, ElementCircleCountAndSpacingComeFromTheLaunchPoint) {
    struct Case {
        int code;
        float x;
        std::vector<float> angles;  // pointHeight[6] of each picture (codes below 10)
        std::vector<float> radii;
        std::vector<int> marks;  // pointDone[0]
    };
    // For code 0, each unit above five raises one mark in turn, first to 20 and then to 21. A
    // launch at 7 is two over and marks the first two pictures; 12 is seven over, so all five
    // reach 20 and the first two go on to 21. For code 3 the surplus goes into the size instead: 8
    // is three over, and three pictures grow from 1 to 2. Code 3 also spreads its pictures evenly,
    // four of them 90 degrees apart, while codes 0 and 1 keep steps of 72.
    const Case cases[] = {
        {0, 3.7f, {0, 72, 144}, {2, 2, 2}, {0, 0, 0}},
        {0, 0.5f, {}, {}, {}},
        {0, -3.0f, {}, {}, {}},
        {0, 12.0f, {0, 72, 144, 216, 288}, {2, 2, 2, 2, 2}, {21, 21, 20, 20, 20}},
        {0, 7.0f, {0, 72, 144, 216, 288}, {2, 2, 2, 2, 2}, {20, 20, 0, 0, 0}},
        {3, 4.0f, {0, 90, 180, 270}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {3, 8.0f, {0, 72, 144, 216, 288}, {2, 2, 2, 1, 1}, {1, 1, 1, 1, 1}},
        {1, 2.0f, {0, 72}, {1.3f, 1.3f}, {0, 0}},
        // A launch point far out of range still stands five pictures.
        {0, 1e30f, {0, 72, 144, 216, 288}, {2, 2, 2, 2, 2}, {21, 21, 21, 21, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " x " << c.x);
        CTalEffect* e = Make(228);
        // The count is read during the call, so the point must be set before it.
        e->targetPoint.x = c.x;
        e->ProcessElementCircle(c.code);
        const auto pictures = Prims(e, 32);
        // The loop indexes the expected lists by picture, so the sizes must agree before it runs.
        ASSERT_EQ(pictures.size(), c.angles.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            const RingBand& band = pictures[i]->bands[0];
            EXPECT_FLOAT_EQ(band.heights[6], c.angles[i]) << i;
            EXPECT_FLOAT_EQ(band.size, c.radii[i]) << i;
            EXPECT_EQ(band.reached[0], c.marks[i]) << i;
            EXPECT_EQ(PillarTextureName(pictures[i]), "effect\\thunder_center.bmp");
        }
    }
}

// From code 10 on, the mark holds the code itself and the size is a fixed 6. The angle is random,
// so only its range is checked, with 360 excluded because it would repeat 0.
TEST_F(PillarSlashKindsTest, ElementPicturesOfCodes10AndAboveCarryTheirElementAndARandomTurn) {
    const struct {
        int code;
        const char* texture;
    } cases[] = {{10, "effect\\fire-1.bmp"}, {11, "effect\\lightning-1.bmp"}, {12, "effect\\water-1.bmp"},
                 {13, "effect\\stone-1.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CTalEffect* e = Make(735);
        e->targetPoint.x = 5.0f;
        e->ProcessElementCircle(c.code);
        const auto pictures = Prims(e, 32);
        ASSERT_EQ(pictures.size(), 5u);
        for (const CEffectPrim* p : pictures) {
            EXPECT_EQ(PillarTextureName(p), c.texture);
            EXPECT_EQ(p->bands[0].reached[0], c.code);
            EXPECT_FLOAT_EQ(p->bands[0].size, 6.0f);
            EXPECT_GE(p->bands[0].heights[6], 0.0f);
            EXPECT_LT(p->bands[0].heights[6], 360.0f);
        }
    }
}

TEST_F(PillarSlashKindsTest, SlashFan303LaunchesOnlyOnFrame40AimedAtTheTarget) {
    // The fan is reached through ProcessMidRange, which is called on every frame as in play. Going
    // on to frame 60 proves that the pair from frame 40 is not launched again.
    CTalEffect* e = Make(303);
    e->targetPoint = {owner->pos[0], 0.0f, owner->pos[2] + 50.0f};
    for (int f = 0; f <= 60; ++f) {
        e->frameCounter = f;
        e->ProcessMidRange();
        EXPECT_EQ(Prims(e, 55).size(), f < 40 ? 0u : 2u) << f;
    }
    const auto slashes = Prims(e, 55);
    ASSERT_EQ(slashes.size(), 2u);
    uint16_t toTarget = 0;
    // The expected angle comes from the same helper, fed with the offset to the target (0 in x, 50
    // in z), so the test does not fix the angle's unit or direction.
    FloatVectorAngle(0.0f, 50.0f, toTarget);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(slashes[k]->renderFlags, 513);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(slashes[k]->bands[i].tilt, toTarget);
            // The four bands lean 15, 17.5, 20 and 22.5. The first slash takes them negative and
            // the second positive, so the two mirror each other.
            const float lean = 15.0f + 2.5f * static_cast<float>(i);
            EXPECT_FLOAT_EQ(slashes[k]->bands[i].heights[0], k == 0 ? -lean : lean);
        }
    }
}

TEST_F(PillarSlashKindsTest, StyledPillarsOfTheMiddleCodesTakeTheirStyleFromTheLifetime) {
    struct Case {
        int code;
        int lifeTime;
        int16_t inner, outer;
    };
    // Codes 10 and 11 store the lifetime less 90: 200 gives 110 and 30000 gives 29910. An endless
    // effect stores 30000, as does code 12 with 30080. Codes 0, 1 and 21 have styles of their own,
    // and some of them differ between the inner and outer bands.
    const Case cases[] = {{10, CTalEffect::kEndless, 30000, 30000}, {10, 200, 110, 110}, {11, 200, 110, 110},
                          {12, 30080, 30000, 30000}, {10, 30000, 29910, 29910},
                          {0, 200, 2415, 2415}, {1, 200, 2385, 2415}, {21, 200, 2140, 2170}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.lifeTime);
        CTalEffect* e = Make(715);
        e->lifeTime = c.lifeTime;
        e->ProcessStyledPillars("effect\\ring_blue.tga", c.code);
        const auto prims = Prims(e, 90);
        ASSERT_EQ(prims.size(), 1u);
        // Bands 0 and 1 form the inner pair, and 2 and 3 the outer one.
        for (int n = 0; n < 4; ++n) EXPECT_EQ(prims[0]->bands[n].tag, n < 2 ? c.inner : c.outer) << n;
    }
}

// The hundred pieces are four for each point of a grid of five by five. Of each four, the first
// two are stone and the last two ice.
TEST_F(PillarSlashKindsTest, StoneIceBurstLaunchesAHundredPiecesAndShakesTheCameraOnce) {
    CTalEffect* e = Make(522);
    // Moved away from the owner before the launch, so that a call that followed the owner would
    // overwrite it.
    e->pos[0] = -40.0f;
    e->ProcessExtended();
    EXPECT_EQ(host.MessagesOf(122).size(), 1u);
    const auto pieces = Prims(e, 117);
    ASSERT_EQ(pieces.size(), 100u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(PillarTextureName(pieces[i]), i % 4 < 2 ? "effect\\stone.bmp" : "effect\\ice.tga") << i;
        EXPECT_EQ(pieces[i]->fadeOutFrame, 240);
    }
    // x steps fastest after the four pieces, z slowest.
    EXPECT_FLOAT_EQ(pieces[0]->base.x, -10.0f);
    // Piece 4 is the first of the next grid point, one step of 5 along x. Piece 20 comes after
    // five such points and so opens the second row in z.
    EXPECT_FLOAT_EQ(pieces[4]->base.x, -5.0f);
    EXPECT_FLOAT_EQ(pieces[20]->base.z, -5.0f);
    EXPECT_FLOAT_EQ(e->pos[0], -40.0f) << "the burst does not follow the owner";
    e->frameCounter = 1;
    e->ProcessExtended();
    EXPECT_EQ(Prims(e, 117).size(), 100u);
    EXPECT_EQ(host.MessagesOf(122).size(), 1u);
}

TEST_F(PillarSlashKindsTest, SoulChangeSparksEveryEvenFrameAndSoundsByVariant) {
    struct Case {
        int id;
        int variant;
        const char* wave;
        float lowestSpeed;
    };
    const Case cases[] = {{456, 0, "effect\\EF_IncAgility.wav", 0.2f},
                          {779, 3, "effect\\\xbc\xd2\xbf\xef \xc3\xbc\xc0\xce\xc1\xf6.wav", 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.played.clear();
        CTalEffect* e = Make(c.id);
        for (int f = 0; f < 10; ++f) {
            e->frameCounter = f;
            // Reset to a marker before each call, so that a call that left the anchor alone would
            // be noticed, on odd frames too.
            e->screenPointX = -1.0f;
            e->ProcessSoulChange(c.variant);
            EXPECT_NE(e->screenPointX, -1.0f) << "the anchor follows the owner on every call";
        }
        // Ten calls leave one sound, so it plays once and not with each spark.
        EXPECT_EQ(Waves(), std::vector<std::string>{c.wave});
        const auto sparks = Prims(e, 16);
        // Frames 0, 2, 4, 6 and 8 launch one spark each.
        ASSERT_EQ(sparks.size(), 5u);
        for (const CEffectPrim* s : sparks) {
            EXPECT_EQ(s->lifeTime, 50);
            EXPECT_EQ(s->fadeOutFrame, 30);
            EXPECT_GE(s->speed, c.lowestSpeed - 1e-6f);
            // The random part adds up to 0.49, so variant 0 runs from 0.2 to 0.69 and variant 3
            // from 0.4 to 0.89. The small margins absorb float rounding.
            EXPECT_LE(s->speed, c.lowestSpeed + 0.49f + 1e-6f);
            const float d = std::hypot(s->base.x, s->base.z);
            EXPECT_GE(d, 2.0f - 1e-3f);
            EXPECT_LE(d, 8.0f + 1e-3f);
        }
    }
}

TEST_F(PillarSlashKindsTest, SuperSparksFillTheirCountOfLayersWithFivePictures) {
    struct Case {
        bool wide;
        int count;
        float radius, topHeight;
    };
    // A primitive has four bands, so a count of 9 fills four and -1 fills none. The primitive
    // still launches with -1, but no band is enabled and the last height is never compared.
    const Case cases[] = {{false, 2, 2.0f, 160.0f}, {true, 4, 3.5f, 250.0f}, {true, 9, 3.5f, 250.0f}, {false, -1, 2.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wide << " " << c.count);
        CTalEffect* e = Make(418);
        if (c.wide) e->ProcessSuperSparksWide(c.count, 1);
        else e->ProcessSuperSparks(c.count, 1);
        const auto prims = Prims(e, c.wide ? 35 : 99);
        ASSERT_EQ(prims.size(), 1u);
        ASSERT_EQ(prims[0]->textureCount, 5);
        EXPECT_EQ(PillarTextureName(prims[0], 4), "effect\\super5.bmp");
        int on = 0;
        for (const RingBand& band : prims[0]->bands) {
            if (!band.enabled) continue;
            ++on;
            EXPECT_FLOAT_EQ(band.size, c.radius);
            EXPECT_FLOAT_EQ(band.heights[13], c.topHeight);
            // Holds the second argument of the call, which is 1 in each case.
            EXPECT_EQ(band.reached[4], 1);
        }
        EXPECT_EQ(on, std::clamp(c.count, 0, 4));
    }
}

TEST_F(PillarSlashKindsTest, CloudColumnsSetTheTargetBelowTheEffect) {
    for (int code : {10, 13}) {
        SCOPED_TRACE(code);
        CTalEffect* e = Make(324);
        e->ProcessCloudColumns("effect\\cloud11.tga", code);
        const auto prims = Prims(e, 66);
        ASSERT_EQ(prims.size(), 1u);
        // The target is the owner's position less a fixed offset for each code, and the last band
        // starts from the same z. Code 13 reaches five times as far up as code 10.
        const Vector3 drop = code == 10 ? Vector3{15.0f, 60.0f, 15.0f} : Vector3{70.0f, 300.0f, 70.0f};
        EXPECT_FLOAT_EQ(e->targetPoint.x, owner->pos[0] - drop.x);
        EXPECT_FLOAT_EQ(e->targetPoint.y, owner->pos[1] - drop.y);
        EXPECT_FLOAT_EQ(prims[0]->bands[3].points[3].z, owner->pos[2] - drop.z);
        EXPECT_EQ(prims[0]->bands[3].ticks, 180) << "the last column comes later";
    }
}

// ---- Golden frame -------------------------------------------------------------------

class PillarSlashFrameTest : public tal::test::SkillFrameTest {};

TEST_F(PillarSlashFrameTest, FirePicturesCircleTheOwner) {
    // Code 10 loads its texture by this name, so the picture is written before the effect
    // launches.
    WritePicture("effect\\fire-1.bmp", 32, [](float u, float v) { return Glow(0xFF9030, u, v, false); });
    AimCamera(10.0f, -35.0f, 120.0f, {0.0f, -15.0f, 0.0f});
    CTalEffect* e = Make(228);
    // Five pictures, the most the circle stands.
    e->targetPoint.x = 5.0f;
    e->ProcessElementCircle(10);
    // The pictures brighten one step a tick.
    for (int i = 0; i < 160; ++i) StepPieces(e);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_pillar_slash", 3, 24));
}

}  // namespace pillar_slash_test
