// The keyframe animation of skill effects: the file an effect id starts
// with, the stepping of layers and plays, and the quads a layer draws.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CEZeffectRes.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenOverlays.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "resource/CResMgr.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "StrWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace str_test {

using tal::test::MatchesGolden;
using tal::test::RgbImage;
using tal::tools::StrFile;
using tal::tools::StrKey;

// ---- The file of an effect id --------------------------------------------------

TEST(TalEffectStrFileTest, NamesMinimalVariantsAndRepeats) {
    // An empty name with 0 repeats is the expected answer for an id that has no file, which
    // includes negative and very large ids.
    struct Case {
        int id;
        bool minimal;
        const char* name;
        int repeats;
    };
    // Id 10 has a separate minimal file, while 13 and 1040 are asked for the minimal one and get a
    // full name. Ids 13 and 315 share one file, so a name does not identify an id.
    const Case cases[] = {
        {10, false, "Maemor.str", 0},
        {10, true, "memor_min.str", 0},
        {13, true, "SafetyWall.str", 0},  // no minimal file: the full one
        {315, false, "SafetyWall.str", 0},
        {218, false, "\xc1\xfd\xc1\xdf.str", 0},  // 집중.str
        {635, false, "fire dragon.str", 0},
        {1021, false, "dust.str", 10},
        {1040, true, "gc_darkcrow.str", 9999},
        {1057, false, "AB_OFFERTORIUM_ring.str", 9999},
        {0, false, "", 0},
        {837, false, "", 0},
        {-5, false, "", 0},
        {60001, false, "", 0},
    };
    for (const Case& c : cases) {
        const tal::TalStrFile file = tal::TalEffectStrFile(c.id, c.minimal);
        EXPECT_EQ(file.name, c.name) << c.id;
        EXPECT_EQ(file.repeats, c.repeats) << c.id;
    }
    // Pins the size of the table: adding or removing an entry means changing this number too.
    EXPECT_EQ(tal::TalEffectStrFileCount(), 226);
}

TEST(TalEffectStrFileTest, RandomNumberIsDrawnOnceInItsRange) {
    // The expected names are the prefix, a number from 1 to max, and the suffix. For id 1020 the
    // number sits in the middle, as in bubble3_1.str.
    struct Case {
        int id;
        const char* prefix;
        const char* suffix;
        int max;
    };
    const Case cases[] = {{25, "Firewall", ".str", 2}, {109, "Bubble", ".str", 4}, {1020, "bubble", "_1.str", 4}};
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // Sixty-four seeds are tried so that each of the at most four numbers turns up; the
        // equality below fails if one does not.
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            tal::SeedPrimRand(seed);
            const std::string name = tal::TalEffectStrFile(c.id, false).name;
            // The draw that follows the name is kept. After reseeding and throwing one draw away,
            // the next must equal it, which holds when choosing the name consumed exactly one.
            const int next = tal::PrimRand();
            // The generator moved by exactly one draw.
            tal::SeedPrimRand(seed);
            tal::PrimRand();
            EXPECT_EQ(tal::PrimRand(), next) << c.id;
            seen.insert(name);
        }
        std::set<std::string> expected;
        for (int n = 1; n <= c.max; ++n) expected.insert(c.prefix + std::to_string(n) + c.suffix);
        // Comparing whole sets catches both a number outside the range and one that was not drawn.
        // For id 25 the set is Firewall1.str and Firewall2.str.
        EXPECT_EQ(seen, expected) << c.id;
    }
}

// ---- Stepping -------------------------------------------------------------------

class StrStepTest : public tal::test::SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        // The types are registered before a test attaches its first .str file.
        tal::Register3dResourceTypes();
    }
    void TearDown() override {
        // The owner goes first when the world is emptied.
        for (CTalEffect* effect : made) {
            // Each effect lets go of its animation and owner before the base teardown empties the
            // world; otherwise it would be left pointing at an owner already deleted.
            effect->SetStrResource(nullptr);
            effect->owner = nullptr;
        }
        SkillEffectStage::TearDown();
        // The overlay state is global and the mirrored drawing case leaves it set, so it is
        // cleared here to keep it out of later tests.
        g_screenOverlays.distortionCount = 0;
        g_screenOverlays.distortionMode = 0;
        // Unloading comes last, after the effects have dropped their references.
        CResMgr::GetInstance().UnloadAll();
    }

    // An effect by hand with the animation attached under its own file.
    CTalEffect* WithStr(const StrFile& file, int repeats = 0) {
        // The number of effects made so far goes into the name, so a test with several animations
        // does not overwrite an earlier file.
        const std::string name = "strcase" + std::to_string(made.size()) + ".str";
        dir.Write("data/texture/effect/" + name, tal::tools::BuildStr(file));
        CTalEffect* effect = Make(1021);
        EXPECT_NE(effect->SetStrResource(name.c_str()), nullptr);
        // Repeats come on top of the first play: 0 means one play, and 10 means eleven.
        effect->strRepeats = repeats;
        // TearDown walks this list, so a test that makes an effect by hand has to add it here
        // itself.
        made.push_back(effect);
        return effect;
    }
    // One processed frame as a handler runs it: the step, then the counter.
    static bool Step(CTalEffect* effect) {
        // The step sees the counter before it is raised, so the first call handles frame 0 and
        // call n handles frame n - 1. The result is kept because it must describe the step and not
        // the raised counter.
        const bool stepped = effect->PlayStrAnimation();
        ++effect->frameCounter;
        return stepped;
    }
    // Quads the drawing queued on the blended list.
    std::vector<const RPQuad*> Quads() const {
        std::vector<const RPQuad*> quads;
        // The cast is unchecked and relies on this list holding quads alone, which is true while
        // these tests draw nothing else into it.
        for (RPFace* face : renderer.FaceList(CRenderer::ChooseList(5, 1)))
            quads.push_back(static_cast<const RPQuad*>(face));
        return quads;
    }

    tal::test::TempDir dir{true};
    std::vector<CTalEffect*> made;
};

TEST_F(StrStepTest, TextureFrameFollowsTheAnimationType) {
    struct Case {
        int mode;
        int textures;
        float step;
        std::vector<float> frames;
    };
    // Mode 2 stops at the last texture, 3. Mode 3 wraps at 4, so 3 + 1.5 gives 0.5. Mode 4 runs
    // backward and wraps, so 0 - 1.5 gives 2.5 and 1 - 1.5 gives 3.5. Mode 1 adds the step, and
    // mode 0 stays where it began.
    const Case cases[] = {
        {2, 4, 1.5f, {0.0f, 1.5f, 3.0f, 3.0f, 3.0f}},
        {3, 4, 1.5f, {0.0f, 1.5f, 3.0f, 0.5f, 2.0f, 3.5f, 1.0f}},
        {4, 4, 1.5f, {0.0f, 2.5f, 1.0f, 3.5f, 2.0f}},
        {1, 4, 0.5f, {0.0f, 0.5f, 1.0f, 1.5f}},
        {0, 4, 1.5f, {0.0f, 0.0f, 0.0f}},
        // One texture cannot go back and forth: it shows texture 0.
        {5, 1, 1.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        CTalEffect* effect = WithStr(tal::tools::StrTextureFrameCase(c.mode, c.textures, 0.0f, c.step));
        for (size_t i = 0; i < c.frames.size(); ++i) {
            ASSERT_TRUE(Step(effect));
            // Slot 18 of a layer's state holds the texture frame. It keeps its fraction here, and
            // the drawing cuts it to a whole texture number.
            EXPECT_FLOAT_EQ(effect->strLayers[1].state[18], c.frames[i]) << "mode " << c.mode << " frame " << i;
            EXPECT_EQ(effect->strLayers[1].on, 1);
        }
    }
}

TEST_F(StrStepTest, KeysChangeOnlyAtTheirExactFrame) {
    // Layer 1: x 320 at frame 0, 400 at frame 10 (its last key); a layer
    // without keys keeps the play from ending.
    StrFile file = tal::tools::StrBaseKeysCase();
    file.layers.emplace_back();
    CTalEffect* effect = WithStr(file);
    // These ten steps handle frames 0 to 9; the next one handles frame 10, where the last key
    // sits.
    for (int f = 0; f < 10; ++f) ASSERT_TRUE(Step(effect));
    ASSERT_TRUE(Step(effect));
    EXPECT_FLOAT_EQ(effect->strLayers[1].state[0], 400.0f);
    EXPECT_EQ(effect->strLayers[1].on, 1);  // the last key is drawn once
    // An index of -1 marks a layer that has run out of keys. It is still on for this frame, goes
    // off on the next step, and keeps its last position.
    EXPECT_EQ(effect->strLayers[1].keyIndex, -1);
    ASSERT_TRUE(Step(effect));
    EXPECT_EQ(effect->strLayers[1].on, 0);
    EXPECT_FLOAT_EQ(effect->strLayers[1].state[0], 400.0f);

    // A handler that moves the counter past the key keeps the layer on its key.
    CTalEffect* skipped = WithStr(file);
    for (int f = 0; f < 9; ++f) ASSERT_TRUE(Step(skipped));
    // Nine steps leave the counter at 9, and the jump to 12 passes the key at 10. Keys are matched
    // by equality, so the layer stays on key 0 with x at 320.
    skipped->frameCounter = 12;
    ASSERT_TRUE(Step(skipped));
    EXPECT_FLOAT_EQ(skipped->strLayers[1].state[0], 320.0f);
    EXPECT_EQ(skipped->strLayers[1].keyIndex, 0);

    // An adding key whose closing key is skipped keeps adding.
    CTalEffect* adding = WithStr(tal::tools::StrBaseThenDeltaCase(5));
    for (int f = 0; f < 4; ++f) ASSERT_TRUE(Step(adding));
    const float x = adding->strLayers[1].state[0];
    // The counter goes from 4 to 6, past the closing key at 5. The steps at frames 6 and 7 then
    // still add 4 in all, and the layer does not finish.
    adding->frameCounter = 6;
    ASSERT_TRUE(Step(adding));
    ASSERT_TRUE(Step(adding));
    EXPECT_FLOAT_EQ(adding->strLayers[1].state[0], x + 4.0f);
    EXPECT_NE(adding->strLayers[1].keyIndex, -1);
}

// A file's adding key at the lowest frame a file can name: every frame is
// past it, and the distance to it does not wrap.
TEST_F(StrStepTest, AKeyAtTheLowestFrameSteps) {
    StrFile file = tal::tools::StrBaseThenDeltaCase(0);
    // From this frame to frame 0 is 2147483648, one more than a signed 32-bit number can hold, so
    // the distance needs a wider type or floating point.
    file.layers[1].keys[0].frame = std::numeric_limits<int32_t>::min();
    file.layers[1].keys[1].frame = std::numeric_limits<int32_t>::min();
    CTalEffect* effect = WithStr(file);
    for (int f = 0; f < 3; ++f) ASSERT_TRUE(Step(effect));
    EXPECT_TRUE(std::isfinite(effect->strLayers[1].state[0]));
}

TEST_F(StrStepTest, PlaysEndByTheirGoalAndRepeats) {
    // Layers 1 (keys 0, 10) and 2 (keys 0, 5): a play lasts 11 frames.
    CTalEffect* effect = WithStr(tal::tools::StrBaseKeysCase(), 10);
    // The goal is the number of layers that must finish before a play ends. Here it is 2, for
    // layers 1 and 2; layer 0 has no keys and does not count.
    EXPECT_EQ(effect->strLayerGoal, 2);
    int steps = 0, restarts = 0;
    while (effect->PlayStrAnimation()) {
        // A restart happens inside the step, which sets the counter back to 0 before it returns. A
        // 0 after the first step therefore means a new play has begun.
        if (effect->frameCounter == 0 && steps > 0) ++restarts;
        ++steps;
        ++effect->frameCounter;
        // Guards against an endless loop if the play does not come to an end.
        ASSERT_LT(steps, 1000);
    }
    // The first play and ten repeats make 11 plays, each covering frames 0 to 10, so 121 steps.
    EXPECT_EQ(steps, 11 * 11);
    EXPECT_EQ(restarts, 10);
    EXPECT_EQ(effect->strPlays, 11);

    // Played once, the animation ends the effect through its counter.
    CTalEffect* once = WithStr(tal::tools::StrBaseKeysCase());
    int frames = 0;
    // The counter is raised after a successful call and not after the last one, so the end value
    // written by that call is still there to check.
    while (once->PlayStrAnimationOnce()) {
        ++once->frameCounter;
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(once->frameCounter, CTalEffect::kEndFrame);

    // Looping never gives up.
    CTalEffect* loop = WithStr(tal::tools::StrBaseKeysCase());
    for (int f = 0; f < 100; ++f) {
        ASSERT_TRUE(loop->PlayStrAnimationLoop());
        ++loop->frameCounter;
    }
    // After 100 calls the counter is still no higher than 11, so each new play started it again
    // from 0.
    EXPECT_LE(loop->frameCounter, 11);
}

TEST_F(StrStepTest, LayersWithoutKeys) {
    // Only layer 0, without keys: the goal is 0 and the first step ends it.
    StrFile bare;
    // A goal of 0 is met before any layer finishes, so the very first step reports the end.
    bare.layers.resize(1);
    CTalEffect* effect = WithStr(bare);
    EXPECT_EQ(effect->strLayerGoal, 0);
    EXPECT_FALSE(Step(effect));

    // A further layer without keys never finishes: the play never ends.
    StrFile open = tal::tools::StrBaseKeysCase();
    // The added layer has no key to run out of, so it cannot count as finished and the goal is not
    // reached, even after layers 1 and 2 are done.
    open.layers.emplace_back();
    CTalEffect* endless = WithStr(open);
    for (int f = 0; f < 500; ++f) ASSERT_TRUE(Step(endless));

    // A layer with one key stays on it, unfinished, and is not read past.
    StrFile single;
    single.layers.resize(2);
    single.layers[1].textures = {"one.bmp"};
    single.layers[1].keys = {tal::tools::SquareKey(0, 0)};
    CTalEffect* lone = WithStr(single);
    for (int f = 0; f < 20; ++f) ASSERT_TRUE(Step(lone));
    // With no second key to move to, the index stays at 0 instead of becoming -1, so the layer
    // stays on.
    EXPECT_EQ(lone->strLayers[1].keyIndex, 0);
    EXPECT_EQ(lone->strLayers[1].on, 1);

    // Without an animation nothing steps.
    CTalEffect* none = Make(0);
    // Listed by hand because WithStr did not make it; TearDown still has to clear its owner.
    made.push_back(none);
    EXPECT_FALSE(none->PlayStrAnimation());
    // Unlike the plain step, the looping form returns true even with nothing to play, so a caller
    // cannot use it to notice a missing animation.
    EXPECT_TRUE(none->PlayStrAnimationLoop());
    EXPECT_EQ(none->frameCounter, 0);
}

TEST_F(StrStepTest, AnchorTakesTheOffsetFromTheOwnersScreenPoint) {
    struct Case {
        float dx, dy, dz;
        int custom;
    };
    // The offset (0, -80, 0) is the standard one and leaves the custom flag at 0. Any difference
    // sets it, be it one unit in y, a shift in x or no offset at all.
    const Case cases[] = {{0.0f, -80.0f, 0.0f, 0}, {0.0f, -79.0f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {5.0f, -80.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        CTalEffect* effect = WithStr(tal::tools::StrBaseKeysCase());
        ASSERT_TRUE(effect->StepStrAnimation(c.dx, c.dy, c.dz));
        EXPECT_EQ(effect->strOffsetCustom, c.custom) << c.dy;
        TLVertex at;
        renderer.ProjectVertex(owner->pos, camera.viewMatrix, &at);
        // The offset is added after projection, so it is in screen units and does not shrink with
        // distance.
        EXPECT_FLOAT_EQ(effect->screenPointX, at.x + c.dx);
        EXPECT_FLOAT_EQ(effect->screenPointY, at.y + c.dy);
        EXPECT_FLOAT_EQ(effect->screenPointZ, at.z + c.dz);
    }
}

// ---- Drawing -------------------------------------------------------------------

TEST_F(StrStepTest, LayerZeroTimesButIsNeverDrawn) {
    // Layer 0 has keys and a texture here, like layers 1 and 2.
    CTalEffect* effect = WithStr(tal::tools::StrKeyedLayer0Case());
    ASSERT_TRUE(Step(effect));
    // Layer 0 has to be on for the count of two to mean anything: it shows that drawing skips the
    // layer although it is active.
    ASSERT_EQ(effect->strLayers[0].on, 1);
    effect->Render(camera.viewMatrix);
    EXPECT_EQ(Quads().size(), 2u);

    // Quads pile up in the render list, so it is emptied before the next count.
    renderer.ClearRenderLists();
    effectSwitch.on = false;
    effect->Render(camera.viewMatrix);
    EXPECT_TRUE(Quads().empty());
    // The switch is still off here, so these two quads show that forceRender overrides it.
    effect->forceRender = true;
    effect->Render(camera.viewMatrix);
    EXPECT_EQ(Quads().size(), 2u);

    renderer.ClearRenderLists();
    // Forced rendering is still set, yet without an owner nothing is drawn.
    effect->owner = nullptr;
    effect->Render(camera.viewMatrix);
    EXPECT_TRUE(Quads().empty());
}

TEST_F(StrStepTest, LayerQuadCornersTextureWindowRotationAndMirror) {
    CTalEffect* effect = WithStr(tal::tools::StrBaseKeysCase());
    ASSERT_TRUE(Step(effect));
    // The anchor is overwritten after the step, which would otherwise have set it from the owner's
    // projected position.
    effect->screenPointX = 300.0f;
    effect->screenPointY = 200.0f;
    float px = 0.0f, py = 0.0f, rhw = 0.0f;
    renderer.ProjectPoint(owner->pos, camera.viewMatrix, &px, &py, &rhw);
    // Corner offsets are in design units, and this factor turns them into pixels at the owner's
    // depth.
    const float scale = renderer.ProjectSize(rhw);

    struct Case {
        const char* what;
        float cornerX[4], cornerY[4];
        float angle;
        bool mirrored;
        // Per vertex: corner offsets after rotation and the texture window.
        float x[4], y[4], u[4], v[4];
    };
    // Vertices come out as lower left, upper left, lower right, upper right in screen terms, y
    // growing downward, whatever the order of the corners. Swapped x corners therefore leave the
    // positions alone and turn u from 0,0,1,1 into 1,1,0,0; swapped y corners do the same to v.
    // For the quarter turn, vertex 0 goes from (-10, 20) to (-20, -10).
    const Case cases[] = {
        {"plain", {-10, 10, 10, -10}, {-20, -20, 20, 20}, 0.0f, false,
         {-10, -10, 10, 10}, {20, -20, 20, -20}, {0, 0, 1, 1}, {1, 0, 1, 0}},
        {"x swapped", {10, -10, -10, 10}, {-20, -20, 20, 20}, 0.0f, false,
         {-10, -10, 10, 10}, {20, -20, 20, -20}, {1, 1, 0, 0}, {1, 0, 1, 0}},
        {"y swapped", {-10, 10, 10, -10}, {20, 20, -20, -20}, 0.0f, false,
         {-10, -10, 10, 10}, {20, -20, 20, -20}, {0, 0, 1, 1}, {0, 1, 0, 1}},
        // A quarter turn (256 of 1024): (x, y) goes to (-y, x).
        {"turned", {-10, 10, 10, -10}, {-20, -20, 20, 20}, 256.0f, false,
         {-20, 20, -20, 20}, {-10, -10, 10, 10}, {0, 0, 1, 1}, {1, 0, 1, 0}},
        {"mirrored", {-10, 10, 10, -10}, {-20, -20, 20, 20}, 0.0f, true,
         {-10, -10, 10, 10}, {20, -20, 20, -20}, {0, 0, 1, 1}, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        float state[CTalEffect::kStrStateValues] = {};
        // The design centre is x 320, y 240, so this state is shifted by (10, 0). That is the 10
        // added to each x below, while y gets nothing.
        state[0] = 330.0f;  // 10 right of the design centre
        state[1] = 240.0f;
        state[4] = state[5] = 1.0f;
        std::copy(c.cornerX, c.cornerX + 4, state + 10);
        std::copy(c.cornerY, c.cornerY + 4, state + 14);
        state[21] = c.angle;
        state[22] = 255.0f;
        state[23] = 128.0f;
        // The fraction is cut off, not rounded: 64.9 becomes 0x40. With 255, 128 and an alpha of
        // 200 that makes the expected diffuse 0xC8FF8040.
        state[24] = 64.9f;
        state[25] = 200.0f;
        state[26] = 5.0f;
        state[27] = 2.0f;
        state[28] = 27.0f;
        g_screenOverlays.distortionCount = c.mirrored ? 10000 : 0;
        g_screenOverlays.distortionMode = c.mirrored ? 2 : 0;
        renderer.ClearRenderLists();
        // The state is passed in directly, so the layer's own keys have no influence on the
        // expected corners.
        effect->DrawStrLayer(1, state, camera.viewMatrix);
        const std::vector<const RPQuad*> quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << c.what;
        const RPQuad& quad = *quads[0];
        float uScale = 1.0f, vScale = 1.0f;
        // A picture may fill just part of its texture, so the expected coordinates are scaled to
        // the part in use.
        UsedFraction(quad.texture, uScale, vScale);
        for (int i = 0; i < 4; ++i) {
            const TLVertex& vertex = quad.quadVertices[i];
            const float y = (c.y[i]) * scale + 200.0f;
            EXPECT_NEAR(vertex.x, (c.x[i] + 10.0f) * scale + 300.0f, 0.01f) << c.what << " " << i;
            // Mirroring reflects y about the owner's projected height py, not about the anchor at
            // 200, which is why the owner was projected above.
            EXPECT_NEAR(vertex.y, c.mirrored ? 2.0f * py - y : y, 0.01f) << c.what << " " << i;
            EXPECT_FLOAT_EQ(vertex.tu, c.u[i] * uScale) << c.what << " " << i;
            EXPECT_FLOAT_EQ(vertex.tv, c.v[i] * vScale) << c.what << " " << i;
            EXPECT_EQ(vertex.diffuse, 0xC8FF8040u);
            EXPECT_EQ(vertex.specular, 0xFFFFFFFFu);
            // All four vertices share the owner's depth, so the quad lies flat to the screen.
            EXPECT_FLOAT_EQ(vertex.rhw, rhw);
        }
        EXPECT_EQ(quad.srcBlend, 5);
        EXPECT_EQ(quad.destBlend, 2);
        EXPECT_EQ(quad.stageMode, 27);
    }
}

TEST_F(StrStepTest, TextureNumberOutsideTheListDrawsTheEmptyTexture) {
    // Both textures of layer 1 get a real picture; without them a valid number could not be told
    // from the empty texture.
    for (const char* name : {"ember_a", "ember_b"})
        dir.Write(std::string("data/texture/effect/") + name + ".bmp",
                  tal::test::WriteBmp24(4, 4, std::vector<uint32_t>(16, 0xFFFF8000u)));
    CTalEffect* effect = WithStr(tal::tools::StrBaseKeysCase());
    ASSERT_TRUE(Step(effect));
    struct Case {
        float frame;
        bool empty;
    };
    // Layer 1 has two textures; a negative number draws texture 0.
    const Case cases[] = {{-3.0f, false}, {0.0f, false}, {1.9f, false}, {2.0f, true}, {1e30f, true}};
    CTexture* first = effect->strRes->layers[1].GetTexture(0);
    ASSERT_NE(first, &DefaultTexture);
    for (const Case& c : cases) {
        // The rest of the state is zero, including corners and alpha, and a quad is still queued.
        float state[CTalEffect::kStrStateValues] = {};
        state[18] = c.frame;
        renderer.ClearRenderLists();
        effect->DrawStrLayer(1, state, camera.viewMatrix);
        ASSERT_EQ(Quads().size(), 1u);
        if (c.empty)
            EXPECT_EQ(Quads()[0]->texture, &DefaultTexture) << c.frame;
        else if (c.frame < 1.0f)
            EXPECT_EQ(Quads()[0]->texture, first) << c.frame;
        else
            EXPECT_NE(Quads()[0]->texture, &DefaultTexture) << c.frame;
    }
}

TEST_F(StrStepTest, SetStrResourceLetsGoOfTheHeldOne) {
    dir.Write("data/texture/effect/held.str", tal::tools::BuildStr(tal::tools::StrBaseKeysCase()));
    dir.Write("data/texture/effect/next.str", tal::tools::BuildStr(tal::tools::StrKeyedLayer0Case()));
    CTalEffect* effect = Make(0);
    made.push_back(effect);
    CEZeffectRes* held = effect->SetStrResource("held.str");
    ASSERT_NE(held, nullptr);
    // AddRef returns the raised count, so one less is the count while the effect holds the
    // resource; the Release undoes the probe.
    const int references = held->AddRef() - 1;
    held->Release();
    CEZeffectRes* next = effect->SetStrResource("next.str");
    ASSERT_NE(next, nullptr);
    // One holder fewer plus this probe gives the earlier number again. If the count was 2 while
    // held, it is 1 after the switch, and AddRef returns 2.
    EXPECT_EQ(held->AddRef(), references);
    held->Release();
    // Layer 0 has keys in this file, so it counts toward the goal along with layers 1 and 2.
    EXPECT_EQ(effect->strLayerGoal, 3);
    EXPECT_EQ(effect->SetStrResource("missing.str"), nullptr);
    // A failed load still drops the previous animation, so the effect ends up with none rather
    // than keeping the old one.
    EXPECT_EQ(effect->strRes, nullptr);
}

// ---- One frame ------------------------------------------------------------------

class StrFrameTest : public tal::test::SkillFrameTest {};

TEST_F(StrFrameTest, KeyframeLayersDrawAboveTheOwner) {
    // If the fixture's setup failed, the test stops here instead of drawing without a working
    // stage.
    if (HasFatalFailure()) return;
    tal::Register3dResourceTypes();
    dir.Write("data/texture/effect/showcase.str", tal::tools::BuildStr(tal::tools::StrShowcase()));
    const auto ring = [](uint32_t rgb) {
        // The colour is captured by value because the inner function outlives the call that made
        // it.
        return [rgb](float u, float v) {
            const float d = std::hypot(u, v);
            // Brightness peaks at a distance of 0.7 from the centre and reaches 0 a quarter away
            // on either side, at 0.45 and 0.95. It scales the colour channels and leaves the alpha
            // opaque.
            const float k = std::max(0.0f, 1.0f - std::fabs(d - 0.7f) * 4.0f);
            return 0xFF000000u | static_cast<uint32_t>(static_cast<float>(rgb >> 16 & 0xFF) * k) << 16 |
                   static_cast<uint32_t>(static_cast<float>(rgb >> 8 & 0xFF) * k) << 8 |
                   static_cast<uint32_t>(static_cast<float>(rgb & 0xFF) * k);
        };
    };
    WritePicture("effect\\showring_a.bmp", 32, ring(0x40A0FF));
    WritePicture("effect\\showring_b.bmp", 32, ring(0x80FFE0));
    for (const char* name : {"showspark_a", "showspark_b", "showspark_c"})
        WritePicture(std::string("effect\\") + name + ".bmp", 16,
                     [](float u, float v) { return Glow(0xFFE060, u, v, false); });
    CTalEffect* effect = Make(1055);
    ASSERT_NE(effect->SetStrResource("showcase.str"), nullptr);
    // Covers frames 0 to 23, so the picture shows the state that frame 23 left.
    for (int f = 0; f < 24; ++f) {
        ASSERT_TRUE(effect->PlayStrAnimation());
        ++effect->frameCounter;
    }
    // The picture is taken while the animation is still attached and compared after the cleanup
    // below, which works on a copy already read back.
    const RgbImage image = DrawWorld();
    effect->SetStrResource(nullptr);
    effect->owner = nullptr;  // the world deletes the owner first
    // The animation holds textures that go with the device.
    CResMgr::GetInstance().UnloadAll();
    EXPECT_TRUE(MatchesGolden(image, "skill_str_keyframe", 3, 24));
}

}  // namespace str_test
