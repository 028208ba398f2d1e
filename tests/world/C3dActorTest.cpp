/*
 * Drives the 3D model actors of both model versions through a fake renderer and compares poses,
 * colours, texture coordinates, bounds and queued primitives with hand-computed numbers. The
 * helpers build a small model description, write it to disk, load it as a resource and place an
 * actor on it. Tests then change the loaded resource, the actor or the globals, call Animate or
 * Render, and read the results from node matrices, lit faces or the renderer's lists. Changes to
 * the mesh come before Place, because lighting runs there. Weather, tint and voodoo state is
 * global, so the fixture resets it around each test.
 */
#include "world/C3dActor.h"

#include "3dlib/C3dModelResV1.h"
#include "3dlib/C3dModelResV2.h"
#include "3dlib/CMeshNormalBuilder.h"
#include "3dlib/FakeDisplay.h"
#include "3dlib/renderer/CRenderer.h"
#include "RsmWriter.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "world/C3dGround.h"
#include "world/MapWeather.h"
#include "world/WorldDrawFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using tal::tools::RsmFace;
using tal::tools::RsmFile;
using tal::tools::RsmNode;

// Callers pass twoSided = 1 when the winding must not matter and 0 when the back-face test itself
// is under test.
RsmFace Tri(uint16_t a, uint16_t b, uint16_t c, uint16_t texture, int32_t twoSided) {
    return tal::tools::MakeRsmFace(a, b, c, texture, {1}, twoSided);
}

// A two-sided triangle in the plane z = 0 plus a loose vertex at z = 4, so
// the bounds have depth: x -5..5, y -5..5, z 0..4.
RsmNode Node(const std::string& name, const std::string& parent) {
    RsmNode n;
    n.name = name;
    n.parentName = parent;
    n.textureIndices = {0, 1};
    n.vertices = {{-5, -5, 0}, {5, -5, 0}, {-5, 5, 0}, {0, 0, 4}};
    // The second texture vertex carries a non-zero colour while the other two carry 0. The shading
    // tests rely on this difference: it makes the middle corner come out at half range.
    n.texVertices = {{0, 0.0f, 0.0f}, {0xFFFFFFFF, 1.0f, 0.0f}, {0, 0.0f, 1.0f}};
    n.faces = {Tri(0, 1, 2, 0, 1)};
    return n;
}

// Needs at least one node, since the first node's name becomes the root.
RsmFile V1File(std::vector<RsmNode> nodes) {
    RsmFile f;
    f.major = 1;
    f.minor = 5;
    f.frameCount = 60;
    f.shadeType = 1;
    f.alpha = 255;
    f.textures = {"a.bmp", "b.bmp"};
    // Must stay above the move below, which takes the contents of nodes; calling front() after it
    // would read an emptied vector.
    f.rootNames = {nodes.front().name};
    f.nodes = std::move(nodes);
    return f;
}

// Reuses the version 1 description, then overrides what differs. Roots are passed separately
// because a version 2 model can have several, and a name without a matching node may be given on
// purpose.
RsmFile V2File(std::vector<RsmNode> nodes, std::vector<std::string> roots) {
    RsmFile f = V1File(std::move(nodes));
    f.major = 2;
    f.minor = 2;
    f.framesPerSecond = 10.0f;
    // 20 frames at 10 per second give the 2000 ms length that the version 2 animation test
    // expects.
    f.frameCount = 20;  // 2000 ms
    f.rootNames = std::move(roots);
    return f;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Chosen so that light and shadow differ: diffuse plus ambient is (0.75, 0.5, 0.5), or (191, 127,
// 127) after scaling by 255 and truncating, while ambient alone gives (63, 63, 127).
const Vector3 kDiffuse{0.5f, 0.25f, 0.0f};
const Vector3 kAmbient{0.25f, 0.25f, 0.5f};

class C3dActorTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        // 3 x 3 pictures on 4 x 4 surfaces: the used part is 0.75 of each side.
        const std::vector<uint32_t> white(9, 0xFFFFFFFF);
        // The pictures must be on disk before a test loads a model, because the model files refer
        // to them by name.
        for (const char* t : {"a.bmp", "b.bmp"})
            dir.Write(std::string("data/texture/") + t, tal::test::WriteBmp24(3, 3, white));
        ResetGlobals();
        view = kIdentityMatrix;
        view.m[3][2] = 100.0f;  // camera 100 in front of the origin, looking along +z
    }
    void TearDown() override {
        ResetGlobals();
        FakeRendererTest::TearDown();
    }
    // These variables outlive a test, so a value left behind would change colours or clipping in
    // the next one. Tests that loop over cases with different weather call this per case too.
    static void ResetGlobals() {
        GetMapWeather() = MapWeather{};
        ViewTintFlag = 0;
        IsVoodoo = 0;
    }

    // The caller's Model type must agree with f.major, which picks the writer and the file
    // extension. The counter gives each file its own name, so a later load does not overwrite an
    // earlier one. A failed load is reported but does not stop the test, and the model is returned
    // anyway.
    template <typename Model>
    std::unique_ptr<Model> Load(const RsmFile& f) {
        const std::string name = "m" + std::to_string(loaded++) + (f.major == 1 ? ".rsm" : ".rsm2");
        dir.Write("data/" + name, f.major == 1 ? tal::tools::BuildRsm(f) : tal::tools::BuildRsm2(f));
        auto model = std::make_unique<Model>();
        EXPECT_TRUE(model->Load(name.c_str())) << name;
        return model;
    }

    // The creators' order: boxes, speed and placement, Init, light.
    std::unique_ptr<C3dActor> Place(const C3dModelRes& model, const Vector3& position = {},
                                    const Vector3& scale = {1, 1, 1}, const Vector3& light = {0, 0, 1},
                                    const C3dGround15* ground = nullptr) {
        // A version the factory refuses yields null here, before anything is dereferenced. Speed 0
        // is a starting value; a test that needs motion sets its own speed afterwards. Callers
        // declare the model before the actor, so the actor is destroyed first.
        std::unique_ptr<C3dActor> actor = MakeC3dActor(&model);
        if (!actor) return nullptr;
        actor->CopyVolumeBoxes(&model);
        actor->SetAnimSpeed(0.0f);
        actor->SetPosition(position);
        actor->SetScale(scale);
        actor->Init(&model);
        actor->ApplyLighting(light, kDiffuse, kAmbient, ground);
        return actor;
    }

    std::vector<RPFace*> Opaque() const { return renderer->FaceList(CRenderer::ChooseList(0, 1)); }
    std::vector<RPFace*> Blended() const {
        std::vector<RPFace*> out;
        // Blended entries are stored with a key beside the primitive; dropping the key lets tests
        // handle both lists the same way.
        for (const KeyedRP& k : renderer->KeyedList(CRenderer::ChooseList(RP_BLEND, 1))) out.push_back(k.rp);
        return out;
    }

    tal::test::TempDir dir{true};
    Matrix view;
    int loaded = 0;
};

TEST_F(C3dActorTest, FactoryPicksTheClassByVersion) {
    struct Case {
        uint32_t version;
        const char* kind;  // "v1", "v2" or "none"
    };
    const Case cases[] = {{1, "v1"}, {2, "v2"}, {0, "none"}, {3, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The same resource class is used for all four versions, so the choice can only come from
        // majorVersion, not from the object's real type.
        C3dModelResV1 model;
        model.majorVersion = c.version;
        std::unique_ptr<C3dActor> actor = MakeC3dActor(&model);
        EXPECT_EQ(dynamic_cast<C3dActorV1*>(actor.get()) != nullptr, std::string(c.kind) == "v1");
        EXPECT_EQ(dynamic_cast<C3dActorV2*>(actor.get()) != nullptr, std::string(c.kind) == "v2");
        EXPECT_EQ(actor == nullptr, std::string(c.kind) == "none");
    }
    EXPECT_EQ(MakeC3dActor(nullptr), nullptr);
}

TEST_F(C3dActorTest, Version1StaticPoseFromAxisAngleAndPosition) {
    struct Case {
        const char* name;
        bool rotationKey;   // an identity key replaces the axis-angle
        bool positionKey;   // a key at (1, 2, 3) replaces the position
        Vector3 expected;   // (1, 0, 0) through the node's pose
    };
    // The order is scale, rotate, translate. Static: (1, 0, 0) doubles to (2, 0, 0), the half turn
    // about z makes it (-2, 0, 0), and adding (10, 5, 0) gives (8, 5, 0). With the identity key
    // the turn drops out, giving 2 + 10 = 12. With the position key, -2 + 1 gives x = -1, and y
    // and z come straight from the key.
    const Case cases[] = {
        {"static", false, false, {8, 5, 0}},
        {"rotation key", true, false, {12, 5, 0}},
        {"position key", false, true, {-1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RsmNode n = Node("n", "");
        n.position[0] = 10.0f;
        n.position[1] = 5.0f;
        n.rotationAxis[0] = 0.0f;
        n.rotationAxis[1] = 0.0f;
        n.rotationAxis[2] = 1.0f;
        n.rotationAngle = 3.14159265f;
        n.scale[0] = n.scale[1] = n.scale[2] = 2.0f;
        if (c.rotationKey) n.rotationKeys = {{0, {0, 0, 0, 1}}};
        auto model = Load<C3dModelResV1>(V1File({n}));
        // Written into the loaded resource rather than the file, and before Place, so that the
        // pose checked below already includes the key. The leading 0 is the key's frame, the rest
        // is the position.
        if (c.positionKey) static_cast<C3dNodeResV1&>(*model->nodes[0]).positionKeys = {{0, 1, 2, 3}};
        auto actor = Place(*model);
        auto& v1 = dynamic_cast<C3dActorV1&>(*actor);
        ASSERT_TRUE(v1.root);
        const Vector3 p = v1.root->localMatrix.TransformPoint({1, 0, 0});
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

TEST_F(C3dActorTest, Version1AnimatesOneStepPerNewTick) {
    struct Case {
        int type;
        std::vector<int> frames;  // after ticks 1, 2, 3, 3 (repeated), 4
    };
    // A step is 25 frames of a 60-frame animation. Type 2 goes 25, 50, and then 75 passes the end,
    // so it restarts at 0 rather than carrying over 15. Type 1 stops on the last frame, 59. Type 0
    // does not move. The repeated tick 3 must leave the frame as it was.
    const Case cases[] = {
        {2, {25, 50, 0, 0, 25}},
        {1, {25, 50, 59, 59, 59}},
        {0, {0, 0, 0, 0, 0}},
    };
    RsmNode n = Node("n", "");
    // From no rotation at frame 0 to a quarter turn about z at frame 60, so a frame other than 0
    // gives a different matrix.
    n.rotationKeys = {{0, {0, 0, 0, 1}}, {60, {0, 0, 0.70710678f, 0.70710678f}}};
    auto model = Load<C3dModelResV1>(V1File({n}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto actor = Place(*model);
        auto& v1 = dynamic_cast<C3dActorV1&>(*actor);
        v1.SetAnimSpeed(0.75f);
        // The stored speed is a third of the one passed in: 0.75 / 3 = 0.25. An exact comparison
        // works because these values have exact float forms.
        ASSERT_EQ(v1.animSpeed, 0.25f);  // a quarter of a hundred frames per step
        v1.animType = c.type;
        const Matrix start = v1.root->localMatrix;
        std::vector<int> frames;
        for (uint32_t tick : {1u, 2u, 3u, 3u, 4u}) {
            v1.Animate(tick);
            frames.push_back(v1.frame);
        }
        EXPECT_EQ(frames, c.frames);
        // The last tick matters here: type 2 is back at frame 0 after tick 3, where its matrix
        // would equal the start pose, and only tick 4 moves it on to frame 25.
        const bool moved = std::memcmp(&start, &v1.root->localMatrix, sizeof(Matrix)) != 0;
        EXPECT_EQ(moved, c.type != 0);
    }
}

TEST_F(C3dActorTest, Version2AnimatesByElapsedMilliseconds) {
    struct Case {
        int type;
        std::vector<float> x;  // root translation after now = 1500, 3500, 3600
    };
    // The root moves 200 units in 2000 ms, or 0.1 per millisecond. The actor starts at 1000, so
    // now = 1500 gives 500 ms and x = 50. At 3500, 2500 ms exceed the length: type 2 restarts from
    // that moment, so 3600 is 100 ms later and x = 10. Type 1 holds one millisecond before the
    // end, 1999 ms, hence 199.9.
    const Case cases[] = {
        {2, {50.0f, 0.0f, 10.0f}},
        {1, {50.0f, 199.9f, 199.9f}},
        {0, {0.0f, 0.0f, 0.0f}},
    };
    RsmNode n = Node("n", "");
    n.positionKeys = {{0, {0, 0, 0, 0}}, {20, {200, 0, 0, 0}}};
    auto model = Load<C3dModelResV2>(V2File({n}, {"n"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Built directly instead of through Place, because the test has to fix the start time that
        // later times are measured from.
        C3dActorV2 actor(1000);
        actor.SetAnimSpeed(1.0f);
        EXPECT_EQ(actor.animSpeed, 1.0f);
        actor.Init(model.get());
        EXPECT_DOUBLE_EQ(actor.length, 2000.0);
        actor.animType = c.type;
        ASSERT_EQ(actor.roots.size(), 1u);
        std::vector<float> x;
        for (uint32_t now : {1500u, 3500u, 3600u}) {
            actor.Animate(now);
            x.push_back(actor.roots[0]->localMatrix.m[3][0]);
        }
        ASSERT_EQ(x.size(), c.x.size());
        for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.x[i], 0.01f) << i;
    }
}

TEST_F(C3dActorTest, SpeedIsStoredPerVersion) {
    C3dActorV1 v1;
    C3dActorV2 v2(0);
    const float speeds[] = {0.0f, 3.0f, -1.5f};
    for (float s : speeds) {
        v1.SetAnimSpeed(s);
        v2.SetAnimSpeed(s);
        EXPECT_EQ(v1.animSpeed, s / 3.0f);
        EXPECT_EQ(v2.animSpeed, s);
    }
}

TEST_F(C3dActorTest, OddNegativeScalesFlipTheBackFaceTest) {
    // Two opposite single-sided faces on different textures: exactly one
    // faces the camera. A negative scale mirrors the projection once per
    // axis in the screen plane; the mirror flag must keep the same face
    // drawn unless the scales really turn the model's depth around.
    RsmNode n = Node("n", "");
    n.faces = {Tri(0, 1, 2, 0, 0), Tri(0, 2, 1, 1, 0)};
    auto model = Load<C3dModelResV1>(V1File({n}));
    // Draws the model at the given scale and tells which of the two faces survived by its texture.
    // Clearing the lists first keeps the previous scale's primitive out of the count. The pointer
    // is used for comparison, not dereferenced.
    auto drawn = [&](const Vector3& scale) -> CTexture* {
        renderer->ClearRenderLists();
        auto actor = Place(*model, {}, scale);
        actor->Render(view, false);
        const auto rps = Opaque();
        EXPECT_EQ(rps.size(), 1u);
        return rps.empty() ? nullptr : rps[0]->texture;
    };
    CTexture* front = drawn({1, 1, 1});
    ASSERT_NE(front, nullptr);
    struct Case {
        Vector3 scale;
        bool sameFace;
    };
    // Flipping x, y or both leaves the same face visible. Each case with a negative z shows the
    // other face, whatever the signs of x and y.
    const Case cases[] = {
        {{-1, 1, 1}, true},  {{1, -1, 1}, true},  {{-1, -1, 1}, true},  {{1, 1, -1}, false},
        {{-1, -1, -1}, false}, {{-1, 1, -1}, false}, {{1, -1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << " " << c.scale.y << " " << c.scale.z);
        EXPECT_EQ(drawn(c.scale) == front, c.sameFace);
    }
}

TEST_F(C3dActorTest, OcclusionAlphaSettlesAt90AndRecovers) {
    // Version 2 steps once per root (two here): at 90 the first step clears
    // the flag and the second already climbs back, so it swings 90..95.
    struct Case {
        int version;
        bool enabled;
        int settleFrames;   // occluded frames until the first 90
        int settledMax;     // highest alpha once settled
        int firstClear;     // alpha after the first clear frame
        int recoverFrames;  // clear frames until 255
    };
    // Alpha moves 5 per step, so 255 to 90 takes 165 / 5 = 33 steps: 33 frames for version 1, but
    // 17 for version 2, which takes two steps a frame. Version 2 then alternates, 90 on odd frames
    // and 95 on even ones, so the 40th occluded frame ends at 95. The first clear frame adds 10 to
    // make 105, and (255 - 95) / 10 = 16 frames complete the recovery.
    const Case cases[] = {{1, true, 33, 90, 95, 33}, {2, true, 17, 95, 105, 16}, {1, false, 0, 255, 255, 0}};
    // Starts at the camera position and looks along +z. The height -3 lies within the model for
    // both versions, although version 1 shifts it to y -10..0 while version 2 leaves it at -5..5.
    const Ray ray{{0, -3, -100}, {0, 0, 1}, 1000.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RsmFile f = c.version == 1 ? V1File({Node("n", "")}) : V2File({Node("n", ""), Node("m", "")}, {"n", "m"});
        std::unique_ptr<C3dModelRes> model;
        if (c.version == 1) model = Load<C3dModelResV1>(f);
        else model = Load<C3dModelResV2>(f);
        auto actor = Place(*model);
        actor->occlusionFade = c.enabled ? 1 : 0;
        std::vector<int> alphas;
        // One game frame: the occlusion test comes before Render, which moves the alpha, and the
        // value is recorded last. Clearing the lists keeps the 80 frames from piling up
        // primitives.
        auto frame = [&](bool occluded) {
            if (occluded) actor->TestOcclusion(ray);
            actor->Render(view, false);
            renderer->ClearRenderLists();
            alphas.push_back(actor->occlusionAlpha);
        };
        // 40 frames exceed the longest settling time of 33, leaving some frames in which to see
        // the settled behaviour.
        for (int i = 0; i < 40; ++i) frame(true);
        // The disabled case has to leave the loop here: its settleFrames is 0, and the size_t
        // subtraction below would wrap round to a huge index.
        if (!c.enabled) {
            EXPECT_EQ(actor->fading, 0);
            EXPECT_EQ(*std::min_element(alphas.begin(), alphas.end()), 255);
            continue;
        }
        EXPECT_EQ(*std::min_element(alphas.begin(), alphas.end()), 90);
        // Frame n is stored at index n - 1. Checking that the entry before it is still above 90
        // pins the exact frame on which the limit is reached.
        const auto settled = static_cast<size_t>(c.settleFrames) - 1;
        EXPECT_EQ(alphas[settled], 90);
        EXPECT_GT(alphas[settled - 1], 90);
        EXPECT_LE(*std::max_element(alphas.begin() + static_cast<std::ptrdiff_t>(settled), alphas.end()),
                  c.settledMax);
        alphas.clear();
        for (int i = 0; i < 40; ++i) frame(false);
        EXPECT_EQ(alphas[0], c.firstClear);
        EXPECT_EQ(alphas[static_cast<size_t>(c.recoverFrames) - 1], 255);
        EXPECT_LT(alphas[static_cast<size_t>(c.recoverFrames) - 2], 255);
        EXPECT_EQ(alphas.back(), 255);
    }
}

TEST_F(C3dActorTest, RenderQueuesOnePrimitivePerRunOfSameTexture) {
    struct Case {
        const char* name;
        std::vector<uint16_t> faceTextures;
        bool noTextures;
        std::vector<std::pair<int, int>> runs;  // vertex count, texture slot (-1: none)
    };
    // A run ends when the face's raw texture number changes, and the number is then taken modulo
    // the two textures. So 0, 0, 1, 1, 0 gives runs of 6, 6 and 3 vertices, while 0, 2, 3, 5 maps
    // to slots 0, 0, 1, 1 but still gives four primitives. With no textures at all, the faces are
    // queued with a null texture.
    const Case cases[] = {
        {"runs", {0, 0, 1, 1, 0}, false, {{6, 0}, {6, 1}, {3, 0}}},
        {"modulo", {0, 2, 3, 5}, false, {{3, 0}, {3, 0}, {3, 1}, {3, 1}}},
        {"no textures", {0, 1}, true, {{3, -1}, {3, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RsmNode n = Node("n", "");
        n.faces.assign(c.faceTextures.size(), Tri(0, 1, 2, 0, 1));
        auto model = Load<C3dModelResV1>(V1File({n}));
        // The loader sorts faces by texture and refuses unknown ones; set them afterwards.
        auto& res = *model->nodes[0];
        for (size_t i = 0; i < c.faceTextures.size(); ++i) res.mesh->faces[i].texture = c.faceTextures[i];
        auto actor = Place(*model);
        auto& node = *dynamic_cast<C3dActorV1&>(*actor).root;
        // Cleared on the placed actor's node, so lighting has already run with textures and it is
        // Render that meets the empty list.
        if (c.noTextures) node.textures.clear();
        renderer->ClearRenderLists();
        actor->Render(view, false);
        const auto rps = Opaque();
        ASSERT_EQ(rps.size(), c.runs.size());
        for (size_t i = 0; i < rps.size(); ++i) {
            EXPECT_EQ(rps[i]->vertexCount, c.runs[i].first) << i;
            CTexture* want = c.runs[i].second < 0 ? nullptr : node.textures[static_cast<size_t>(c.runs[i].second)];
            EXPECT_EQ(rps[i]->texture, want) << i;
            EXPECT_EQ(rps[i]->vertices[0].specular, 0xFF000000u);
        }
        EXPECT_TRUE(Blended().empty());
    }
}

TEST_F(C3dActorTest, FaceColoursFollowTheShadingKind) {
    // Texture vertices 0 and 2 have colour 0 (full range), 1 has a colour (half range).
    struct Case {
        const char* name;
        int kind;
        bool towardLight;
        bool turnCorner2;  // corner normal 2 turned away from the light
        uint32_t rgb[3];
    };
    // The second entry of each pair is the half-range colour, which scales by 128 instead of 255:
    // 0.75 * 128 = 96 and 0.5 * 128 = 64 when lit, 0.25 * 128 = 32 when dark.
    const uint32_t lit[2] = {Argb(255, 191, 127, 127), Argb(255, 96, 64, 64)};
    const uint32_t dark[2] = {Argb(255, 63, 63, 127), Argb(255, 32, 32, 64)};
    const uint32_t white = Argb(255, 255, 255, 255);
    // Unlit faces stay white even at the corner with a texture-vertex colour. Flat shading uses
    // the face normal for all three corners, so turning a corner normal changes nothing; smooth
    // shading uses the corner normals, so corner 2 alone falls back to the ambient colour.
    const Case cases[] = {
        {"unlit", 0, true, false, {white, white, white}},
        {"flat lit", 1, true, false, {lit[0], lit[1], lit[0]}},
        {"flat dark", 1, false, false, {dark[0], dark[1], dark[0]}},
        {"flat ignores corners", 1, true, true, {lit[0], lit[1], lit[0]}},
        {"smooth", 2, true, false, {lit[0], lit[1], lit[0]}},
        {"smooth uses corners", 2, true, true, {lit[0], lit[1], dark[0]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RsmFile f = V1File({Node("n", "")});
        f.shadeType = c.kind;
        auto model = Load<C3dModelResV1>(f);
        CMeshNormalBuilder& mesh = *model->nodes[0]->mesh;
        const Vector3 normal = mesh.faceNormals.at(0);
        if (c.turnCorner2) mesh.cornerNormals.at(2) = -normal;
        // A light vector equal to the face normal gives the full diffuse part; the opposite vector
        // gives none, leaving ambient alone.
        auto actor = Place(*model, {}, {1, 1, 1}, c.towardLight ? normal : -normal);
        const auto& faces = dynamic_cast<C3dActorV1&>(*actor).root->litFaces;
        ASSERT_EQ(faces.size(), 1u);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(faces[0].colour[k], c.rgb[k]) << k;
    }
}

TEST_F(C3dActorTest, UvsFrameTheUsedPartOfTheTexture) {
    struct Case {
        bool texVertices;
        float uv[3][2];
    };
    // Coordinates are scaled by used size over surface size, 3 / 4, so 1.0 becomes 0.75. Without
    // texture vertices, the three corners fall on the far corner of the used part, (0.75, 0.75).
    const Case cases[] = {
        {true, {{0.0f, 0.0f}, {0.75f, 0.0f}, {0.0f, 0.75f}}},
        {false, {{0.75f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.75f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texVertices);
        auto model = Load<C3dModelResV1>(V1File({Node("n", "")}));
        const CTexture* texture = model->nodes[0]->textures.at(0);
        ASSERT_TRUE(texture->usedWidth == 3 && texture->width == 4 && texture->usedHeight == 3 &&
                    texture->height == 4);
        if (!c.texVertices) model->nodes[0]->mesh->texVertices.clear();
        auto actor = Place(*model);
        const LitFace& face = dynamic_cast<C3dActorV1&>(*actor).root->litFaces.at(0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(face.uv[k][0], c.uv[k][0]) << k;
            EXPECT_FLOAT_EQ(face.uv[k][1], c.uv[k][1]) << k;
        }
    }
}

TEST_F(C3dActorTest, VertexColourRulesAtRender) {
    // Flat shading turned from the light: lit colours (63, 63, 127); the
    // ground (10, 20, 30) under the model adds to them.
    struct Case {
        const char* name;
        bool viewTint, translucent, groundLit, onGround;
        Vector3 worldLight, tint;
        uint8_t alpha;
        uint32_t diffuse;
        bool blended;
    };
    // Rows run from the strongest rule down. View tint multiplies by the world light, 63 * 0.5 =
    // 31, and overrides translucency. Translucent keeps the lit colour with alpha 128 and ignores
    // the ambient tint. Ground-lit without a ground drops the lit colour for the tint at full
    // range, 0.5 * 255 = 127; with a ground, 63 + 10 = 73. Otherwise the tint scales the lit
    // colour. Only the faded row, with an occlusion alpha below 255, goes to the blended list.
    const Case cases[] = {
        {"view tint", true, true, true, false, {0.5f, 1.0f, 0.5f}, {1, 1, 1}, 255, Argb(255, 31, 63, 63), false},
        {"translucent", false, true, true, false, {}, {0.5f, 0.5f, 0.5f}, 255, Argb(128, 63, 63, 127), false},
        {"ground lit off map", false, false, true, false, {}, {0.5f, 0.5f, 1}, 255, Argb(255, 127, 127, 255), false},
        {"ground lit", false, false, true, true, {}, {1, 1, 1}, 255, Argb(255, 73, 83, 157), false},
        {"ambient tint", false, false, false, true, {}, {0.5f, 0.5f, 1}, 255, Argb(255, 31, 31, 127), false},
        {"faded", false, false, false, false, {}, {1, 1, 1}, 200, Argb(200, 63, 63, 127), true},
    };
    C3dGround15 ground;
    ground.SetSize(4, 4);
    // Every cell gets the same colour, so the result does not depend on which cell lies under the
    // model.
    for (GroundCell& cell : ground.cells) {
        cell.colour[0] = 10;
        cell.colour[1] = 20;
        cell.colour[2] = 30;
    }
    auto model = Load<C3dModelResV1>(V1File({Node("n", "")}));
    // Clears the one coloured texture vertex, which would otherwise put the middle corner at half
    // range and break the single expected colour per case.
    for (ModelTexVertex& tv : model->nodes[0]->mesh->texVertices) tv.color = 0;
    const Vector3 away = -model->nodes[0]->mesh->faceNormals.at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobals();
        ViewTintFlag = c.viewTint ? 1 : 0;
        MapWeather& weather = GetMapWeather();
        weather.GroundLitModels = c.groundLit ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
            weather.WorldLightColour[i] = (&c.worldLight.x)[i];
            weather.AmbientTint[i] = (&c.tint.x)[i];
        }
        auto actor = Place(*model, {}, {1, 1, 1}, away, c.onGround ? &ground : nullptr);
        C3dNode* node = actor->FindNode("n");
        ASSERT_NE(node, nullptr);
        if (c.translucent) node->SetTranslucent();
        actor->occlusionAlpha = c.alpha;
        renderer->ClearRenderLists();
        actor->Render(view, false);
        const auto rps = c.blended ? Blended() : Opaque();
        ASSERT_EQ(rps.size(), 1u);
        // The other list must be empty, so a primitive queued in both would be caught.
        EXPECT_EQ((c.blended ? Opaque() : Blended()).size(), 0u);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(rps[0]->vertices[k].diffuse, c.diffuse) << k;
        // Translucency lasts for one Render: the node's flag is back at 0 afterwards, so a caller
        // has to set it again for each frame.
        EXPECT_EQ(node->translucent, 0);
    }
}

TEST_F(C3dActorTest, ScreenClipSkipsFacesOffScreen) {
    struct Case {
        const char* name;
        Vector3 position;
        bool clip;
        int voodoo;
        int right, bottom;  // viewport
        size_t drawn;
    };
    // At x = 500 and a depth near 100 the model projects far outside the view, so clipping drops
    // its face. With IsVoodoo 0 the viewRect has no say: the first row draws although the
    // rectangle is empty. With IsVoodoo 1 it is the limit, and a model in mid-screen lies outside
    // 100 by 100.
    const Case cases[] = {
        {"on screen", {0, 0, 0}, true, 0, 0, 0, 1},
        {"off right", {500, 0, 0}, true, 0, 0, 0, 0},
        {"off right unclipped", {500, 0, 0}, false, 0, 0, 0, 1},
        {"inside viewport", {0, 0, 0}, true, 1, 800, 600, 1},
        {"beyond viewport", {0, 0, 0}, true, 1, 100, 100, 0},
    };
    auto model = Load<C3dModelResV1>(V1File({Node("n", "")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IsVoodoo = c.voodoo;
        display.viewRect = {0, 0, c.right, c.bottom};
        auto actor = Place(*model, c.position);
        renderer->ClearRenderLists();
        actor->Render(view, c.clip);
        EXPECT_EQ(Opaque().size(), c.drawn);
    }
    IsVoodoo = 0;
}

TEST_F(C3dActorTest, UpdateBoundsCentresVersion1Only) {
    struct Case {
        int version;
        Vector3 scale;
        Vector3 centre;
        Vector3 min, max;  // world box
        float half[3];
    };
    // Model box x -5..5, y -5..5, z 0..4, placed at (100, 10, 50).
    const Case cases[] = {
        {1, {1, 1, 1}, {0, -5, -2}, {95, 0, 48}, {105, 10, 52}, {5, 5, 2}},
        {1, {2, 2, 2}, {0, -5, -2}, {90, -10, 46}, {110, 10, 54}, {10, 10, 4}},
        {2, {1, 1, 1}, {0, 0, 0}, {95, 5, 50}, {105, 15, 54}, {5, 5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RsmFile f = c.version == 1 ? V1File({Node("n", "")}) : V2File({Node("n", "")}, {"n"});
        tal::tools::RsmBox volume;
        volume.size[0] = volume.size[1] = volume.size[2] = 1.0f;
        f.boxes = {volume};
        std::unique_ptr<C3dModelRes> model;
        if (c.version == 1) model = Load<C3dModelResV1>(f);
        else model = Load<C3dModelResV2>(f);
        auto actor = Place(*model, {100, 10, 50}, c.scale);
        EXPECT_EQ(actor->centre, c.centre);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR((&actor->boundsMin.x)[i], (&c.min.x)[i], 1e-3f) << i;
            EXPECT_NEAR((&actor->boundsMax.x)[i], (&c.max.x)[i], 1e-3f) << i;
            EXPECT_NEAR(actor->box.halfExtents[i], c.half[i], 1e-3f) << i;
            EXPECT_NEAR((&actor->box.centre.x)[i], ((&c.min.x)[i] + (&c.max.x)[i]) / 2, 1e-3f) << i;
        }
        ASSERT_EQ(actor->volumeBoxes.size(), 1u);
        // Corner 7 is (+size) of the volume box in model space (the loader may widen the size).
        const C3dVolumeBox& vb = *actor->volumeBoxes[0];
        const Vector3 corner = vb.corners[7];
        // Uses the size held by the actor's own copy instead of the 1.0 written above, and the
        // actor's world matrix, so the shift and scale of the case are included.
        const Vector3 want = actor->worldMatrix.TransformPoint({vb.size[0], vb.size[1], vb.size[2]});
        EXPECT_NEAR(corner.x, want.x, 1e-3f);
        EXPECT_NEAR(corner.y, want.y, 1e-3f);
        EXPECT_NEAR(corner.z, want.z, 1e-3f);
        actor->UpdateBounds();
        EXPECT_EQ(actor->dirty, 1);
    }
}

TEST_F(C3dActorTest, FindNodeSearchesEveryRootDepthFirst) {
    struct Case {
        int version;
        const char* name;
        const char* parent;  // null: not found
    };
    // Matching is case-sensitive, so "C" does not find "c". "r2" and its child "k" are reachable
    // only if the search goes on past the first root, and an empty name finds nothing.
    const Case cases[] = {
        {1, "a", ""}, {1, "c", "b"}, {1, "C", nullptr}, {1, "x", nullptr},
        {2, "r2", ""}, {2, "k", "r2"}, {2, "", nullptr},
    };
    auto v1 = Load<C3dModelResV1>(V1File({Node("a", ""), Node("b", "a"), Node("c", "b")}));
    auto v2 = Load<C3dModelResV2>(V2File({Node("r1", ""), Node("r2", ""), Node("k", "r2")}, {"r1", "r2", "none"}));
    auto a1 = Place(*v1);
    auto a2 = Place(*v2);
    // Three root names were given, but "none" matches no node and is skipped instead of leaving an
    // empty entry.
    EXPECT_EQ(dynamic_cast<C3dActorV2&>(*a2).roots.size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3dNode* node = (c.version == 1 ? a1 : a2)->FindNode(c.name);
        if (!c.parent) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name, c.name);
        EXPECT_EQ(node->parent ? node->parent->name : std::string(), c.parent);
        // Nodes below the root must point back to their actor as well, not just the root itself.
        EXPECT_EQ(node->actor, (c.version == 1 ? a1 : a2).get());
    }
}

TEST_F(C3dActorTest, TextureAnimationMovesUvs) {
    C3dNodeV2 node;
    // Slot 0 runs from 0 to 1 over frames 0 to 10, so it is 0.5 at frame 5. Slot 4 has a single
    // key, whose value holds at any time.
    node.texAnims[1] = {{0, {{0, 0.0f}, {10, 1.0f}}}, {4, {{0, 3.14159265f / 2}}}};
    node.Animate(5.0);
    ASSERT_EQ(node.texAnimValues.count(1), 1u);
    struct Case {
        int index;
        float u, v, wantU, wantV;
    };
    // Index 1: a quarter turn about the centre, then 0.5 along u.
    const Case cases[] = {{1, 0.5f, 0.5f, 1.0f, 0.5f}, {1, 1.0f, 0.5f, 1.0f, 1.0f}, {0, 0.2f, 0.3f, 0.2f, 0.3f}};
    for (const Case& c : cases) {
        float u = c.u, v = c.v;
        node.TransformUV(c.index, u, v);
        EXPECT_NEAR(u, c.wantU, 1e-5f);
        EXPECT_NEAR(v, c.wantV, 1e-5f);
    }
}

TEST_F(C3dActorTest, DamagedMeshesDrawNothingAndNeverOverrun) {
    struct Case {
        const char* name;
        int damage;  // 0 vertex index, 1 texture-vertex index, 2 too many vertices, 3 no faces
        size_t drawn;
    };
    // A face with a bad vertex index is dropped, since it has no position to draw. A bad
    // texture-vertex index costs just the coordinates, so that face is still queued. A mesh one
    // vertex over the scratch size is skipped as a whole.
    const Case cases[] = {{"vertex index", 0, 0}, {"tex vertex index", 1, 1}, {"huge mesh", 2, 0}, {"no faces", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = Load<C3dModelResV1>(V1File({Node("n", "")}));
        CMeshNormalBuilder& mesh = *model->nodes[0]->mesh;
        // 999 is far beyond the four vertices and three texture vertices of the test node. The
        // damage is done after loading but before Place, so Init, lighting and Render all have to
        // cope with it.
        if (c.damage == 0) mesh.faces[0].vertex[2] = 999;
        if (c.damage == 1) mesh.faces[0].texVertex[1] = 999;
        if (c.damage == 2) mesh.vertices.resize(C3dNode::kScratchVertices + 1);
        if (c.damage == 3) mesh.faces.clear();
        auto actor = Place(*model);
        renderer->ClearRenderLists();
        actor->Render(view, false);
        EXPECT_EQ(Opaque().size(), c.drawn);
    }
}

}  // namespace
