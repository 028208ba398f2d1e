/*
 * Launches sprite prims of kinds 5, 6, 7, 8 and 21 on small checker sprites written to disk, then
 * checks them against hand-worked numbers. A test sets launch fields, steps the prim with Tick,
 * and either reads its fields or calls RenderFrame and inspects the queued quads. The expected
 * positions build on one another tick by tick, so the tick counts matter as much as the field
 * values. The final test compares a whole drawn frame with a stored image.
 */
#include "PrimFixtureFiles.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <cmath>
#include <memory>

namespace {

using tal::test::OneClipSprite;
using tal::test::PrimClip;
using tal::test::PrimTest;
using tal::test::UsePrimSprite;
using tal::test::WritePrimSprite;

// One action of one frame of the 8 x 8 checker, 4 pixels left of and 8 above
// the anchor, red cut to 0x40; and the same mirrored.
constexpr const char* kSpark = "fx\\trail_spark";
constexpr const char* kMirroredSpark = "fx\\trail_spark_mirrored";

class PrimSpriteTrailKinds : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        // One clip object serves both sprites, so the mirrored file differs from the plain one in
        // nothing but the mirror flag set between the writes.
        PrimClip clip{.colour = {0x40, 255, 255, 255}};
        WritePrimSprite(dir, kSpark, OneClipSprite(1, 1, clip));
        clip.mirrored = true;
        WritePrimSprite(dir, kMirroredSpark, OneClipSprite(1, 1, clip));
    }

    CEffectPrim* Sprite(int kind, const char* pair = kSpark) {
        CEffectPrim* prim = Launch(kind);
        UsePrimSprite(*prim, pair);
        return prim;
    }

    // The sprite quads queued this frame (four vertices each).
    std::vector<const RPFace*> SpriteQuads() const {
        // The result goes list by list, with plain faces ahead of keyed ones. Faces with another
        // vertex count are left out, so tests can count sprite quads directly.
        std::vector<const RPFace*> quads;
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            for (const RPFace* rp : renderer.FaceList(list))
                if (rp->vertexCount == 4) quads.push_back(rp);
            for (const KeyedRP& keyed : renderer.KeyedList(list))
                if (keyed.rp->vertexCount == 4) quads.push_back(keyed.rp);
        }
        return quads;
    }
};

TEST_F(PrimSpriteTrailKinds, TrailQuadsAgainstRecordedNumbers) {
    CEffectPrim* prim = Sprite(21);
    prim->segmentCount = 3;
    prim->scale = 2.0f;
    prim->motionFlags = 0x400;
    prim->velocity = {10.0f, 0.0f, 0.0f};
    // Called once segmentCount and scale are set. Two ticks of 10 units then leave the three
    // segments at 20, 10 and 0, the last still on the starting point.
    prim->CopyToSegments();
    Tick(2);
    RenderFrame();
    const std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 3u);
    // The newest segment at x 20, then 10 and 0, each drawn at its own scale.
    const float size = renderer.ProjectSize(1.0f / kViewDistance);
    const float xs[3] = {20.0f, 10.0f, 0.0f};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(prim->segments[n].pos.x, xs[n]);
        // k is screen pixels per sprite pixel for this segment. The 8 x 8 checker starts 4 left of
        // and 8 above the anchor, so its edges lie at -4k and +4k across and at -8k and 0 down.
        const float k = prim->segments[n].scale * size;
        const float p[3] = {xs[n], 0.0f, 0.0f};
        float sx = 0.0f, sy = 0.0f, rhw = 0.0f;
        renderer.ProjectPoint(p, view, &sx, &sy, &rhw);
        const TLVertex* v = quads[n]->vertices;
        EXPECT_NEAR(v[0].x, sx - 4.0f * k + 0.5f, 1e-2);  // top left
        EXPECT_NEAR(v[0].y, sy - 8.0f * k + 0.5f, 1e-2);
        EXPECT_NEAR(v[3].x, sx + 4.0f * k + 0.5f, 1e-2);  // bottom right
        EXPECT_NEAR(v[3].y, sy + 0.5f, 1e-2);
        // The top edge is 8k above the anchor and gets its depth shifted by the slope; the bottom
        // edge is level with the anchor and keeps the plain view distance.
        EXPECT_NEAR(v[0].rhw, 1.0f / (-8.0f * k * SpriteDepthSlope + kViewDistance) + 0.0001f, 1e-7);
        EXPECT_NEAR(v[3].rhw, 1.0f / kViewDistance + 0.0001f, 1e-7);
        EXPECT_EQ(quads[n]->texture, tal::test::SpriteImageTexture(*prim));
        EXPECT_EQ(v[0].diffuse, prim->segments[n].packed);
    }
    EXPECT_FLOAT_EQ(prim->segments[0].scale, 2.0f);
    EXPECT_LT(prim->segments[2].scale, prim->segments[1].scale) << "older segments shrink";
}

TEST_F(PrimSpriteTrailKinds, ClipColourAndMirrorAndCulling) {
    CEffectPrim* prim = Sprite(21, kMirroredSpark);
    prim->motionFlags = 0x200;
    Tick();
    RenderFrame();
    std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Read as alpha, red, green, blue: only red is reduced, to the clip's 0x40, and the other
    // channels stay at 0xFF.
    EXPECT_EQ(quads[0]->vertices[0].diffuse, 0xFF40FFFFu);
    EXPECT_GT(quads[0]->vertices[0].x, quads[0]->vertices[1].x) << "mirrored: left and right swapped";
    // Far off to the side the clip is skipped.
    prim->segments[0].pos = {5000.0f, 0.0f, 0.0f};
    // No Tick comes between, so the position written into the segment by hand is the one that gets
    // drawn.
    RenderFrame();
    EXPECT_TRUE(SpriteQuads().empty());
    // Without its sprite nothing is drawn.
    prim->segments[0].pos = {};
    // The segment is back at the origin by now, so culling cannot be what leaves the list empty.
    UsePrimSprite(*prim, "");
    RenderFrame();
    EXPECT_TRUE(SpriteQuads().empty());
}

TEST_F(PrimSpriteTrailKinds, DelayedFlyerStartsMovingAfterItsTick) {
    CEffectPrim* prim = Sprite(5);
    prim->paramInt1 = 10;
    prim->speed = 1.0f;  // along the forward axis, +z
    // A delay of 10 holds the prim still for eleven ticks, t = 0 to 10; the twelfth is the first
    // to add the speed of 1.
    for (int t = 0; t <= 10; ++t) {
        Tick();
        EXPECT_FLOAT_EQ(prim->pos[2], 0.0f) << "tick " << t;
    }
    Tick();
    EXPECT_FLOAT_EQ(prim->pos[2], 1.0f);
    Tick();
    EXPECT_FLOAT_EQ(prim->pos[2], 2.0f);
}

TEST_F(PrimSpriteTrailKinds, FixedFlyerIgnoresItsOwnerFreeFlyerFollows) {
    CEffectPrim* free = Sprite(5);
    CEffectPrim* fixed = Sprite(21);
    for (CEffectPrim* p : {free, fixed}) {
        p->motionFlags = 0x400;
        p->velocity = {1.0f, 0.0f, 0.0f};
    }
    Tick(2);
    // The owner jumps after two ticks. On the third, kind 5 lands at 100 + 3 = 103, while kind 21
    // has just its own three steps and stands at 3.
    owner->pos[0] = 100.0f;
    Tick();
    EXPECT_FLOAT_EQ(free->pos[0], 103.0f);
    EXPECT_FLOAT_EQ(fixed->pos[0], 3.0f);
}

TEST_F(PrimSpriteTrailKinds, FlyerEndsAtTheTargetPoint) {
    CEffectPrim* prim = Sprite(5);
    prim->motionFlags = 0x400 | 0x100;
    prim->velocity = {1.0f, 0.0f, 0.0f};
    owner->targetPoint = {10.0f, 0.0f, 0.0f};
    // At 1 unit a tick the prim is at x 6 here, 4 units short of the target, and still lives; the
    // seventh tick brings it within 3 and ends it.
    Tick(6);
    EXPECT_TRUE(Alive(prim));
    Tick();
    EXPECT_FALSE(Alive(prim)) << "3 units from the target";
}

TEST_F(PrimSpriteTrailKinds, CoinBouncesWithTwoThirdsOfItsSpeedAndRingsOnlyWhenAsked) {
    for (int ring : {0, 1}) {
        SCOPED_TRACE(ring);
        // Waves are cleared here and objects at the end of the loop, so each pass counts the
        // sounds of its own coin.
        host.waves.clear();
        CEffectPrim* prim = Sprite(6);
        prim->paramInt3 = ring;
        prim->paramFloat2 = 3.0f;  // falling, the ground at 0
        prim->lifeTime = 1000;
        Tick();
        // Positive is downward: the fall of 3 turns into a rise of 3 * 2/3 = 2, hence -2.
        EXPECT_FLOAT_EQ(prim->paramFloat2, -2.0f);
        EXPECT_EQ(host.waves.size(), static_cast<size_t>(ring));
        if (ring) {
            // rfind with start position 0 can match only at the beginning, which makes this a
            // prefix test.
            EXPECT_EQ(host.waves[0].rfind("effect\\EF_Coin", 0), 0u) << host.waves[0];
        }
        Tick();  // rising: no bounce above or below the ground
        EXPECT_FLOAT_EQ(prim->paramFloat2, -2.0f);
        world.ClearObjects();
    }
}

TEST_F(PrimSpriteTrailKinds, SpiralClimbsOnItsRadius) {
    CEffectPrim* prim = Sprite(7);
    // One tick turns the prim by 90 degrees on a radius of 20 and moves it by -1 in y, which is
    // up.
    prim->paramFloat14 = 20.0f;
    prim->paramFloat12 = 90.0f;
    prim->paramFloat2 = -1.0f;
    Tick();
    // Turned 90 degrees about Y: the forward axis (+z) points along +x.
    EXPECT_NEAR(std::fabs(prim->pos[0]), 20.0f, 1e-3);
    EXPECT_NEAR(prim->pos[2], 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(prim->pos[1], -1.0f);
}

TEST_F(PrimSpriteTrailKinds, SpiralRadiusKeysSetTheRadiusSpeeds) {
    CEffectPrim* prim = Sprite(7);
    prim->radiusKeysOn = 1;
    // A single key at frame 1 holds a radius speed of 2 and a change of 0.5. Both are in place
    // after two ticks, and the third adds the change: 2 + 0.5 = 2.5.
    prim->keyFrames = {1.0f};
    prim->keyValues = {2.0f};
    prim->keyAlphaMax = {0.5f};
    Tick(2);
    EXPECT_FLOAT_EQ(prim->paramFloat15, 2.0f);
    EXPECT_FLOAT_EQ(prim->paramFloat16, 0.5f);
    Tick();
    EXPECT_FLOAT_EQ(prim->paramFloat15, 2.5f);
}

TEST_F(PrimSpriteTrailKinds, SpinOrbitLiftsByPitchAboutItsAxis) {
    CEffectPrim* prim = Sprite(8);
    prim->axis = {0.0f, 0.0f, 1.0f};
    // The pitch lifts the offset to 10 and the spin lays it over onto x. The tests take fabs, so
    // the direction of the turn is left open.
    prim->spin = 90.0f;
    prim->pitchSpeed = 10.0f;
    Tick();
    // (0, 10, 0) turned a quarter about z.
    EXPECT_NEAR(std::fabs(prim->paramVec.x), 10.0f, 1e-3);
    EXPECT_NEAR(prim->paramVec.y, 0.0f, 1e-3);
    EXPECT_NEAR(std::fabs(prim->pos[0]), 10.0f, 1e-3);
}

TEST_F(PrimSpriteTrailKinds, SteeringWithoutAPeriodGetsOne) {
    // Each steering flag is tried alone on both kinds, six cases in all. A stopFrame of 0 must be
    // replaced within one tick, and only the lower bound of 5 is checked.
    for (uint32_t flag : {0x2u, 0x4u, 0x8u})
        for (int kind : {5, 21}) {
            CEffectPrim* prim = Sprite(kind);
            prim->motionFlags = flag;
            prim->stopFrame = 0;
            Tick();
            EXPECT_GE(prim->stopFrame, 5) << flag << " " << kind;
            world.ClearObjects();
        }
}

}  // namespace

namespace {

// Not derived from PrimSpriteTrailKinds, so that SetUp does not run here and the test has to write
// its own sprite under kSpark.
class PrimSpriteTrailFrame : public tal::test::PrimFrameTest {};

TEST_F(PrimSpriteTrailFrame, FadingShrinkingTrail) {
    // The checker, 4 pixels left of and 4 above the anchor.
    WritePrimSprite(dir, kSpark, OneClipSprite(1, 1, PrimClip{.top = -4}));
    CEffectPrim* prim = Launch(21);
    UsePrimSprite(*prim, kSpark);
    prim->segmentCount = 6;
    prim->scale = 3.0f;
    prim->motionFlags = 0x400;
    prim->base = {-60.0f, 0.0f, 0.0f};
    prim->velocity = {9.0f, -2.0f, 0.0f};
    prim->CopyToSegments();
    // Eight ticks are more than the six segments, so the whole trail is in motion when drawn; the
    // head has travelled 72 in x and -16 in y.
    Tick(8);
    const tal::test::RgbImage frame = DrawFrame();
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "prim_spritetrail", 3, 16));
}

}  // namespace
