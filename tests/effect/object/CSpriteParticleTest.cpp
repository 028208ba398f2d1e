// The sprite particle: its resources and their references, the animation
// step of each play mode, and the quads of the layers of a motion.
#include "effect/object/CSpriteParticle.h"

#include "ActWriter.h"
#include "ParticleTestStage.h"
#include "SprWriter.h"
#include "3dlib/CTexture.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tal::test::ParticleTestStage;
using tal::test::QuadScreenHeight;
using tal::test::QuadScreenWidth;

// These tests run sprite particles over a small sprite and action file that the fixture writes to
// a temporary data folder. Load gives a particle both resources by name, a test then sets fields
// such as playMode or actionIndex, and the fixture's Render returns the quads of that one call for
// inspection. Results must be read before the next Render, which clears the lists they came from.
// Particles are Reset before a test ends, so their references are gone when TearDown unloads the
// shared resource manager.
constexpr int kSparkMotions = 3;

// The width is widened before multiplying, so the product is computed as size_t; an 8 x 4 image
// gets 32 equal indices.
tal::tools::SprIndexedImage SparkSolidImage(uint16_t width, uint16_t height, uint8_t index) {
    tal::tools::SprIndexedImage image;
    image.width = width;
    image.height = height;
    image.indices.assign(static_cast<size_t>(width) * height, index);
    return image;
}

// Sprite index -1 makes an empty layer and flag bit 1 a mirrored one. The four colour values
// differ, so a swapped channel would show up in the diffuse checks as something other than 0A 14
// 1E.
tal::tools::ActClipSpec SparkClip(int32_t spriteIndex, uint32_t flags = 0) {
    tal::tools::ActClipSpec clip;
    clip.spriteIndex = spriteIndex;
    clip.flags = flags;
    clip.colour[0] = 10;
    clip.colour[1] = 20;
    clip.colour[2] = 30;
    clip.colour[3] = 100;
    return clip;
}

class CSpriteParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::tools::SprFile sprite;
        // The clips below use only image 0, so every expected layer size starts from 8 x 4.
        sprite.indexed = {SparkSolidImage(8, 4, 3), SparkSolidImage(16, 8, 5)};
        sprite.palette = tal::tools::SamplePalette();
        dir.Write("data/sprite/fx/spark.spr", tal::tools::BuildSpr(sprite));

        tal::tools::ActFile act;
        // Action 0: three motions, each an empty layer, a plain and a mirrored one.
        act.actions.emplace_back();
        // The motions are identical, so the quad count stays at two whichever motion is current;
        // only frameIndex tells them apart.
        for (int m = 0; m < kSparkMotions; ++m) {
            tal::tools::ActMotionSpec motion;
            motion.clips = {SparkClip(-1), SparkClip(0), SparkClip(0, 1)};
            act.actions[0].push_back(motion);
        }
        // Action 1: one motion of three equal layers.
        tal::tools::ActMotionSpec stacked;
        // With equal layers, a difference in depth between the quads can come only from the layer
        // number.
        stacked.clips = {SparkClip(0), SparkClip(0), SparkClip(0)};
        act.actions.push_back({stacked});
        dir.Write("data/sprite/fx/spark.act", tal::tools::BuildAct(act));
    }
    // The manager outlives the fixture, and the next test writes the same names into its own
    // folder, so cached entries must go.
    void TearDown() override { CResMgr::GetInstance().UnloadAll(); }

    // A particle 40 units before the camera's target, with the fixture's sprite.
    static void Load(CSpriteParticle& p) {
        p.SetSprite("fx\\spark.spr");
        p.SetAction("fx\\spark.act");
        // ASSERT_NE returns from the enclosing function without a value, which is why Load returns
        // void and fills a particle passed by reference.
        ASSERT_NE(p.spr, nullptr);
        ASSERT_NE(p.act, nullptr);
    }
    // One call of Render; the quads it queued.
    std::vector<const RPFace*> Render(CSpriteParticle& p) {
        stage.renderer.ClearRenderLists();
        p.Render();
        return stage.Queued();
    }

    tal::test::TempDir dir{true};
    ParticleTestStage stage;
};

// The step comes before drawing: in the play-once case the third call moves the index to 3, past
// the last motion, and already queues nothing. With a delay of 2.0 the index moves at ages 2 and 4
// and wraps from 2 to 0 at age 6. A delay that truncates to 0 steps on each call.
TEST_F(CSpriteParticleTest, EachPlayModeStepsTheMotionsByTheWholeTicksOfItsDelay) {
    struct Call {
        int32_t age;
        int32_t frame;  // after the call
        size_t quads;
    };
    struct Case {
        const char* name;
        float frameDelay;
        int32_t playMode;
        std::vector<Call> calls;
        float life;
    } cases[] = {
        {"0.3 truncates to 0: every call", 0.3f, 0, {{5, 1, 2}, {6, 2, 2}, {7, 0, 2}, {8, 1, 2}}, 0.0f},
        {"2.0: ages 2, 4, 6", 2.0f, 0, {{1, 0, 2}, {2, 1, 2}, {3, 1, 2}, {4, 2, 2}, {5, 2, 2}, {6, 0, 2}}, 0.0f},
        {"hold the last motion", 0.0f, 2, {{0, 1, 2}, {1, 2, 2}, {2, 2, 2}, {3, 2, 2}}, 0.0f},
        {"frozen", 0.0f, 3, {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}, 0.0f},
        {"once, then finished", 0.0f, 1, {{0, 1, 2}, {1, 2, 2}, {2, 3, 0}}, -1.0f},
    };
    for (const Case& c : cases) {
        // A new particle for each case starts again at motion 0 with its life untouched.
        CSpriteParticle p(0.0f, 0.0f, 0.0f, 5);
        Load(p);
        p.frameDelay = c.frameDelay;
        p.playMode = c.playMode;
        for (const Call& call : c.calls) {
            p.age = call.age;
            EXPECT_EQ(Render(p).size(), call.quads) << c.name << " age " << call.age;
            EXPECT_EQ(p.frameIndex, call.frame) << c.name << " age " << call.age;
        }
        // Only play mode 1 ends the particle, by setting its life to -1; the other modes leave it
        // at 0.
        EXPECT_EQ(p.life, c.life) << c.name;
        p.Reset();
    }
}

// A larger rhw is nearer to the camera. Each layer adds 0.00001 times its number in the motion,
// and z is worked out again from the raised rhw so that both stay in step.
TEST_F(CSpriteParticleTest, EmptyLayersAreSkippedAndLaterLayersDrawNearer) {
    CSpriteParticle p(0.0f, 0.0f, 0.0f, 5);
    Load(p);
    p.playMode = 3;
    p.actionIndex = 1;
    const std::vector<const RPFace*> stacked = Render(p);
    ASSERT_EQ(stacked.size(), 3u);
    // Copied as a value because it is compared with quads of later Render calls, after the lists
    // have been cleared.
    const float base = stacked[0]->vertices[0].rhw;
    // Layer 0 keeps its projected depth: the one ProjectVertex gave it.
    EXPECT_EQ(stacked[0]->vertices[0].z, RhwToZ(base));
    for (int i = 1; i < 3; ++i)
        for (int k = 0; k < 4; ++k) {
            const TLVertex& v = stacked[static_cast<size_t>(i)]->vertices[k];
            EXPECT_NEAR(v.rhw - stacked[0]->vertices[k].rhw, i * 0.00001f, 5e-9f) << i;
            EXPECT_EQ(v.z, RhwToZ(v.rhw)) << i;
        }

    // The empty first layer of action 0 draws nothing, yet counts: the two
    // drawn layers are layers 1 and 2.
    p.actionIndex = 0;
    // Had the step counted drawn quads instead of layers, these two would sit at 0 and 0.00001
    // rather than 0.00001 and 0.00002.
    const std::vector<const RPFace*> skipped = Render(p);
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NEAR(skipped[0]->vertices[0].rhw - base, 0.00001f, 5e-9f);
    EXPECT_NEAR(skipped[1]->vertices[0].rhw - base, 0.00002f, 5e-9f);

    // A depth bias moves the first layer too.
    p.actionIndex = 1;
    // This equals a hundred layer steps, so it cannot be mistaken for the offset of a layer.
    p.depthBias = 0.001f;
    const std::vector<const RPFace*> biased = Render(p);
    ASSERT_EQ(biased.size(), 3u);
    EXPECT_NEAR(biased[0]->vertices[0].rhw - base, 0.001f, 1e-8f);
    EXPECT_EQ(biased[0]->vertices[0].z, RhwToZ(biased[0]->vertices[0].rhw));
    p.Reset();
}

// Texture coordinates cover the used part only: 6 of 8 columns gives tu 0.75, and 2 of 8 rows
// gives tv 0.25. Mirroring exchanges the left and right tu and leaves tv alone.
TEST_F(CSpriteParticleTest, AnImagesOwnTextureGivesTheUsedRectangleAndTheMirrorBitSwapsIt) {
    CSpriteParticle p(0.0f, 0.0f, 0.0f, 5);
    Load(p);
    p.playMode = 3;
    CTexture own;
    own.width = 8;
    own.height = 8;
    own.usedWidth = 6;
    own.usedHeight = 2;
    CSprImage* image = p.spr->GetImage(0, 0);
    ASSERT_NE(image, nullptr);
    image->texture = &own;
    const std::vector<const RPFace*> quads = Render(p);
    // The texture is a local object, so the image must let go of it before it dies. Clearing it
    // also sends the next Render to the sprite-sheet cache.
    image->texture = nullptr;
    ASSERT_EQ(quads.size(), 2u);
    const TLVertex* plain = quads[0]->vertices;
    const TLVertex* mirrored = quads[1]->vertices;
    EXPECT_EQ(quads[0]->texture, &own);
    // The upper corners take the rectangle's bottom.
    EXPECT_EQ(plain[0].tv, 0.25f);
    EXPECT_EQ(plain[2].tv, 0.0f);
    EXPECT_EQ(plain[0].tu, 0.0f);
    EXPECT_EQ(plain[1].tu, 0.75f);
    EXPECT_EQ(mirrored[0].tu, 0.75f);
    EXPECT_EQ(mirrored[1].tu, 0.0f);
    EXPECT_EQ(mirrored[0].tv, 0.25f);

    // Without one, the sprite-sheet cache places the image.
    const std::vector<const RPFace*> sheet = Render(p);
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_NE(sheet[0]->texture, nullptr);
    EXPECT_NE(sheet[0]->texture, &own);
    // Only the order of the coordinates is checked, as the place in the sheet is the cache's
    // choice.
    EXPECT_LT(sheet[0]->vertices[0].tu, sheet[0]->vertices[1].tu);
    EXPECT_GT(sheet[1]->vertices[0].tu, sheet[1]->vertices[1].tu);
    p.Reset();
}

// Diffuse is packed as alpha, red, green, blue: alpha 200 with 255, 128, 64 gives C8 FF 80 40.
// Option bit 0x200 takes the layer's colour instead and multiplies the two alphas, dropping the
// fraction. The last case shows that a layer with alpha 0 is still queued.
TEST_F(CSpriteParticleTest, ColourAndBlendsOfTheLayerQuads) {
    struct Case {
        uint32_t optionFlags;
        int32_t alpha;
        int32_t renderFlags;
        uint32_t diffuse;
        int32_t destBlend;
    } cases[] = {
        // The particle's own colour.
        {0, 200, 5, 0xC8FF8040u, 2},
        // The layer's colour; alpha 200/255 x 100/255 x 255 = 78.4.
        {0x200, 200, 5, 0x4E0A141Eu, 2},
        // 300 x 100 / 255 = 117.6: no byte overflow to mask yet.
        {0x200, 300, 517, 0x750A141Eu, 6},
        {0x200, 0, 1, 0x000A141Eu, 6},
    };
    for (const Case& c : cases) {
        CSpriteParticle p(0.0f, 0.0f, 0.0f, c.renderFlags);
        Load(p);
        p.playMode = 3;
        p.actionIndex = 1;
        p.optionFlags = c.optionFlags;
        // Set directly, so that 300 reaches the multiplication without being limited to 255.
        p.alpha = c.alpha;
        p.SetColor(255, 128, 64);
        const std::vector<const RPFace*> quads = Render(p);
        ASSERT_EQ(quads.size(), 3u);
        for (const RPFace* rp : quads) {
            for (int k = 0; k < 4; ++k) EXPECT_EQ(rp->vertices[k].diffuse, c.diffuse) << c.optionFlags << " " << c.alpha;
            EXPECT_EQ(rp->srcBlend, 5);
            EXPECT_EQ(rp->destBlend, c.destBlend) << c.renderFlags;
            EXPECT_EQ(rp->vertexCount, 4);
            EXPECT_EQ(rp->primitiveType, 5);
        }
        p.Reset();
    }
}

// The expected size is the image size times the particle's size, so size 2 turns 8 x 4 into 16 x
// 8, while a 90 degree angle swaps the sides to 4 x 8.
TEST_F(CSpriteParticleTest, LayersFaceTheCameraAtTheirImagesPixelSize) {
    struct Case {
        float longitude, latitude, distance;
        float size, angle;
        float width, height;  // in image pixels at the particle's depth
    } cases[] = {
        {0.0f, 0.0f, 200.0f, 1.0f, 0.0f, 8.0f, 4.0f},
        {60.0f, -45.0f, 200.0f, 1.0f, 0.0f, 8.0f, 4.0f},
        {215.0f, -30.0f, 320.0f, 2.0f, 0.0f, 16.0f, 8.0f},
        {300.0f, -45.0f, 260.0f, 1.0f, 90.0f, 4.0f, 8.0f},
    };
    for (const Case& c : cases) {
        stage.AimCamera(c.longitude, c.latitude, c.distance);
        CSpriteParticle p(0.0f, 0.0f, 0.0f, 5);
        Load(p);
        p.playMode = 3;
        p.actionIndex = 1;
        p.size = c.size;
        p.angle = c.angle;
        const std::vector<const RPFace*> quads = Render(p);
        ASSERT_EQ(quads.size(), 3u);
        const TLVertex* v = quads[0]->vertices;
        float x = 0.0f, y = 0.0f, rhw = 0.0f;
        // Only rhw is needed here: ProjectSize turns it into the screen length of one image pixel
        // at the particle's depth.
        stage.renderer.ProjectPoint(p.position, stage.view.viewMatrix, &x, &y, &rhw);
        const float pixel = stage.renderer.ProjectSize(rhw);
        // An upright screen rectangle, whatever the camera's angles.
        if (c.angle == 0.0f) {
            EXPECT_NEAR(v[0].y, v[1].y, 0.01f) << c.longitude;
            EXPECT_NEAR(v[0].x, v[2].x, 0.01f) << c.longitude;
            EXPECT_NEAR(QuadScreenWidth(*quads[0]), c.width * pixel, c.width * pixel * 0.02f) << c.longitude;
            EXPECT_NEAR(QuadScreenHeight(*quads[0]), c.height * pixel, c.height * pixel * 0.02f) << c.longitude;
        } else {
            // Turned a quarter: the strip's first edge is upright.
            EXPECT_NEAR(v[0].x, v[1].x, 0.01f);
            // The edge from vertex 0 to 1 runs along the image's width, so after the quarter turn
            // its 8 pixels are measured vertically.
            EXPECT_NEAR(std::fabs(v[1].y - v[0].y), c.height * pixel, c.height * pixel * 0.02f);
            EXPECT_NEAR(std::fabs(v[2].x - v[0].x), c.width * pixel, c.width * pixel * 0.02f);
        }
        p.Reset();
    }
}

// Particles naming the same file share one object, and the count equals the number of particles
// holding it; the manager's cache adds none.
TEST_F(CSpriteParticleTest, ResourcesAreReferencedWhileHeldAndReleasedByReset) {
    CSpriteParticle p(0.0f, 0.0f, 0.0f, 5);
    Load(p);
    CSprRes* spr = p.spr;
    CActRes* act = p.act;
    EXPECT_EQ(spr->RefCount(), 1);
    EXPECT_EQ(act->RefCount(), 1);
    // Setting the same name again swaps one reference for another.
    p.SetSprite("fx\\spark.spr");
    EXPECT_EQ(p.spr, spr);
    EXPECT_EQ(spr->RefCount(), 1);
    CSpriteParticle second(0.0f, 0.0f, 0.0f, 5);
    Load(second);
    EXPECT_EQ(spr->RefCount(), 2);

    p.Reset();
    EXPECT_EQ(p.spr, nullptr);
    EXPECT_EQ(p.act, nullptr);
    EXPECT_EQ(spr->RefCount(), 1);
    EXPECT_EQ(act->RefCount(), 1);
    second.Reset();
    // Reading the count relies on the manager keeping an object with no references until
    // UnloadAll.
    EXPECT_EQ(spr->RefCount(), 0);

    // A name that cannot be loaded keeps nothing and draws nothing.
    p.SetSprite("fx\\missing.spr");
    // The action does load, so the particle holds one resource without the other; Reset must still
    // release it.
    p.SetAction("fx\\spark.act");
    EXPECT_EQ(p.spr, nullptr);
    EXPECT_TRUE(Render(p).empty());
    EXPECT_EQ(p.frameIndex, 0);
    p.Reset();
    EXPECT_EQ(act->RefCount(), 0);
}

}  // namespace
