/*
 * Checks the order in which the renderer flushes its lists by comparing the fake device's call
 * log, line by line, with expected sequences. A test queues primitives with AddRP, AddMeshRP or
 * the lightmap calls, empties the log with TakeLog, runs DrawScene and reads the log again. Since
 * a draw line ends in its vertex or index count, the tests give primitives different vertex counts
 * to tell them apart. Other tests call the state, fog, light and binding methods directly, and one
 * replaces the log with the crash report's position steps.
 */
#include "3dlib/RendererTestSupport.h"
#include "foundation/CrashFacts.h"
#include "foundation/UserNotice.h"

#include <cmath>

namespace {

using namespace tal::platform::gpu;
using Lines = std::vector<std::string>;

// Flattens the blocks into one sequence, so an expected frame can be written step by step and can
// reuse kStageMode0 where a stage-mode list ends.
Lines Join(std::initializer_list<Lines> blocks) {
    Lines out;
    for (const Lines& b : blocks) out.insert(out.end(), b.begin(), b.end());
    return out;
}

// SetStageMode(0), which closes both stage-mode lists.
const Lines kStageMode0 = {
    "TSS 0 TexCoordIndex 0", "TSS 0 ColorOp 4", "TSS 0 ColorArg1 2", "TSS 0 ColorArg2 0", "TSS 0 AlphaOp 4",
    "TSS 0 AlphaArg1 2",     "TSS 0 AlphaArg2 0", "TSS 1 ColorOp 1", "TSS 1 AlphaOp 1",
};

// Every list filled. Vertex counts name the primitives in the log: the
// keyed lists' primitives have as many vertices as their list number.
class FullFrameTest : public RendererTest {
protected:
    // The fog start and end are fractions of the depth range 10 to 1500, so 0 and 1 appear in the
    // log as 10 and 1500.
    void SetUp() override {
        RendererTest::SetUp();
        vb = device.CreateVertexBuffer(kFvfScreen, 64);  // vb5
        g_fogSettings.colour = 0xFF808080;
        g_fogSettings.density = 0.5f;
        g_fogSettings.start = 0.0f;
        g_fogSettings.end = 1.0f;
        renderer->SetFog(true);
        device.SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);  // as the display device leaves it
        // Drops the lines logged by the set-up, so that a test's first TakeLog begins with its own
        // calls.
        TakeLog();
    }

    void Queue() {
        CTexture* t = textures.data();
        // Opaque list 0: queued t2 before t1; drawn sorted by texture.
        renderer->AddRP(Face(10, &t[1]), 0);
        // Logged as "DrawIndexed 4 452 11 6", the last two numbers being vertices and indices. It
        // is queued after the 10-vertex face but drawn before it, because t1 sorts before t2.
        RPFace* indexed = Face(11, &t[0]);
        indexed->indices = indices;
        indexed->indexCount = 6;
        renderer->AddRP(indexed, 0);
        // RP_WRAP moves an opaque face to list 7, which is drawn after list 0 with texture
        // addressing switched to wrap. The type 5 shows up as the first number of its draw line.
        RPFace* strip = Face(7, &t[2]);
        strip->primitiveType = 5;
        renderer->AddRP(strip, RP_WRAP);
        renderer->AddRP(Face(1, &t[0]), RP_LMBASE);    // two-pass ground only
        renderer->AddRP(Face(2, &t[1]), RP_LMPASS2);   // two-pass ground only

        mesh12.texture = &t[3];
        mesh12.vertexBuffer = vb.get();
        mesh12.vertexCount = 12;
        renderer->AddMeshRP(&mesh12, 0);
        // Shares texture and buffer with mesh12 but starts at vertex 12, so its line reads "DrawVB
        // 4 vb5 12 13". Both ranges, 25 vertices together, fit the buffer of 64.
        mesh13 = mesh12;
        mesh13.firstVertex = 12;
        mesh13.vertexCount = 13;
        renderer->AddMeshRP(&mesh13, 1);
        mesh14 = mesh12;
        renderer->AddMeshRP(&mesh14, 2);  // kept, never drawn

        ground.baseTexture = &t[0];
        ground.lightmap = &t[1];
        renderer->AddLightmapRP(&ground, 0);
        renderer->AddLightmapRP(&ground, 1);  // kept, never drawn
        // Uses t3 and t4 where the ground uses t1 and t2, so the log shows which of the two
        // lightmap lists is drawing.
        lit.baseTexture = &t[2];
        lit.lightmap = &t[3];
        renderer->AddLightmapRP2(&lit);

        // A stage-mode primitive brings its own blend factors. These two are logged as 5 and 2,
        // after the list's default pair of 2 and 2.
        RPFace* early = Face(18, &t[0]);
        early->stageMode = 5;
        early->srcBlend = BLEND_SRCALPHA;
        early->destBlend = BLEND_ONE;
        renderer->AddRP(early, RP_BLEND | RP_STAGEMODE | RP_EARLY);
        // Without RP_EARLY the primitive goes to list 15, near the end of the frame, instead of
        // list 18. Its factors are logged as 9 and 1.
        RPFace* late = Face(15, &t[0]);
        late->stageMode = 16;  // no such mode: the stages stay as they are
        late->srcBlend = BLEND_DESTCOLOR;
        late->destBlend = BLEND_ZERO;
        renderer->AddRP(late, RP_BLEND | RP_STAGEMODE);

        const struct {
            uint32_t flags;
            int list;
        } keyed[] = {
            {RP_BLEND | RP_NOZTEST | RP_EARLY, 19}, {RP_BLEND | RP_ZWRITE, 3},
            {RP_BLEND | RP_ADDITIVE | RP_ZWRITE, 9}, {RP_BLEND | RP_WRAP, 8},
            {RP_BLEND | RP_ALPHAREF, 20}, {RP_BLEND | RP_ADDITIVE, 10},
            {RP_BLEND | RP_ADDITIVE | RP_NOZTEST, 11},
        };
        // The list number doubles as the vertex count, so a wrong choice of list shows up as a
        // draw line in the wrong place.
        for (const auto& k : keyed) renderer->AddRP(Face(k.list, &t[0]), k.flags);
        // Two of list 4: the farther (smaller rhw) is drawn first.
        renderer->AddRP(Face(40, &t[0], 0.5f), RP_BLEND);
        renderer->AddRP(Face(41, &t[0], 0.25f), RP_BLEND);
        // With alphaTestPass at 0 the face goes to list 6 instead of list 4. That list is drawn
        // only in the two-pass alpha mode, so StateSequence expects no 6-vertex draw.
        RPFace* second = Face(6, &t[0]);
        second->alphaTestPass = 0;
        renderer->AddRP(second, RP_BLEND);
        // Two of list 5: drawn in queue order whatever their depth.
        renderer->AddRP(Face(50, &t[0], 0.5f), RP_BLEND | RP_NOZTEST);
        renderer->AddRP(Face(51, &t[0], 0.25f), RP_BLEND | RP_NOZTEST);
    }

    std::unique_ptr<VertexBuffer> vb;
    // The queued face keeps a pointer to this array, so it is a member: it must still exist when
    // DrawScene runs, after Queue has returned.
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    MeshRP mesh12, mesh13, mesh14;
    LightmapQuad ground, lit;
};

TEST_F(FullFrameTest, StateSequence) {
    Queue();
    ASSERT_TRUE(renderer->DrawScene());
    // The whole frame is compared, so an extra, absent or moved state change fails the test.
    // Texture lines appear only where the binding changes: lists 19, 3, 9, 4, 8 and 20 draw with
    // t1 still bound from list 18, while list 10 must bind it again because mesh list 13 put t4 in
    // its place.
    const Lines expected = Join({
        {"BeginScene"},
        // 1. Mip filter, fog set-up (the transforms, then the fog states).
        {"TSS 0 MipFilter 3", "SetTransform 1", "SetTransform 3", "SetTransform 2", Rs("FogColor", 0xFF808080),
         "RS FogStart " + Bits(10.0f), "RS FogEnd " + Bits(1500.0f), "RS FogDensity " + Bits(0.5f),
         Rs("FogTableMode", 0), Rs("FogVertexMode", 3), Rs("RangeFogEnable", 1)},
        // 2-3. Stages and the opaque states.
        {"TSS 0 ColorOp 4", "TSS 0 AlphaOp 4", "TSS 1 ColorOp 1", "TSS 1 AlphaOp 1", Rs("FogEnable", 1),
         Rs("AlphaRef", 207), Rs("AlphaTestEnable", 1), Rs("AlphaBlendEnable", 0), Rs("ZEnable", 1),
         Rs("ZWriteEnable", 1)},
        // 4. List 0 by texture, list 7 wrapped.
        {"TSS 0 Address 3", "SetTexture 0 t1", "DrawIndexed 4 452 11 6", "SetTexture 0 t2", "Draw 4 452 10",
         "TSS 0 Address 1", "SetTexture 0 t3", "Draw 5 452 7", "TSS 0 Address 3"},
        // 5. Mesh list 12.
        {"SetTexture 0 t4", "SetTransform 1", "DrawVB 4 vb5 0 12"},
        // 6-7. Ground in one pass with two stages (list 16).
        {Rs("Ambient", 0xFFFFFFFF), Rs("CullMode", 2), Rs("ColorKeyEnable", 0), "TSS 1 ColorOp 18",
         "SetTexture 0 t1", "SetTexture 1 t2", "Draw 5 708 4", Rs("ColorKeyEnable", 1), "TSS 1 ColorOp 1"},
        // 8.
        {Rs("ColorKeyEnable", 0), Rs("Ambient", 0), Rs("CullMode", 1), Rs("AlphaRef", 1),
         Rs("AlphaBlendEnable", 1)},
        // 9. List 21.
        {"TSS 0 ColorOp 2", "TSS 0 ColorArg1 2", "TSS 0 AlphaOp 2", "TSS 0 AlphaArg1 2", "TSS 1 ColorOp 4",
         "TSS 1 ColorArg1 2", "TSS 1 ColorArg2 1", "TSS 1 AlphaOp 4", "TSS 1 AlphaArg1 2", "TSS 1 AlphaArg2 1",
         "TSS 2 ColorOp 1", "TSS 2 AlphaOp 1", "TSS 0 Address 1", "TSS 1 Address 3", "SetTexture 0 t3",
         "SetTexture 1 t4", "Draw 5 708 4", "TSS 0 ColorOp 4", "TSS 0 ColorArg1 2", "TSS 0 AlphaOp 4",
         "TSS 0 AlphaArg1 2", "TSS 1 ColorOp 1", "TSS 1 AlphaOp 1", "TSS 0 Address 3", "TSS 1 Address 4",
         "SetTexture 1 null"},
        // 10. Stage-mode list 18 without fog and depth writes; mode 5, its own blend factors.
        {Rs("FogEnable", 0), Rs("ZWriteEnable", 0), Rs("SrcBlend", 2), Rs("DestBlend", 2), "SetTexture 0 t1",
         "TSS 0 TexCoordIndex 0", "TSS 0 ColorOp 4", "TSS 0 ColorArg1 2", "TSS 0 ColorArg2 0", "TSS 0 AlphaOp 3",
         "TSS 0 AlphaArg1 2", "TSS 0 AlphaArg2 0", "TSS 1 TexCoordIndex 1", "TSS 1 ColorOp 4",
         "TSS 1 ColorArg1 2", "TSS 1 ColorArg2 1", "TSS 1 AlphaOp 2", "TSS 1 AlphaArg1 2", Rs("SrcBlend", 5),
         Rs("DestBlend", 2), "Draw 4 452 18"},
        kStageMode0,
        {Rs("FogEnable", 1), Rs("ZWriteEnable", 1)},
        // 11-13. List 19 without depth test, list 3, additive list 9.
        {Rs("SrcBlend", 5), Rs("DestBlend", 6), Rs("ZEnable", 0), "Draw 4 452 19", Rs("ZEnable", 1),
         "Draw 4 452 3", Rs("SrcBlend", 2), Rs("DestBlend", 2), "Draw 4 452 9"},
        // 14-15. Alpha-tested lists 4 and 8 (list 6 waits for the two-pass mode).
        {Rs("ZWriteEnable", 0), Rs("SrcBlend", 5), Rs("DestBlend", 6), "TSS 0 Address 3", "Draw 4 452 41",
         "Draw 4 452 40", "TSS 0 Address 1", "Draw 4 452 8", "TSS 0 Address 3"},
        // 16. List 20 at alpha reference 207.
        {Rs("AlphaRef", 207), "Draw 4 452 20", Rs("AlphaRef", 1)},
        // 17. Mesh list 13.
        {"SetTexture 0 t4", "SetTransform 1", "DrawVB 4 vb5 12 13"},
        // 18. Additive list 10 without fog.
        {Rs("FogEnable", 0), Rs("SrcBlend", 2), Rs("DestBlend", 2), "SetTexture 0 t1", "Draw 4 452 10"},
        // 19. Stage-mode list 15, wrapped: mode 16 sets no stage.
        {"TSS 0 Address 1", Rs("SrcBlend", 9), Rs("DestBlend", 1), "Draw 4 452 15"},
        kStageMode0,
        {"TSS 0 Address 3"},
        // 20. Additive list 11 without depth test.
        {Rs("ZEnable", 0), Rs("SrcBlend", 2), Rs("DestBlend", 2), "Draw 4 452 11"},
        // 21. The screen layer, list 5, in queue order.
        {Rs("SrcBlend", 5), Rs("DestBlend", 6), "Draw 4 452 50", "Draw 4 452 51"},
        // 22.
        {Rs("SrcBlend", 5), Rs("DestBlend", 6), "TSS 0 MipFilter 1"},
        {"EndScene"},
    });
    EXPECT_EQ(TakeLog(), expected);
    // Nothing after list 10 binds another texture, so t1 stays on stage 0. Stage 1 has been empty
    // since the end of list 21, and the renderer's own record must agree with what the device was
    // told.
    EXPECT_EQ(renderer->BoundTexture0(), &textures[0]);
    EXPECT_EQ(renderer->BoundTexture1(), nullptr);
}

TEST_F(FullFrameTest, TwoPassLightmaps) {
    // Replaces the single two-stage draw of list 16 by two draws: list 1 lays down the base
    // texture, then list 2 blends the lightmap over it. The blend and alpha states changed for the
    // second pass must be set back before the frame goes on.
    SinglePassLightmaps = 0;
    Queue();
    ASSERT_TRUE(renderer->DrawScene());
    const Lines expected = {
        "SetTexture 0 t1", "Draw 4 452 1",  // list 1, the base pass
        Rs("ColorKeyEnable", 0), "TSS 0 ColorOp 2", "TSS 0 AlphaOp 2", Rs("AlphaBlendEnable", 1), Rs("AlphaRef", 1),
        Rs("SrcBlend", 2), Rs("DestBlend", 5),
        "SetTexture 0 t2", "Draw 4 452 2",  // list 2, the lightmap pass
        Rs("ColorKeyEnable", 1), "TSS 0 ColorOp 4", "TSS 0 AlphaOp 4", Rs("AlphaBlendEnable", 0), Rs("AlphaRef", 207),
        Rs("ColorKeyEnable", 0),
    };
    // Only the ground step is compared: the lines after the ambient and cull changes that open it,
    // up to the ambient reset that follows it.
    EXPECT_EQ(After(TakeLog(), {Rs("Ambient", 0xFFFFFFFF), Rs("CullMode", 2)}, Rs("Ambient", 0)), expected);
}

TEST_F(FullFrameTest, LightmapOptionOffDrawsOnlyTheBasePass) {
    // With the option off neither the two-stage list 16 nor the lightmap list 2 is drawn. The base
    // faces of list 1 are drawn instead, so the ground still appears, without its lightmap.
    renderer->lightmapOption = false;
    Queue();
    ASSERT_TRUE(renderer->DrawScene());
    const Lines expected = {"SetTexture 0 t1", "Draw 4 452 1", Rs("ColorKeyEnable", 0)};
    EXPECT_EQ(After(TakeLog(), {Rs("Ambient", 0xFFFFFFFF), Rs("CullMode", 2)}, Rs("Ambient", 0)), expected);
}

TEST_F(FullFrameTest, TwoPassAlpha) {
    // Lists 4 and 8 are drawn twice. The first pass keeps alpha of 240 and more (function 7,
    // greater or equal) and writes depth. The second keeps alpha below 240 (function 2, less) and
    // leaves depth alone, so faint texels do not hide what is drawn later. List 6 follows once, at
    // reference 1.
    renderer->twoPassAlpha = 1;
    Queue();
    ASSERT_TRUE(renderer->DrawScene());
    // Both passes must draw the same primitives in the same order: the farther 41 before 40, then
    // the wrapped list 8.
    const Lines alphaTestLists = {"TSS 0 Address 3", "Draw 4 452 41", "Draw 4 452 40", "TSS 0 Address 1",
                                  "Draw 4 452 8", "TSS 0 Address 3"};
    const Lines expected = Join({
        {Rs("AlphaTestEnable", 1), Rs("ZWriteEnable", 1), Rs("AlphaRef", 240), Rs("AlphaFunc", 7)},
        alphaTestLists,
        {Rs("ZWriteEnable", 0), Rs("AlphaRef", 240), Rs("AlphaFunc", 2)},
        alphaTestLists,
        {Rs("AlphaRef", 1), Rs("AlphaFunc", 7), "Draw 4 452 6"},
        // The four saved states back.
        {Rs("ZWriteEnable", 0), Rs("AlphaTestEnable", 1), Rs("AlphaRef", 1), Rs("AlphaFunc", 7)},
    });
    // The three opening lines are those of step 14 in StateSequence, and reference 207 belongs to
    // list 20, which comes next. The four restored states must therefore come before that list.
    EXPECT_EQ(After(TakeLog(), {Rs("ZWriteEnable", 0), Rs("SrcBlend", 5), Rs("DestBlend", 6)}, Rs("AlphaRef", 207)),
              expected);
}

TEST_F(RendererTest, EmptyFrameOpensAndClosesTheScene) {
    ASSERT_TRUE(renderer->DrawScene());
    const Lines log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "BeginScene");
    EXPECT_EQ(log.back(), "EndScene");
    // rfind with position 0 tests for a prefix, so this covers the plain, indexed and
    // vertex-buffer draws alike.
    for (const std::string& line : log) EXPECT_EQ(line.rfind("Draw", 0), std::string::npos) << line;
    // An empty list 21 sets none of its stage states; the mesh lists set no transform.
    for (const std::string& line : log) EXPECT_NE(line, "TSS 2 ColorOp 1");
    for (const std::string& line : log) EXPECT_NE(line.rfind("SetTransform", 0), 0u) << line;
}

TEST_F(RendererTest, RefusedSceneDropsTheFrame) {
    int flushes = 0;
    // Counts the calls, because the flush of deleted effects has to run even when the scene cannot
    // be opened.
    renderer->SetDeletedEffectsFlush([&] { ++flushes; });
    renderer->AddRP(Face(3, &textures[0]), 0);
    renderer->AddRP(Face(3, &textures[0]), RP_BLEND);
    device.failBeginScene = true;
    EXPECT_FALSE(renderer->DrawScene());
    EXPECT_EQ(TakeLog(), Lines{"BeginScene failed"});
    EXPECT_EQ(flushes, 1);
    // The lists are emptied and no face stays borrowed from the pool. Otherwise a run of refused
    // frames would keep piling up primitives.
    EXPECT_EQ(renderer->ListSize(0), 0u);
    EXPECT_EQ(renderer->FacePool().Borrowed(), 0u);

    device.failBeginScene = false;
    // The next frame opens normally and must not draw the faces queued for the refused one.
    EXPECT_TRUE(renderer->DrawScene());
    for (const std::string& line : TakeLog()) EXPECT_EQ(line.rfind("Draw", 0), std::string::npos) << line;
}

// The crash report's last-position record at each point of the scene.
class PositionDevice : public tal::test::FakeGpuDevice {
public:
    // Notes the step that is current at the moment of the draw, in place of a log line, and
    // reports success.
    bool DrawPrimitive(PrimitiveType, uint32_t, const void*, uint32_t) override {
        steps.push_back(tal::LastPositionStep());
        return true;
    }
    void EndScene() override { steps.push_back(tal::LastPositionStep()); }
    std::vector<int32_t> steps;
};

TEST(RendererPosition, SceneRecordsItsSteps) {
    PositionDevice device;
    CRenderer renderer(&device, nullptr);
    // The flush adds to the same vector as the device calls, so the order of the three events can
    // be checked along with their step numbers.
    renderer.SetDeletedEffectsFlush([&] { device.steps.push_back(tal::LastPositionStep()); });
    TLVertex vertices[3];
    RPFace face;
    face.Init(vertices, 3);
    renderer.AddRP(&face, 0);
    ASSERT_TRUE(renderer.DrawScene());
    EXPECT_EQ(device.steps, (std::vector<int32_t>{819, 821, 822}));  // drawing, clearing, ending the scene
    // DrawScene moves the record on once more after EndScene, so a later reader does not find the
    // step of ending the scene.
    EXPECT_EQ(tal::LastPositionStep(), 824);
    EXPECT_STREQ(tal::LastPositionSource(), "3dlib\\renderer");
}

TEST_F(RendererTest, SortingRules) {
    // Keyed lists: key ascending, equal keys in queue order (here not the address order).
    RPFace faces[3];
    TLVertex v[3][4];
    // Faces 0 and 2 share a key and are queued as 2, 0, 1. The expected draws are 3 vertices (key
    // 0.2), then 4 and 2. Sorting equal keys by address would give 2 before 4.
    const float rhw[3] = {0.5f, 0.2f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        v[i][0].rhw = v[i][1].rhw = rhw[i];
        faces[i].Init(v[i], 2 + i);  // 2, 3, 4 vertices name them
    }
    renderer->AddRP(&faces[2], RP_BLEND | RP_ZWRITE);
    renderer->AddRP(&faces[0], RP_BLEND | RP_ZWRITE);
    renderer->AddRP(&faces[1], RP_BLEND | RP_ZWRITE);
    // Lightmap lists: base texture, then lightmap.
    LightmapQuad lm[3];
    // Queued as (t2, t1), (t1, t2), (t1, t1), the reverse of the expected order, so both the base
    // texture and the lightmap have to take part in the sort.
    const int textureOf[3][2] = {{1, 0}, {0, 1}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        lm[i].baseTexture = &textures[textureOf[i][0]];
        lm[i].lightmap = &textures[textureOf[i][1]];
        renderer->AddLightmapRP2(&lm[i]);
    }
    ASSERT_TRUE(renderer->DrawScene());
    Lines draws;
    for (const std::string& line : TakeLog())
        if (line.rfind("Draw", 0) == 0 || line.rfind("SetTexture", 0) == 0) draws.push_back(line);
    // List 21 binds both stages for each quad even when the texture is the same as before, so
    // "SetTexture 0 t1" appears twice in a row for stage 0. The untextured faces then need stage 0
    // set to null.
    const Lines expected = {
        "SetTexture 0 t1", "SetTexture 1 t1", "Draw 5 708 4",  // (t1, t1)
        "SetTexture 0 t1", "SetTexture 1 t2", "Draw 5 708 4",  // (t1, t2)
        "SetTexture 0 t2", "SetTexture 1 t1", "Draw 5 708 4",  // (t2, t1)
        "SetTexture 1 null",
        "SetTexture 0 null", "Draw 4 452 3",  // key 0.2
        "Draw 4 452 4", "Draw 4 452 2",       // key 0.5, queued first drawn first
    };
    EXPECT_EQ(draws, expected);
}

// Many equal depths, queued one by one and in batches against address order:
// each depth draws in queue order, however the sort splits the list.
TEST_F(RendererTest, EqualDepthsDrawInQueueOrder) {
    constexpr int kCount = 60;
    // Sized once and never grown, so the face pointers collected in queued stay valid.
    std::vector<RPFace> faces(kCount);
    std::vector<std::vector<TLVertex>> vertices(kCount);
    std::vector<RPFace*> queued;
    for (int i = kCount - 1; i >= 0; --i) {  // highest address first
        std::vector<TLVertex>& v = vertices[static_cast<size_t>(i)];
        v.resize(static_cast<size_t>(2 + i));  // the vertex count names the face
        // A third of the faces, 20 of 60, get the smaller key and must all be drawn before the
        // other 40.
        for (TLVertex& vertex : v) vertex.rhw = (i % 3 == 0) ? 0.25f : 0.75f;
        faces[static_cast<size_t>(i)].Init(v.data(), 2 + i);
        queued.push_back(&faces[static_cast<size_t>(i)]);
    }
    const uint32_t flags = RP_BLEND | RP_ADDITIVE;  // list 10
    for (size_t i = 0; i < queued.size();) {
        // Alternates single calls and batches of seven: places 0, 8, 16 and so on go through
        // AddRP, the ones between through AddRPs. The last batch starts at 57 and is cut to three,
        // which ends the loop exactly at 60.
        const size_t batch = std::min<size_t>(i % 2 ? 7 : 1, queued.size() - i);
        if (batch == 1) renderer->AddRP(queued[i], flags);
        else renderer->AddRPs(&queued[i], batch, flags);
        i += batch;
    }
    // Filters the queue once per key, which gives the stable order directly. Key 0.25 starts with
    // face 57 (59 vertices), then face 54 (56 vertices); key 0.75 starts with face 59 (61
    // vertices).
    Lines expected;
    for (float key : {0.25f, 0.75f})
        for (RPFace* rp : queued)
            if (rp->vertices[0].rhw == key) expected.push_back("Draw 4 452 " + std::to_string(rp->vertexCount));
    ASSERT_TRUE(renderer->DrawScene());
    Lines draws;
    for (const std::string& line : TakeLog())
        if (line.rfind("Draw", 0) == 0) draws.push_back(line);
    EXPECT_EQ(draws, expected);
}

TEST_F(RendererTest, BindingsAreCachedPerStage) {
    renderer->BindTexture0(&textures[0]);
    renderer->BindTexture0(&textures[0]);
    renderer->BindTexture1(&textures[0]);
    renderer->BindTexture0(nullptr);
    renderer->BindTexture0(nullptr);
    // Five calls make three lines. A repeated binding is skipped, for null too, but stage 1 still
    // gets t1 although stage 0 already has it.
    EXPECT_EQ(TakeLog(), (Lines{"SetTexture 0 t1", "SetTexture 1 t1", "SetTexture 0 null"}));
}

TEST_F(RendererTest, ListTwentyOneRebindsWhatItChanged) {
    // t1 is bound before list 21 binds t2 to stage 0: the next primitive on t1 binds it again.
    renderer->BindTexture0(&textures[0]);
    LightmapQuad lm;
    lm.baseTexture = &textures[1];
    lm.lightmap = &textures[2];
    renderer->AddLightmapRP2(&lm);
    renderer->AddRP(Face(18, &textures[0]), RP_BLEND | RP_STAGEMODE | RP_EARLY);
    TakeLog();
    ASSERT_TRUE(renderer->DrawScene());
    Lines binds;
    for (const std::string& line : TakeLog())
        if (line.rfind("SetTexture", 0) == 0) binds.push_back(line);
    // The last line is the point of the test. If the renderer still took t1 for the bound texture
    // after list 21, it would skip this call and draw the face with t2.
    EXPECT_EQ(binds, (Lines{"SetTexture 0 t2", "SetTexture 1 t3", "SetTexture 1 null", "SetTexture 0 t1"}));
}

TEST_F(RendererTest, StageModes) {
    // Stage 0: colour op, arg1, arg2; alpha op, arg1, arg2 ("-": not set).
    // Stage 1 colour op and arg1 for modes 5..15.
    struct Mode {
        // The last two members are 0 for modes 0 to 4, where they are not read because stage 1 is
        // switched off.
        uint32_t c0, c1, c2, a0, a1, a2, s1op, s1arg;
    };
    // X is no real argument: it marks one the renderer leaves unset, for which no log line is
    // expected. NT reads the texture colour inverted, and TA spreads the texture's alpha over the
    // colour channels.
    constexpr uint32_t T = TA_TEXTURE, D = TA_DIFFUSE, NT = TA_TEXTURE | TA_COMPLEMENT,
                       TA = TA_TEXTURE | TA_ALPHAREPLICATE, X = 0xFF;
    const Mode modes[16] = {
        {TOP_MODULATE, T, D, TOP_MODULATE, T, D, 0, 0},
        {TOP_MODULATE, T, D, TOP_SELECTARG1, T, D, 0, 0},
        {TOP_MODULATE, T, D, TOP_SELECTARG1, T, D, 0, 0},
        {TOP_ADD, T, D, TOP_SELECTARG2, T, D, 0, 0},
        {TOP_BLENDTEXTUREALPHA, T, D, TOP_SELECTARG2, T, D, 0, 0},
        {TOP_MODULATE, T, D, TOP_SELECTARG2, T, D, TOP_MODULATE, T},
        {TOP_MODULATE, NT, D, TOP_SELECTARG2, T, D, TOP_MODULATE, NT},
        {TOP_SELECTARG1, T, X, TOP_SELECTARG1, T, X, TOP_MODULATE, TA},
        {TOP_MODULATE, T, D, TOP_SELECTARG1, T, D, TOP_ADD, T},
        {TOP_MODULATE, T, D, TOP_SELECTARG2, T, D, TOP_BLENDTEXTUREALPHA, T},
        {TOP_MODULATE, T, D, TOP_SELECTARG2, T, D, TOP_BLENDDIFFUSEALPHA, T},
        {TOP_MODULATE, T, D, TOP_SELECTARG2, T, D, TOP_ADD, T},
        {TOP_MODULATE, T, D, TOP_SELECTARG2, T, D, TOP_ADD, NT},
        {TOP_ADD, T, D, TOP_SELECTARG1, T, X, TOP_MODULATE, T},
        {TOP_MODULATE, T, D, TOP_SELECTARG2, T, D, TOP_MODULATE2X, T},
        {TOP_MODULATE, T, D, TOP_SELECTARG2, T, D, TOP_ADDSIGNED, T},
    };
    for (uint32_t mode = 0; mode < 16; ++mode) {
        SCOPED_TRACE(mode);
        const Mode& m = modes[mode];
        // Builds the log in the order the renderer writes it. Mode 5 gives 7 lines for stage 0 and
        // 6 for stage 1; mode 7 gives only 5 and 6, since both second arguments are X.
        Lines expected = {Tss(0, "TexCoordIndex", 0), Tss(0, "ColorOp", m.c0), Tss(0, "ColorArg1", m.c1)};
        if (m.c2 != X) expected.push_back(Tss(0, "ColorArg2", m.c2));
        expected.push_back(Tss(0, "AlphaOp", m.a0));
        expected.push_back(Tss(0, "AlphaArg1", m.a1));
        if (m.a2 != X) expected.push_back(Tss(0, "AlphaArg2", m.a2));
        if (mode <= 4) {
            expected.push_back(Tss(1, "ColorOp", TOP_DISABLE));
            expected.push_back(Tss(1, "AlphaOp", TOP_DISABLE));
        } else {
            // In modes 5 to 15 only the colour operation and its first argument vary. The second
            // argument is the result of stage 0, and alpha comes from the second texture.
            expected.insert(expected.end(), {Tss(1, "TexCoordIndex", 1), Tss(1, "ColorOp", m.s1op),
                                             Tss(1, "ColorArg1", m.s1arg), Tss(1, "ColorArg2", TA_CURRENT),
                                             Tss(1, "AlphaOp", TOP_SELECTARG1), Tss(1, "AlphaArg1", TA_TEXTURE)});
        }
        renderer->SetStageMode(mode);
        EXPECT_EQ(TakeLog(), expected);
    }
    // Values past 15 are ignored without touching the device, the largest unsigned value included.
    for (uint32_t mode : {16u, 17u, 0xFFFFFFFFu}) {
        renderer->SetStageMode(mode);
        EXPECT_TRUE(TakeLog().empty()) << mode;
    }
}

struct FogSetupCase {
    const char* name;
    uint32_t mode;
    bool vertexFog;
    int32_t rangeFog;
    // Ends up compared as a whole, so a case also proves which states are not written, such as the
    // range fog line when rangeFog is 0.
    Lines after;  // the lines after the transforms
    const char* box;
};

TEST_F(RendererTest, FogSetup) {
    const FogSetupCase cases[] = {
        {"linear", FOG_LINEAR, true, 1,
         {Rs("FogColor", 0xFF102030), "RS FogStart " + Bits(159.0f), "RS FogEnd " + Bits(1500.0f),
          "RS FogDensity " + Bits(0.25f), Rs("FogTableMode", 0), Rs("FogVertexMode", 3), Rs("RangeFogEnable", 1)},
         ""},
        {"linear without range fog", FOG_LINEAR, true, 0,
         {Rs("FogColor", 0xFF102030), "RS FogStart " + Bits(159.0f), "RS FogEnd " + Bits(1500.0f),
          "RS FogDensity " + Bits(0.25f), Rs("FogTableMode", 0), Rs("FogVertexMode", 3)},
         ""},
        {"linear without vertex fog", FOG_LINEAR, false, 1, {Rs("FogColor", 0xFF102030), Rs("FogEnable", 0)}, ""},
        {"exponential", FOG_EXP, true, 1,
         {Rs("FogColor", 0xFF102030), Rs("FogTableMode", 0), Rs("FogVertexMode", 1), "RS FogDensity " + Bits(0.25f),
          Rs("RangeFogEnable", 1)},
         ""},
        {"exponential without vertex fog", FOG_EXP2, false, 1,
         {Rs("FogColor", 0xFF102030), "RS FogDensity " + Bits(0.25f)},
         "Your graphic accelerator does not support fog effect."},
    };
    std::vector<std::string> boxes;
    tal::SetErrorMsgHandler([&](const std::string& text, int) {
        boxes.push_back(text);
        return 1;
    });
    for (const FogSetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Set before SetFog, which takes the capability over into vertexFog and makes the next
        // SetupFog write the states again.
        device.caps.rasterCaps = c.vertexFog ? kRasterFogVertex : 0;
        renderer->SetFog(true);
        EXPECT_EQ(renderer->vertexFog, c.vertexFog ? 1 : 0);
        // Start 0.1 becomes 10 + 0.1 * 1490 = 159 and end 1.0 becomes 1500, the distances in the
        // linear cases. The exponential cases log only the density.
        g_fogSettings = {c.mode, 0xFF102030, 0.25f, 0.1f, 1.0f, c.rangeFog};
        TakeLog();
        renderer->SetupFog();
        EXPECT_EQ(TakeLog(), Join({{"SetTransform 1", "SetTransform 3", "SetTransform 2"}, c.after}));
        EXPECT_EQ(renderer->fogDirty, 0);
        // An empty box text means no message at all. Only the exponential mode without vertex fog
        // warns the user; the linear one just turns fog off.
        EXPECT_EQ(boxes, *c.box ? Lines{c.box} : Lines{});
        renderer->SetupFog();  // clean: nothing
        EXPECT_TRUE(TakeLog().empty());
    }
    // The handler refers to the local vector, so it has to be removed before the test ends.
    tal::SetErrorMsgHandler(nullptr);

    renderer->SetFog(false);
    EXPECT_EQ(TakeLog(), Lines{Rs("FogEnable", 0)});
    // The last case left an exponential mode behind, so this shows that switching fog off also
    // puts the mode back to linear.
    EXPECT_EQ(g_fogSettings.mode, static_cast<uint32_t>(FOG_LINEAR));
    EXPECT_EQ(g_fogSettings.rangeFog, 1);
    renderer->SetupFog();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(renderer->fogDirty, 0);
}

TEST_F(RendererTest, FogProjectionIsTheFixedPerspective) {
    renderer->SetFog(true);
    renderer->SetupFog();
    const float* p = device.lastTransform[TS_PROJECTION];
    // The cotangent of half of 15 degrees, about 7.596. The horizontal scale is three quarters of
    // it, about 5.697, which fits a 4:3 picture.
    const float c = std::cos(0.2617994f / 2) / std::sin(0.2617994f / 2);
    EXPECT_NEAR(p[0], 0.75f * c, 1e-4f);
    EXPECT_NEAR(p[5], c, 1e-4f);
    // Near plane 10 and far plane 1500: depth 10 maps to 0 and depth 1500 to 1 after the division
    // by w, which is the depth itself because p[11] is 1 and p[15] is 0.
    EXPECT_NEAR(p[10], 1500.0f / 1490.0f, 1e-6f);
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_NEAR(p[14], -1500.0f / 1490.0f * 10.0f, 1e-5f);
    EXPECT_EQ(p[15], 0.0f);
    EXPECT_EQ(device.lastTransform[TS_VIEW][0], 1.0f);
    EXPECT_EQ(device.lastTransform[TS_VIEW][12], 0.0f);
}

TEST_F(RendererTest, MeshesWithoutFogStillGetThePerspective) {
    auto vb = device.CreateVertexBuffer(kFvfScreen, 8);
    MeshRP mesh;
    mesh.vertexBuffer = vb.get();
    mesh.vertexCount = 3;
    // Row 3, column 0 is the x translation, which is element 12 of the flat matrix the device
    // receives.
    mesh.world.m[3][0] = 7.0f;
    MeshRP empty;
    // A mesh without buffer and vertices is skipped: the log shows a single world transform and a
    // single draw after the three of the set-up.
    renderer->AddMeshRP(&empty, 0);
    renderer->AddMeshRP(&mesh, 0);
    ASSERT_TRUE(renderer->DrawScene());
    Lines transforms;
    for (const std::string& line : TakeLog())
        if (line.rfind("SetTransform", 0) == 0 || line.rfind("DrawVB", 0) == 0) transforms.push_back(line);
    EXPECT_EQ(transforms, (Lines{"SetTransform 1", "SetTransform 3", "SetTransform 2", "SetTransform 1",
                                 "DrawVB 4 vb5 0 3"}));
    EXPECT_EQ(device.lastTransform[TS_WORLD][12], 7.0f);
    EXPECT_EQ(device.lastTransform[TS_WORLD][15], 1.0f);
    // A nonzero element here means that w depends on depth, as in a perspective; an identity
    // matrix would have 0.
    EXPECT_NE(device.lastTransform[TS_PROJECTION][11], 0.0f);
}

TEST_F(RendererTest, IndexedMeshDraw) {
    auto vb = device.CreateVertexBuffer(kFvfScreen, 8);
    uint16_t indices[3] = {0, 1, 2};
    MeshRP mesh;
    mesh.vertexBuffer = vb.get();
    mesh.texture = &textures[1];
    mesh.vertexCount = 8;
    mesh.indices = indices;
    mesh.indexCount = 3;
    renderer->DrawIndexedMeshRP(&mesh);
    const Lines log = TakeLog();
    ASSERT_FALSE(log.empty());
    // Only the two ends are checked: the texture is bound first and the draw comes last. The draw
    // line holds first vertex 0, then 8 vertices and 3 indices.
    EXPECT_EQ(log.front(), "SetTexture 0 t2");
    EXPECT_EQ(log.back(), "DrawIndexedVB 4 vb5 0 8 3");
    // Without indices the call must return before it logs anything.
    mesh.indexCount = 0;
    renderer->DrawIndexedMeshRP(&mesh);
    EXPECT_TRUE(TakeLog().empty());
}

// The device's light shines the other way from the sun's direction.
TEST_F(RendererTest, SunLight) {
    const float direction[3] = {0.25f, -1.0f, 0.5f}, diffuse[3] = {0.9f, 0.8f, 0.7f}, ambient[3] = {0.3f, 0.2f, 0.1f};
    renderer->SetSunLight(direction, diffuse, ambient);
    EXPECT_EQ(TakeLog(), (Lines{"SetLight", "LightEnable 1"}));
    const float towards[3] = {-0.25f, 1.0f, -0.5f};
    // The colours come in with three components and reach the device with an alpha of 1.
    const float diffuseRgba[4] = {0.9f, 0.8f, 0.7f, 1.0f}, ambientRgba[4] = {0.3f, 0.2f, 0.1f, 1.0f};
    // Exact comparison works because a change of sign does not round.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device.lightDirection[i], towards[i]) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device.lightDiffuse[i], diffuseRgba[i]) << i;
        EXPECT_EQ(device.lightAmbient[i], ambientRgba[i]) << i;
    }
}

}  // namespace
