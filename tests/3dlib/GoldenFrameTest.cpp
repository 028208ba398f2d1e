// One whole frame through the renderer on the real drawing device, headless,
// with a primitive in every kind of render list, compared with a golden PNG.
// The frame is drawn twice: what one frame leaves in the device states must
// not change the next.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/HeadlessFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace tal::platform::gpu;
using tal::test::RgbImage;

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// Depths (1 / view depth): near ones get no fog with the settings below,
// far ones are fogged.
constexpr float kFrontRhw = 1.0f / 20.0f;
constexpr float kMiddle = 1.0f / 40.0f;
constexpr float kBack = 1.0f / 80.0f;

uint32_t Argb(int a, int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

class GoldenFrameTest : public tal::test::HeadlessFrameTest {
protected:
    GoldenFrameTest() : HeadlessFrameTest(kWidth, kHeight) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        MakeTextures();
        MakeMeshes();
    }

    void TearDown() override {
        meshBuffer.reset();
        textures.clear();
        g_fogSettings = FogSettings{};
        SinglePassLightmaps = 0;
        HeadlessFrameTest::TearDown();
    }

    // A texture of procedural texels, at full size.
    CTexture* Texture(int size, int format, uint8_t key, const std::function<uint32_t(int, int)>& texel) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) pixels.push_back(texel(x, y));
        CTexture* t = CTexMgr::GetInstance().CreateTextureFromPixels(static_cast<uint32_t>(size),
                                                                    static_cast<uint32_t>(size), pixels.data(),
                                                                    format, key, 1);
        textures.emplace_back(t);
        return t;
    }

    void MakeTextures() {
        checker = Texture(16, kTexARGB8888, 0, [](int x, int y) {
            return ((x / 4 + y / 4) & 1) ? Argb(255, 208, 48, 48) : Argb(255, 240, 224, 176);
        });
        stripes = Texture(8, kTexARGB1555, 0, [](int x, int y) {
            return ((x + y) & 7) < 3 ? Argb(255, 40, 80, 220) : Argb(255, 230, 230, 240);
        });
        // A yellow ring with a dark rim on the colour key (black).
        ring = Texture(16, kTexARGB1555, 1, [](int x, int y) {
            const float d = std::hypot(x - 7.5f, y - 7.5f);
            if (d > 7.5f || d < 3.0f) return Argb(255, 0, 0, 0);
            return d > 6.0f ? Argb(255, 120, 60, 0) : Argb(255, 255, 220, 40);
        });
        // Purple, transparent at the left edge and opaque at the right.
        fade = Texture(16, kTexARGB4444, 0, [](int x, int) { return Argb(x * 17, 136, 68, 238); });
        glow = Texture(16, kTexARGB8888, 0, [](int x, int y) {
            const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
            const int v = static_cast<int>(std::lround(255.0f * std::pow(std::max(0.0f, 1.0f - d), 2.0f)));
            return Argb(255, v, v, v);
        });
        // Four coloured quarters under a round alpha.
        stage = Texture(16, kTexARGB8888, 0, [](int x, int y) {
            const int a = static_cast<int>(std::max(0.0f, 255.0f - 32.0f * std::hypot(x - 7.5f, y - 7.5f)));
            if (y < 8) return x < 8 ? Argb(a, 255, 140, 0) : Argb(a, 0, 200, 180);
            return x < 8 ? Argb(a, 160, 60, 220) : Argb(a, 150, 230, 40);
        });
        grass = Texture(32, kTexARGB8888, 0, [](int x, int y) {
            const int tuft = ((x * 7 + y * 13) % 11) * 6;
            return (x % 16 == 0 || y % 16 == 0) ? Argb(255, 70, 90, 40) : Argb(255, 60 + tuft / 2, 150 + tuft, 60);
        });
        // Sixteen 8 x 8 lightmaps on one page: brightness in alpha, a small
        // added colour, each lit from another side.
        lightmapPage = Texture(32, kTexARGB8888, 0, [](int x, int y) {
            const int k = (y / 8) * 4 + x / 8, lx = x % 8, ly = y % 8;
            const int ramp = (k & 1 ? lx : 7 - lx) + (k & 2 ? ly : 7 - ly);
            return Argb(32 + ramp * 15, (k & 4) ? 48 : 0, (k & 8) ? 32 : 0, (k & 4) ? 0 : 40);
        });
        // Created first and filled afterwards, as the sprite sheets are.
        stone = CTexMgr::GetInstance().CreateTexture(32, 32, kTexARGB8888);
        textures.emplace_back(stone);
        std::vector<uint32_t> stonePixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool mortar = y % 8 == 0 || (x + (y / 8 % 2) * 8) % 16 == 0;
                stonePixels.push_back(mortar ? Argb(255, 90, 90, 96) : Argb(255, 200 - (x * y) % 24, 196, 188));
            }
        stone->Update(0, 0, 32, 32, stonePixels.data(), 0, 0);
        // Colour light over the stones: red at the left, blue at the right,
        // dimmer towards the bottom.
        tint = Texture(16, kTexARGB8888, 0, [](int x, int y) {
            const int dim = 255 - y * 8;
            return Argb(255, (255 - x * 16) * dim / 255, 96 * dim / 255, (x * 16) * dim / 255);
        });
    }

    // A house: a textured wall and an untextured roof, in one vertex buffer.
    void MakeMeshes() {
        struct V {
            float x, y, z;
            uint32_t diffuse;
            float u, v;
        };
        const uint32_t white = 0xFFFFFFFF, red = 0xFFE04020, orange = 0xFFF0A030;
        const V vertices[9] = {{-6, 4, 0, white, 0, 0},   {6, 4, 0, white, 1, 0},  {-6, -6, 0, white, 0, 1},
                               {6, 4, 0, white, 1, 0},    {6, -6, 0, white, 1, 1}, {-6, -6, 0, white, 0, 1},
                               {-7.5f, 4, 0, red, 0, 0}, {0, 10, 0, orange, 0, 0}, {7.5f, 4, 0, red, 0, 0}};
        meshBuffer = display.device3D->CreateVertexBuffer(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, 9);
        ASSERT_TRUE(meshBuffer) << display.device3D->LastError();
        ASSERT_EQ(meshBuffer->Stride(), 24u);
        uint8_t* p = meshBuffer->Lock();
        for (const V& v : vertices) {
            std::memcpy(p, &v.x, 12);
            std::memcpy(p + 12, &v.diffuse, 4);
            std::memcpy(p + 16, &v.u, 8);
            p += 24;
        }
        meshBuffer->Unlock();
        // Turned 30 degrees about the vertical and placed at view depth 200
        // below and right of the centre, inside the fog.
        const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
        Matrix world;
        const float rows[4][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}, {26.0f, -6.5f, 200.0f}};
        std::memcpy(world.m, rows, sizeof rows);
        wall.world = roof.world = world;
        wall.vertexBuffer = roof.vertexBuffer = meshBuffer.get();
        wall.firstVertex = 0;
        wall.vertexCount = 6;
        wall.texture = checker;
        roof.firstVertex = 6;
        roof.vertexCount = 3;
        roof.texture = nullptr;
    }

    // A rectangle from the quad pool at one depth, in strip order.
    RPQuad* Quad(float left, float top, float right, float bottom, float rhw, uint32_t colour, CTexture* texture,
                 float u1 = 1.0f, float v1 = 1.0f) {
        RPQuad* q = renderer->BorrowQuadRP();
        q->vertices = q->quadVertices;
        q->vertexCount = 4;
        q->primitiveType = 5;
        q->indexCount = 0;
        q->alphaTestPass = 1;
        q->srcBlend = q->destBlend = q->stageMode = 0;
        q->texture = texture;
        const float corners[4][4] = {
            {left, top, 0, 0}, {right, top, u1, 0}, {left, bottom, 0, v1}, {right, bottom, u1, v1}};
        for (int i = 0; i < 4; ++i) {
            TLVertex& v = q->quadVertices[i];
            v.x = corners[i][0];
            v.y = corners[i][1];
            v.rhw = rhw;
            v.z = RhwToZ(rhw);
            v.diffuse = colour;
            v.specular = 0xFF000000;
            v.tu = corners[i][2];
            v.tv = corners[i][3];
        }
        return q;
    }

    RPQuad* StageQuad(float left, int mode, uint32_t src, uint32_t dst, uint32_t colour, float uv = 1.0f) {
        RPQuad* q = Quad(left, 56, left + 20, 88, 1.0f / 30.0f, colour, stage, uv, uv);
        q->stageMode = mode;
        q->srcBlend = static_cast<int32_t>(src);
        q->destBlend = static_cast<int32_t>(dst);
        return q;
    }

    // A lightmapped ground quad; the lightmap UVs keep off the outer texel
    // ring. Bottom corners first: the ground faces the viewer
    // counter-clockwise on the screen, as the lightmap list culls clockwise faces.
    LightmapQuad* Ground(float left, float top, float right, float bottom, const float rhw[4], CTexture* base,
                         CTexture* lightmap, float lu0, float lv0, float lu1, float lv1) {
        LightmapQuad* q = renderer->BorrowLightmapQuad();
        q->vertices = q->quadVertices;
        q->vertexCount = 4;
        q->indices = nullptr;
        q->indexCount = 0;
        q->primitiveType = 5;
        q->baseTexture = base;
        q->lightmap = lightmap;
        const float corners[4][6] = {{left, bottom, 0, 1, lu0, lv1},
                                     {right, bottom, 1, 1, lu1, lv1},
                                     {left, top, 0, 0, lu0, lv0},
                                     {right, top, 1, 0, lu1, lv0}};
        for (int i = 0; i < 4; ++i) {
            LightmapVertex& v = q->quadVertices[i];
            v.x = corners[i][0];
            v.y = corners[i][1];
            v.rhw = rhw[i];
            v.z = RhwToZ(rhw[i]);
            v.diffuse = 0xFFFFFFFF;
            v.specular = 0xFF000000;
            v.tu1 = corners[i][2];
            v.tv1 = corners[i][3];
            v.tu2 = corners[i][4];
            v.tv2 = corners[i][5];
        }
        return q;
    }

    void QueueFrame() {
        CRenderer& r = *renderer;
        const uint32_t white = 0xFFFFFFFF;

        // Top row. Opaque (list 0): a checker, and a vertex-coloured triangle in front of it.
        r.AddRP(Quad(4, 4, 60, 44, kMiddle, white, checker), 0);
        RPFace* triangle = r.BorrowPolyRP();
        TLVertex* tv = r.ReserveVertices(3);
        triangle->Init(tv, 3);
        const float corners[3][2] = {{44, 8}, {62, 42}, {26, 42}};
        const uint32_t colours[3] = {0xFFFF2020, 0xFF20FF20, 0xFF2020FF};
        for (int i = 0; i < 3; ++i) {
            tv[i].x = corners[i][0];
            tv[i].y = corners[i][1];
            tv[i].rhw = kFrontRhw;
            tv[i].z = RhwToZ(kFrontRhw);
            tv[i].diffuse = colours[i];
        }
        r.AddRP(triangle, 0);
        // Wrap-addressed opaque (list 7): the stripes repeat 4 x 3 times.
        r.AddRP(Quad(68, 4, 124, 44, kMiddle, white, stripes, 4.0f, 3.0f), RP_WRAP);
        // Alpha-tested translucent (list 4): the colour-keyed ring, twice its
        // size and at its size, over a dark backdrop.
        r.AddRP(Quad(132, 4, 188, 44, kBack, 0xFF283828, nullptr), 0);
        r.AddRP(Quad(134, 8, 166, 40, kMiddle, white, ring), RP_BLEND);
        r.AddRP(Quad(168, 16, 184, 32, kMiddle, 0xFFFF80FF, ring), RP_BLEND);
        // Translucent with depth writes (list 3) in front of the purple fade
        // (list 4): where they overlap the fade is hidden; both over the checker.
        r.AddRP(Quad(196, 4, 252, 44, kBack, white, checker, 3.0f, 2.0f), RP_WRAP);
        r.AddRP(Quad(196, 8, 224, 40, kFrontRhw, 0x8000C000, nullptr), RP_BLEND | RP_ZWRITE);
        r.AddRP(Quad(210, 12, 250, 36, kMiddle, white, fade), RP_BLEND);

        // Second row, left. Additive glows over a dark backdrop with two near bars:
        // list 9 (depth written), list 10 (cut by the first bar), list 11 (over the second bar).
        r.AddRP(Quad(4, 52, 124, 92, kBack, 0xFF102040, nullptr), 0);
        r.AddRP(Quad(56, 52, 64, 92, kFrontRhw, 0xFF909090, nullptr), 0);
        r.AddRP(Quad(100, 52, 108, 92, kFrontRhw, 0xFF909090, nullptr), 0);
        r.AddRP(Quad(6, 54, 42, 90, kMiddle, 0xFFFF4040, glow), RP_BLEND | RP_ADDITIVE | RP_ZWRITE);
        r.AddRP(Quad(42, 54, 78, 90, kMiddle, 0xFF40FF40, glow), RP_BLEND | RP_ADDITIVE);
        r.AddRP(Quad(86, 54, 122, 90, kMiddle, 0xFF4080FF, glow), RP_BLEND | RP_ADDITIVE | RP_NOZTEST);

        // Second row, right. Stage modes with their own blend factors over a
        // gradient: early (list 18) and late (list 15). Modes 6, 7 and 12 are
        // left out: they leave stage-1 arguments that the next frame's ground uses.
        RPQuad* gradient = Quad(132, 52, 252, 92, kBack, 0xFF601010, nullptr);
        gradient->quadVertices[1].diffuse = gradient->quadVertices[3].diffuse = 0xFF80C0F0;
        r.AddRP(gradient, 0);
        r.AddRP(StageQuad(134, 0, BLEND_ONE, BLEND_ONE, white), RP_BLEND | RP_STAGEMODE | RP_EARLY);
        r.AddRP(StageQuad(158, 3, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0x80404040), RP_BLEND | RP_STAGEMODE | RP_EARLY);
        r.AddRP(StageQuad(182, 4, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0xC0FFFFFF), RP_BLEND | RP_STAGEMODE);
        r.AddRP(StageQuad(206, 1, BLEND_DESTCOLOR, BLEND_ZERO, white, 2.0f), RP_BLEND | RP_STAGEMODE);
        r.AddRP(StageQuad(230, 5, BLEND_ZERO, BLEND_INVSRCCOLOR, white), RP_BLEND | RP_STAGEMODE);

        // Third row, left: ground with single-pass lightmaps (list 16). The
        // near row has no fog; the far row lies deeper from left to right.
        const float groundDepth[2][4] = {{100, 160, 230, 300}, {30, 30, 30, 30}};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 4; ++i) {
                const int k = j * 12 + i;  // blue-lit lightmaps far, warm-lit near
                const float lu = static_cast<float>(k % 4 * 8), lv = static_cast<float>(k / 4 * 8);
                const float depth = 1.0f / groundDepth[j][i];
                const float rhw[4] = {depth, depth, depth, depth};
                const float x = 4.0f + 30.0f * static_cast<float>(i), y = 100.0f + 20.0f * static_cast<float>(j);
                r.AddLightmapRP(Ground(x, y, x + 30, y + 20, rhw, grass, lightmapPage, (lu + 1) / 32, (lv + 1) / 32,
                                       (lu + 7) / 32, (lv + 7) / 32),
                                0);
            }
        // Third row, middle: base texture x lightmap (list 21), one lightmap over four stones.
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const float rhw[4] = {kMiddle, kMiddle, kMiddle, kMiddle};
                const float x = 132.0f + 28.0f * static_cast<float>(i), y = 100.0f + 20.0f * static_cast<float>(j);
                const float u0 = (0.5f + 7.5f * static_cast<float>(i)) / 16;
                const float v0 = (0.5f + 7.5f * static_cast<float>(j)) / 16;
                r.AddLightmapRP2(
                    Ground(x, y, x + 28, y + 20, rhw, stone, tint, u0, v0, u0 + 7.5f / 16, v0 + 7.5f / 16));
            }
        // Third row, right: the house through the vertex buffer (list 12).
        r.AddMeshRP(&roof, 0);
        r.AddMeshRP(&wall, 0);

        // Bottom row, left: a floor band receding to the right into the fog,
        // one strip of 9 x 2 vertices. Its edges run to a vanishing point,
        // so the texture is mapped as on a true plane.
        RPFace* band = r.BorrowPolyRP();
        TLVertex* bv = r.ReserveVertices(18);
        band->Init(bv, 18);
        band->primitiveType = 5;
        band->texture = checker;
        const float vanishX = 130.0f, vanishY = 168.0f;
        for (int i = 0; i < 9; ++i) {
            const float depth = 40.0f * std::pow(12.5f, static_cast<float>(i) / 8.0f);  // 40 .. 500
            const float scale = 40.0f / depth;
            for (int edge = 0; edge < 2; ++edge) {
                TLVertex& v = bv[i * 2 + edge];
                v.x = vanishX + (4.0f - vanishX) * scale;
                v.y = vanishY + ((edge ? 188.0f : 148.0f) - vanishY) * scale;
                v.rhw = 1.0f / depth;
                v.z = RhwToZ(v.rhw);
                v.diffuse = white;
                v.tu = (depth - 40.0f) / 20.0f;
                v.tv = edge ? 1.0f : 0.0f;
            }
        }
        r.AddRP(band, RP_WRAP);

        // Bottom row, right, and one line over the band: the screen layer (list 5) in queue order.
        DrawScreenBox(132, 148, 60, 40, 0xC0203040);
        ring->Draw(136, 152, 16, 16, white);
        checker->DrawTinted(156, 152, 32, 32, 0xFF80FF80);
        DrawScreenTextureI(136, 170, 16, 16, 0xFFFFFFFF, fade);
        DrawScreenBoxBlended(196, 148, 56, 16, 0x80FF8000);
        DrawScreenLine(198, 184, 250, 168, 1.5f, nullptr, 0xFFFFFF00);
        DrawDashedLine(198, 188, 250, 188, 6.0f, 2.0f, nullptr, 0xFF00FFFF);
        DrawScreenLine(8, 186, 124, 150, 1.0f, nullptr, 0xFFFFFFFF);
    }

    std::vector<std::unique_ptr<CTexture>> textures;
    CTexture *checker = nullptr, *stripes = nullptr, *ring = nullptr, *fade = nullptr, *glow = nullptr;
    CTexture *stage = nullptr, *grass = nullptr, *lightmapPage = nullptr, *stone = nullptr, *tint = nullptr;
    std::unique_ptr<VertexBuffer> meshBuffer;
    MeshRP wall, roof;
};

TEST_F(GoldenFrameTest, EveryRenderListDrawsAsTheGolden) {
    renderer->backgroundColour = 0xFF302838;
    g_fogSettings.colour = 0xFFC8D0E8;
    g_fogSettings.start = 0.05f;  // view depth 84.5
    g_fogSettings.end = 0.25f;    // view depth 382.5
    renderer->SetFog(true);
    ASSERT_EQ(renderer->vertexFog, 1);
    ASSERT_EQ(SinglePassLightmaps, 1);

    std::vector<RgbImage> frames;
    for (int frame = 0; frame < 2; ++frame) {
        renderer->ClearToBackgroundColour();
        QueueFrame();
        for (int list : {0, 3, 4, 5, 7, 9, 10, 11, 12, 15, 16, 18, 21})
            EXPECT_GT(renderer->ListSize(list), 0u) << "list " << list;
        ASSERT_TRUE(renderer->DrawScene());
        frames.push_back(ReadBack());
        EXPECT_EQ(renderer->Flip(false), 0);
    }
    EXPECT_EQ(display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frames[0], "frame_all_lists", 3, 16));
    EXPECT_TRUE(tal::test::ImagesMatch(frames[1], frames[0], 0, 0)) << "the second frame";
}

}  // namespace
