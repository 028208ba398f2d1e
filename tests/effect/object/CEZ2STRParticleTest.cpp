#include "effect/object/CEZ2STRParticle.h"

#include "3dlib/C3dModelRes.h"
#include "3dlib/CEZeffectRes.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenOverlays.h"
#include "3dlib/renderer/CRenderer.h"
#include "StrWriter.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using tal::tools::StrFile;

struct StrSubmitted {
    RPQuad quad;
    int32_t flags = 0;
};

std::vector<StrSubmitted> g_strSubmitted;

void RecordStrQuad(RPQuad* quad, int32_t flags) { g_strSubmitted.push_back({*quad, flags}); }

// The particle sits 100 units before an identity camera, so it projects to
// the screen centre (320, 240) of a 640 x 480 renderer with rhw 0.01.
class StrParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::Register3dResourceTypes();
        renderer.SetSize(640, 480);
        g_renderer = &renderer;
        g_strSubmitted.clear();
        particle.submit = &RecordStrQuad;
    }
    void TearDown() override {
        particle.Reset();
        g_renderer = nullptr;
        g_screenOverlays.distortionCount = 0;
        g_screenOverlays.distortionMode = 0;
        // Animations first: they unlock the textures they hold.
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
    }

    // A new file each time: the resource manager keeps what it loaded by name.
    void Load(const StrFile& file, const std::string& given = "") {
        const std::string name = given.empty() ? "case" + std::to_string(++loads) + ".str" : given;
        // A fresh run for each case; a reset particle submits to the renderer again.
        particle.life = 0.0f;
        particle.submit = &RecordStrQuad;
        const std::string path = tal::test::DiskPath("data/texture/effect/" + name);
        dir.Write(path, tal::tools::BuildStr(file));
        particle.LoadStr(name.c_str());
        ASSERT_NE(particle.res, nullptr) << name;
    }
    // Steps until the particle ends or the limit; the count of true steps.
    int StepsUntilEnd(int limit) {
        for (int i = 0; i < limit; ++i)
            if (!particle.Step(0.0f, 0.0f, 0.0f)) return i;
        return limit;
    }

    int loads = 0;
    tal::test::TempDir dir{true};
    CRenderer renderer{nullptr, nullptr};
    CEZ2STRParticle particle{0.0f, 0.0f, 100.0f, 5};
};

// Key stepping over whole runs: what each layer shows frame by frame, and
// when the run ends.
// Layer 1 with a single base key, at frame 3.
StrFile OneKeyLayerCase() {
    StrFile str;
    str.frameCount = 10;
    str.layers.resize(2);
    str.layers[1].textures = {"ember_a"};
    str.layers[1].keys = {tal::tools::SquareKey(3, 0)};
    return str;
}

TEST_F(StrParticleTest, KeysStepLayersUntilTheRunEnds) {
    struct Expect {
        int frame;      // the frame stepped (0 = the first step)
        int layer;
        bool visible;
        float x, y;     // when visible
    };
    struct Case {
        const char* name;
        StrFile file;
        int trueSteps;  // true steps before the first false; 300 = still running
        std::vector<Expect> expects;
    };
    const Case cases[] = {
        // The last key shows for one frame; the layer is hidden after it and
        // the run ends when both keyed layers are used up.
        {"baseKeys", tal::tools::StrBaseKeysCase(), 11,
         {{0, 1, true, 320, 240}, {4, 2, true, 320, 240}, {5, 2, true, 320, 200}, {6, 2, false, 0, 0},
          {9, 1, true, 320, 240}, {10, 1, true, 400, 240}}},
        // The base applies on its frame, the delta from the next on; the
        // closing base key resets.
        {"baseThenDelta", tal::tools::StrBaseThenDeltaCase(20), 21,
         {{0, 1, true, 320, 240}, {1, 1, true, 322, 240}, {19, 1, true, 358, 240}, {20, 1, true, 320, 240}}},
        // A delta that is the last key applies for ever: the run never ends.
        {"deltaLast", tal::tools::StrBaseThenDeltaCase(0), 300, {{299, 1, true, 320 + 2 * 299, 240}}},
        // Layer 0's keys count: the run waits for them too.
        {"keyedLayer0", tal::tools::StrKeyedLayer0Case(), 11, {{10, 0, true, 100, 240}}},
        // A layer's only key shows from its frame on and is never used up.
        {"oneKey", OneKeyLayerCase(), 300, {{2, 1, false, 0, 0}, {3, 1, true, 320, 240}, {299, 1, true, 320, 240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.file, std::string(c.name) + ".str");
        int trueSteps = 300;
        size_t next = 0;
        for (int step = 0; step < 300; ++step) {
            if (!particle.Step(0.0f, 0.0f, 0.0f)) {
                trueSteps = step;
                break;
            }
            for (; next < c.expects.size() && c.expects[next].frame == step; ++next) {
                const Expect& e = c.expects[next];
                SCOPED_TRACE("frame " + std::to_string(e.frame) + " layer " + std::to_string(e.layer));
                ASSERT_EQ(particle.layerVisible[e.layer] != 0, e.visible);
                if (!e.visible) continue;
                EXPECT_FLOAT_EQ(particle.layerStates[e.layer].x, e.x);
                EXPECT_FLOAT_EQ(particle.layerStates[e.layer].y, e.y);
            }
        }
        EXPECT_EQ(next, c.expects.size());
        EXPECT_EQ(trueSteps, c.trueSteps);
        EXPECT_EQ(particle.life, trueSteps < 300 ? -1.0f : 0.0f);
        // Once ended it stays ended.
        if (trueSteps < 300) {
            EXPECT_FALSE(particle.Step(0.0f, 0.0f, 0.0f));
        }
        particle.Reset();
    }
}

// The texture frame after the base key (frame 0) and the next three delta
// steps, for each frame mode; the counts without a frame to wrap over must
// neither divide by zero nor leave the frame non-finite.
TEST_F(StrParticleTest, FrameModesMoveTheTextureFrame) {
    struct Case {
        int32_t mode;
        int32_t textures;
        float start;
        float speed;
        float frames[4];
    };
    const Case cases[] = {
        {1, 4, 0.0f, 1.5f, {0.0f, 1.5f, 3.0f, 4.5f}},
        {2, 4, 0.0f, 1.5f, {0.0f, 1.5f, 3.0f, 3.0f}},  // play once: 4.5 held at 3
        {3, 4, 3.5f, 1.0f, {3.5f, 0.5f, 1.5f, 2.5f}},  // loop: 4.5 becomes 0.5
        {4, 4, 0.5f, 1.0f, {0.5f, 3.5f, 2.5f, 1.5f}},  // backwards: -0.5 becomes 3.5
        // Back and forth over 0..3, counted from the key's frame and the frame so far.
        {5, 4, 0.0f, 1.0f, {0.0f, 1.0f, 3.0f, 0.0f}},
        {9, 4, 2.0f, 1.0f, {2.0f, 2.0f, 2.0f, 2.0f}},  // not a mode: no change
        // One texture bounces over nothing; none to wrap over holds the arithmetic.
        {5, 1, 0.0f, 1.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {3, 0, 0.0f, 1.0f, {0.0f, 1.0f, 2.0f, 3.0f}},
        {4, 0, 0.0f, 1.0f, {0.0f, -1.0f, -2.0f, -3.0f}},
        {2, 0, 0.0f, 1.0f, {0.0f, -1.0f, -1.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " textures " + std::to_string(c.textures));
        Load(tal::tools::StrTextureFrameCase(c.mode, c.textures, c.start, c.speed));
        for (float expected : c.frames) {
            ASSERT_TRUE(particle.Step(0.0f, 0.0f, 0.0f));
            EXPECT_FLOAT_EQ(particle.layerStates[1].textureFrame, expected);
        }
        // Drawn with a texture of the list, or the default one past its end.
        g_strSubmitted.clear();
        particle.Render(kIdentityMatrix);
        ASSERT_EQ(g_strSubmitted.size(), 1u);
        CTexture* texture = g_strSubmitted[0].quad.texture;
        const int index = std::max(0, static_cast<int>(c.frames[3]));
        if (index < c.textures)
            EXPECT_EQ(std::string(texture->name), "effect\\frame" + std::to_string(index) + ".bmp");
        else
            EXPECT_EQ(texture, &DefaultTexture);
        particle.Reset();
    }
}

// Start delay, repeats, loop, end frame and stop time on the eleven-frame
// run of StrBaseKeysCase.
TEST_F(StrParticleTest, RunControls) {
    struct Case {
        const char* name;
        std::function<void(CEZ2STRParticle&)> set;
        int trueSteps;  // 200 = still running
    };
    const Case cases[] = {
        {"plain", [](CEZ2STRParticle&) {}, 11},
        {"startDelay40", [](CEZ2STRParticle& p) { p.startDelay = 40; }, 14},
        {"repeat2", [](CEZ2STRParticle& p) { p.repeatCount = 2; }, 33},
        {"endFrameWithinRun", [](CEZ2STRParticle& p) { p.endFrame = 5; }, 11},
        {"endFrameBeyondRun", [](CEZ2STRParticle& p) { p.endFrame = 20; }, 200},
        {"loop", [](CEZ2STRParticle& p) { p.loop = 1; }, 200},
        // The stop time falls by 16 a step while the frame rises by 1.
        {"stopTimeInLoop", [](CEZ2STRParticle& p) {
             p.loop = 1;
             p.stopTime = 80;
         }, 5},
        {"stopTimeNegative", [](CEZ2STRParticle& p) { p.stopTime = -1; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(tal::tools::StrBaseKeysCase());
        c.set(particle);
        EXPECT_EQ(StepsUntilEnd(200), c.trueSteps);
        EXPECT_EQ(particle.life, c.trueSteps < 200 ? -1.0f : 0.0f);
        particle.Reset();
    }

    // The delay only counts down: 40, 24, 8, then -8; frames advance after it.
    Load(tal::tools::StrBaseKeysCase());
    particle.startDelay = 40;
    for (int32_t left : {24, 8, -8}) {
        ASSERT_TRUE(particle.Step(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(particle.startDelay, left);
        EXPECT_EQ(particle.frame, 0);
        EXPECT_EQ(particle.layerVisible[1], 0);
    }
    ASSERT_TRUE(particle.Step(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(particle.frame, 1);
    EXPECT_EQ(particle.layerVisible[1], 1);

    // Skip steps a fraction of the clip's frames, lifted above the position.
    Load(tal::tools::StrBaseKeysCase());
    particle.Skip(0.5f);
    EXPECT_EQ(particle.frame, 5);
    EXPECT_FLOAT_EQ(particle.anchor[0], 320.0f);
    EXPECT_FLOAT_EQ(particle.anchor[1], 160.0f);
    particle.Skip(std::nanf(""));
    EXPECT_EQ(particle.frame, 5);
    // A run that never ends is skipped through a bounded number of steps.
    Load(tal::tools::StrBaseThenDeltaCase(0));
    particle.Skip(1e9f);
    EXPECT_GT(particle.frame, 1000);
    EXPECT_LE(particle.frame, 36000);
}

// The quad of a layer: corners, texture rectangle, colour and depth, and
// how the particle's scale, rotation, alpha factor and the mirrored screen
// move it. Layer 0 is never drawn.
TEST_F(StrParticleTest, RenderedQuads) {
    const float k = renderer.ProjectSize(0.01f);
    struct Corner {
        float x, y;  // in units of k from the screen centre
    };
    struct Case {
        const char* name;
        std::function<void(CEZ2STRParticle&)> set;
        float dy;             // the step's lift
        Corner corners[4];
        uint32_t alphaByte;
    };
    const Case cases[] = {
        {"plain", [](CEZ2STRParticle&) {}, 0.0f, {{-16, 16}, {-16, -16}, {16, 16}, {16, -16}}, 255},
        {"scale2", [](CEZ2STRParticle& p) { p.scale = 2.0f; }, 0.0f, {{-32, 32}, {-32, -32}, {32, 32}, {32, -32}}, 255},
        {"rotationNegative", [](CEZ2STRParticle& p) { p.rotation = -30.0f; }, 0.0f,
         {{-16, 16}, {-16, -16}, {16, 16}, {16, -16}}, 255},
        {"rotation90", [](CEZ2STRParticle& p) { p.rotation = 90.0f; }, 0.0f,
         {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}}, 255},
        {"layerAngle256", [](CEZ2STRParticle& p) { p.layerStates[1].angle = 256.0f; }, 0.0f,
         {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}}, 255},
        {"alphaHalf", [](CEZ2STRParticle& p) { p.alphaFactor = 0.5f; }, 0.0f,
         {{-16, 16}, {-16, -16}, {16, 16}, {16, -16}}, 127},
        // Lifted by 80 and reflected about the projected point.
        {"mirrored",
         [](CEZ2STRParticle&) {
             g_screenOverlays.distortionCount = 1;
             g_screenOverlays.distortionMode = 2;
         },
         -80.0f, {{-16, -16}, {-16, 16}, {16, -16}, {16, 16}}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(tal::tools::StrKeyedLayer0Case());
        particle.renderFlags = 5;
        ASSERT_TRUE(particle.Step(0.0f, c.dy, 0.0f));
        // A 3 x 3 picture in a 4 x 4 texture: u and v are scaled by 3/4.
        CTexture* picture = particle.clip->layers[1].GetTexture(0);
        picture->width = picture->height = 4;
        picture->usedWidth = picture->usedHeight = 3;
        c.set(particle);
        g_strSubmitted.clear();
        particle.Render(kIdentityMatrix);
        // Layers 1 and 2; layer 0 has keys and a texture but is not drawn.
        ASSERT_EQ(g_strSubmitted.size(), 2u);
        const StrSubmitted& first = g_strSubmitted[0];
        EXPECT_EQ(first.flags, 5 | 0x20);
        EXPECT_EQ(particle.renderFlags, 5 | 0x20);
        EXPECT_EQ(std::string(first.quad.texture->name), "effect\\ember_a.bmp");
        EXPECT_EQ(first.quad.srcBlend, 5);
        EXPECT_EQ(first.quad.destBlend, 2);
        EXPECT_EQ(std::string(g_strSubmitted[1].quad.texture->name), "effect\\ember_c.bmp");
        const float u[4] = {0.0f, 0.0f, 0.75f, 0.75f}, v[4] = {0.75f, 0.0f, 0.75f, 0.0f};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const TLVertex& vertex = first.quad.vertices[i];
            EXPECT_NEAR(vertex.x, 320.0f + c.corners[i].x * k, 1e-3f);
            EXPECT_NEAR(vertex.y, 240.0f + c.dy + c.corners[i].y * k + (c.dy ? -2.0f * c.dy : 0.0f), 1e-3f);
            EXPECT_FLOAT_EQ(vertex.tu, u[i]);
            EXPECT_FLOAT_EQ(vertex.tv, v[i]);
            EXPECT_EQ(vertex.diffuse, (c.alphaByte << 24) | 0xFFFFFFu);
            EXPECT_EQ(vertex.specular, 0xFFFFFFFFu);
            EXPECT_EQ(std::bit_cast<uint32_t>(vertex.z), 0x38021CC8u);
            EXPECT_FLOAT_EQ(vertex.rhw, 0.01f - 0.00001f);
            EXPECT_FLOAT_EQ(g_strSubmitted[1].quad.vertices[i].rhw, 0.01f - 0.00002f);
        }
        particle.Reset();
        g_screenOverlays.distortionCount = 0;
    }

    // Hidden or unloaded particles draw nothing.
    Load(tal::tools::StrBaseKeysCase());
    ASSERT_TRUE(particle.Step(0.0f, 0.0f, 0.0f));
    particle.visible = 0;
    g_strSubmitted.clear();
    particle.Render(kIdentityMatrix);
    EXPECT_TRUE(g_strSubmitted.empty());
}

// Textures of an animation in a subfolder come from the same subfolder.
TEST_F(StrParticleTest, SubfolderNamesItsTextures) {
    Load(tal::tools::StrBaseKeysCase(), "skill\\case.str");
    EXPECT_EQ(particle.fileName, "skill\\case.str");
    EXPECT_EQ(particle.folder, "skill\\");
    ASSERT_TRUE(particle.Step(0.0f, 0.0f, 0.0f));
    particle.Render(kIdentityMatrix);
    ASSERT_EQ(g_strSubmitted.size(), 2u);
    EXPECT_EQ(std::string(g_strSubmitted[0].quad.texture->name), "effect\\skill\\ember_a.bmp");
}

// One reference per load, given back by the next load, Reset and the
// destructor; nothing touched once the manager has emptied its caches.
TEST_F(StrParticleTest, ResourceReferences) {
    Load(tal::tools::StrBaseKeysCase(), "case.str");
    CEZeffectRes* res = particle.res;
    EXPECT_EQ(res->RefCount(), 1);
    particle.LoadStr("case.str");
    EXPECT_EQ(particle.res, res);
    EXPECT_EQ(res->RefCount(), 1);
    particle.followActor = 1;
    particle.actorId = 77;
    particle.scale = 3.0f;
    particle.repeatCount = 4;
    particle.Reset();
    EXPECT_EQ(res->RefCount(), 0);
    EXPECT_EQ(particle.res, nullptr);
    EXPECT_EQ(particle.clip, nullptr);
    EXPECT_TRUE(particle.fileName.empty());
    EXPECT_FLOAT_EQ(particle.scale, 1.0f);
    EXPECT_EQ(particle.repeatCount, 0);
    EXPECT_EQ(particle.followActor, 1);
    EXPECT_EQ(particle.actorId, 77);
    {
        CEZ2STRParticle other(0.0f, 0.0f, 100.0f, 0);
        other.LoadStr("case.str");
        EXPECT_EQ(res->RefCount(), 1);
    }
    EXPECT_EQ(res->RefCount(), 0);

    // The manager deletes the resource under a holder: its release touches nothing.
    particle.LoadStr("case.str");
    CResMgr::GetInstance().UnloadAll();
    particle.Reset();
    EXPECT_EQ(particle.res, nullptr);

    // A name that does not load: nothing to step or draw, the previous clip gone too.
    Load(tal::tools::StrBaseKeysCase());
    particle.LoadStr("missing.str");
    EXPECT_EQ(particle.res, nullptr);
    EXPECT_EQ(particle.clip, nullptr);
    EXPECT_EQ(particle.fileName, "missing.str");
    EXPECT_FALSE(particle.Step(0.0f, 0.0f, 0.0f));
    particle.Render(kIdentityMatrix);
    EXPECT_TRUE(g_strSubmitted.empty());
    particle.LoadStr(nullptr);
    EXPECT_FALSE(particle.Step(0.0f, 0.0f, 0.0f));
}

// Every layer a resource can hold is stepped and drawn.
TEST_F(StrParticleTest, FullLayerTable) {
    StrFile file;
    file.layers.resize(CEZeffectRes::kMaxLayers);
    for (auto& layer : file.layers) layer.keys = {tal::tools::SquareKey(0, 0), tal::tools::SquareKey(3, 0)};
    Load(file);
    EXPECT_EQ(particle.layersToFinish, CEZeffectRes::kMaxLayers);
    EXPECT_EQ(StepsUntilEnd(10), 4);
    ASSERT_TRUE(particle.res);
    particle.Restart();
    ASSERT_TRUE(particle.Step(0.0f, 0.0f, 0.0f));
    particle.Render(kIdentityMatrix);
    EXPECT_EQ(g_strSubmitted.size(), static_cast<size_t>(CEZeffectRes::kMaxLayers - 1));
}

}  // namespace
