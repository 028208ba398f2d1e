// A whole frame on the real drawing device (headless, SDL's offscreen driver
// on Mesa): 20,000 ground triangles as 10,000 lightmapped quads (list 16, the
// game's ground) and 2,000 textured sprite quads (translucent list 4), queued
// through the render lists and drawn by the renderer, against a minimal GL
// loop drawing the same triangles from one buffer with one shader in one
// draw call. A second baseline draws the same buffer one quad at a time with
// the texture changes of the frame, which is the renderer's call pattern
// without the renderer and the device. Every side clears, uploads the
// frame's vertices and waits for the frame to be finished.
//
// The renderer's frame comes twice: with the eight sprite images as eight
// textures (the sprites, sorted by depth, change texture almost every quad),
// and with the images packed by the sprite-sheet cache onto one sheet, as
// the game draws its sprites. Counters give the frame's draw calls, the
// draws the device made of them and the state changes between those draws.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "GlLoop.h"
#include "SprWriter.h"
#include "platform/GpuDevice.h"
#include "platform/Window.h"
#include "resource/CSprImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kColumns = 100;
constexpr int kRows = 100;  // 10,000 ground quads, 20,000 triangles
constexpr int kSprites = 2000;
constexpr int kGroundTextures = 8;
constexpr int kSpriteTextures = 8;
constexpr int kLightmapPage = 256;
constexpr uint32_t kBackground = 0xFF203040;

// The frame's geometry in screen space, made once, and its textures' texels.
struct Scene {
    std::vector<LightmapQuad> ground = std::vector<LightmapQuad>(kColumns * kRows);
    std::vector<int> groundTexture = std::vector<int>(kColumns * kRows);
    std::vector<RPQuad> sprites = std::vector<RPQuad>(kSprites);
    std::vector<int> spriteTexture = std::vector<int>(kSprites);
    std::vector<std::vector<uint32_t>> groundTexels, spriteTexels;
    std::vector<uint32_t> lightmapTexels;
    // The sprite images again as palette images for the sprite-sheet cache:
    // index 0 is the key, index 1 + t the colour of image t.
    std::vector<std::vector<uint8_t>> spriteIndices;
    uint32_t spritePalette[256] = {};

    Scene() {
        std::mt19937 random(11);
        for (int t = 0; t < kGroundTextures; ++t) {
            std::vector<uint32_t> texels(64 * 64);
            for (int i = 0; i < 64 * 64; ++i)
                texels[i] = 0xFF000000 | static_cast<uint32_t>(random() & 0x3F3F3F) | (0x40 + 0x10 * t) << 8;
            groundTexels.push_back(std::move(texels));
        }
        for (int t = 0; t < kSpriteTextures; ++t) {
            std::vector<uint32_t> texels(64 * 64);
            std::vector<uint8_t> indices(64 * 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const int dx = x - 32, dy = y - 32;
                    // A round figure on the colour key.
                    const bool inside = dx * dx + dy * dy < 900;
                    texels[y * 64 + x] = inside ? 0xFF000000 | (0x20 * t) << 16 | 0x8040u : 0;
                    indices[y * 64 + x] = inside ? static_cast<uint8_t>(1 + t) : 0;
                }
            spriteTexels.push_back(std::move(texels));
            spriteIndices.push_back(std::move(indices));
            // The same colour in 16 bits with the opaque bit.
            spritePalette[1 + t] = 0x8000u | (0x20u * t >> 3) << 10 | (0x80u >> 3) << 5 | 0x40u >> 3;
        }
        lightmapTexels.resize(kLightmapPage * kLightmapPage);
        for (uint32_t& t : lightmapTexels) t = 0x80000000 | (random() & 0x7F202020);

        const float cellW = static_cast<float>(kWidth) / kColumns, cellH = static_cast<float>(kHeight) / kRows;
        std::uniform_int_distribution<int> groundPick(0, kGroundTextures - 1);
        for (int row = 0; row < kRows; ++row) {
            // Far at the top, near at the bottom.
            const float top = 1.0f / (1000.0f - 9.8f * static_cast<float>(row));
            const float bottom = 1.0f / (1000.0f - 9.8f * static_cast<float>(row + 1));
            for (int column = 0; column < kColumns; ++column) {
                const int i = row * kColumns + column;
                LightmapQuad& q = ground[i];
                groundTexture[i] = groundPick(random);
                const float x0 = cellW * static_cast<float>(column), y0 = cellH * static_cast<float>(row);
                const int slot = i % 1024;
                const float lu = static_cast<float>(slot % 32 * 8 + 1) / kLightmapPage;
                const float lv = static_cast<float>(slot / 32 * 8 + 1) / kLightmapPage;
                const float ls = 6.0f / kLightmapPage;
                // Bottom corners first: counter-clockwise on the screen, as the ground list culls clockwise faces.
                const float corners[4][7] = {{x0, y0 + cellH, bottom, 0, 1, lu, lv + ls},
                                             {x0 + cellW, y0 + cellH, bottom, 1, 1, lu + ls, lv + ls},
                                             {x0, y0, top, 0, 0, lu, lv},
                                             {x0 + cellW, y0, top, 1, 0, lu + ls, lv}};
                for (int k = 0; k < 4; ++k) {
                    LightmapVertex& v = q.quadVertices[k];
                    v.x = corners[k][0];
                    v.y = corners[k][1];
                    v.rhw = corners[k][2];
                    v.z = RhwToZ(v.rhw);
                    v.diffuse = 0xFFFFFFFF;
                    v.tu1 = corners[k][3];
                    v.tv1 = corners[k][4];
                    v.tu2 = corners[k][5];
                    v.tv2 = corners[k][6];
                }
            }
        }
        std::uniform_real_distribution<float> px(0.0f, kWidth - 32.0f), py(0.0f, kHeight - 48.0f);
        std::uniform_real_distribution<float> depth(15.0f, 200.0f);
        std::uniform_int_distribution<int> spritePick(0, kSpriteTextures - 1);
        for (int i = 0; i < kSprites; ++i) {
            RPQuad& q = sprites[i];
            spriteTexture[i] = spritePick(random);
            const float x = px(random), y = py(random), rhw = 1.0f / depth(random);
            const float corners[4][4] = {{x, y, 0, 0}, {x + 32, y, 1, 0}, {x, y + 48, 0, 1}, {x + 32, y + 48, 1, 1}};
            for (int k = 0; k < 4; ++k) {
                TLVertex& v = q.quadVertices[k];
                v.x = corners[k][0];
                v.y = corners[k][1];
                v.rhw = rhw;
                v.z = RhwToZ(rhw);
                v.diffuse = 0xFFFFFFFF;
                v.tu = corners[k][2];
                v.tv = corners[k][3];
            }
        }
    }
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

bool OpenWindow(tal::platform::Window& window, std::string& error) {
    return tal::bench::OpenBenchWindow(window, kWidth, kHeight, error);
}

// ---- The renderer on the drawing device -------------------------------------

template <bool kOneSheet>
void RendererFrame(benchmark::State& state) {
    tal::bench::FrameClock clock;
    const Scene& scene = TheScene();
    tal::platform::Window window;
    std::string error;
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    if (!OpenWindow(window, error) || display.Init(&window, nullptr, CDisplayDevice::kBackBuffer) != 0) {
        state.SkipWithError(("no drawing device: " + error).c_str());
        return;
    }
    std::unique_ptr<CRenderer> renderer(display.CheckPixelFormat(false));
    g_renderer = renderer.get();
    renderer->backgroundColour = kBackground;
    CTexMgr& textures = CTexMgr::GetInstance();
    std::vector<std::unique_ptr<CTexture>> owned;
    auto make = [&](int side, const std::vector<uint32_t>& texels, int format, uint8_t key) {
        owned.emplace_back(textures.CreateTextureFromPixels(side, side, texels.data(), format, key, 1));
        return owned.back().get();
    };
    std::vector<CTexture*> groundTextures, spriteTextures;
    for (const auto& texels : scene.groundTexels) groundTextures.push_back(make(64, texels, kTexARGB8888, 0));
    for (const auto& texels : scene.spriteTexels) spriteTextures.push_back(make(64, texels, kTexARGB1555, 1));
    CTexture* lightmap = make(kLightmapPage, scene.lightmapTexels, kTexARGB8888, 0);
    std::vector<std::unique_ptr<CSprImage>> images;
    for (const auto& indices : scene.spriteIndices) {
        images.push_back(std::make_unique<CSprImage>());
        images.back()->width = images.back()->height = 64;
        images.back()->pixels = tal::tools::EncodeSprRle(indices.data(), indices.size());
        SprCell cell;
        if (kOneSheet && !renderer->AddSprTexture(images.back().get(), scene.spritePalette, &cell)) {
            state.SkipWithError("the sprite-sheet cache took no image");
            return;
        }
    }

    for (auto _ : state) {
        clock.Step();
        renderer->ClearToBackgroundColour();
        for (size_t i = 0; i < scene.ground.size(); ++i) {
            LightmapQuad* q = renderer->BorrowLightmapQuad();
            std::copy(std::begin(scene.ground[i].quadVertices), std::end(scene.ground[i].quadVertices),
                      q->quadVertices);
            q->vertices = q->quadVertices;
            q->vertexCount = 4;
            q->indexCount = 0;
            q->primitiveType = 5;
            q->baseTexture = groundTextures[scene.groundTexture[i]];
            q->lightmap = lightmap;
            renderer->AddLightmapRP(q, 0);
        }
        for (size_t i = 0; i < scene.sprites.size(); ++i) {
            RPQuad* q = renderer->BorrowQuadRP();
            std::copy(std::begin(scene.sprites[i].quadVertices), std::end(scene.sprites[i].quadVertices),
                      q->quadVertices);
            q->vertices = q->quadVertices;
            q->vertexCount = 4;
            q->primitiveType = 5;
            q->alphaTestPass = 1;
            q->texture = spriteTextures[scene.spriteTexture[i]];
            if (kOneSheet) {
                SprCell cell;
                q->texture = renderer->GetSprTexture(images[scene.spriteTexture[i]].get(), scene.spritePalette, &cell);
                for (int k = 0; k < 4; ++k) {
                    q->quadVertices[k].tu = k & 1 ? cell.u1 : cell.u0;
                    q->quadVertices[k].tv = k & 2 ? cell.v1 : cell.v0;
                }
            }
            renderer->AddRP(q, RP_BLEND);
        }
        renderer->DrawScene();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (kColumns * kRows * 2 + kSprites * 2));
    // Per frame: the lists' draw calls, the draws issued and the state changes between them.
    state.counters["calls"] = static_cast<double>(renderer->frameDrawStats.calls);
    state.counters["draws"] = static_cast<double>(renderer->frameDrawStats.draws);
    state.counters["changes"] = static_cast<double>(renderer->frameDrawStats.stateChanges);
    if (!display.device3D->LastError().empty()) state.SkipWithError(display.device3D->LastError().c_str());

    images.clear();
    owned.clear();
    g_renderer = nullptr;
    display.DestroyRenderer(renderer.release());
    display.Release();
    window.Destroy();
}

// The frame's triangles as one list: the ground, then the sprites far to
// near. Sprites read a lightmap texel that leaves them as they are.
struct Triangles {
    std::vector<LightmapVertex> vertices;
    std::vector<int> quadTexture;  // per quad: ground textures 0..7, sprite textures 8..15

    explicit Triangles(const Scene& scene) {
        auto strip = [this](const LightmapVertex (&q)[4]) {
            for (int k : {0, 1, 2, 2, 1, 3}) vertices.push_back(q[k]);
        };
        // The ground sorted by texture, as the renderer draws it.
        std::vector<int> ground(scene.ground.size());
        for (size_t i = 0; i < ground.size(); ++i) ground[i] = static_cast<int>(i);
        std::stable_sort(ground.begin(), ground.end(),
                         [&](int a, int b) { return scene.groundTexture[a] < scene.groundTexture[b]; });
        for (int i : ground) {
            strip(scene.ground[i].quadVertices);
            quadTexture.push_back(scene.groundTexture[i]);
        }
        std::vector<int> order(scene.sprites.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return scene.sprites[a].quadVertices[0].rhw < scene.sprites[b].quadVertices[0].rhw;
        });
        for (int i : order) {
            LightmapVertex q[4];
            for (int k = 0; k < 4; ++k) {
                const TLVertex& s = scene.sprites[i].quadVertices[k];
                q[k] = {s.x, s.y, s.z, s.rhw, s.diffuse, s.specular, s.tu, s.tv, 0.5f / kLightmapPage,
                        0.5f / kLightmapPage};
            }
            strip(q);
            quadTexture.push_back(kGroundTextures + scene.spriteTexture[i]);
        }
    }
};

template <bool kPerQuad>
void GlFrame(benchmark::State& state) {
    const Scene& scene = TheScene();
    Triangles triangles(scene);
    std::vector<uint32_t> lightmap(scene.lightmapTexels);
    lightmap[0] = 0xFF000000;  // the sprites' texel: no light added, full weight
    tal::bench::GlLoop gl(kWidth, kHeight);
    std::string error;
    if (!gl.Init(error)) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    std::vector<GLuint> textures;
    for (const auto& texels : scene.groundTexels) textures.push_back(gl.Texture(64, texels, false));
    for (const auto& texels : scene.spriteTexels) textures.push_back(gl.Texture(64, texels, true));
    const GLuint light = gl.Texture(kLightmapPage, lightmap, false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, light);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);

    const auto count = static_cast<GLsizei>(triangles.vertices.size());
    for (auto _ : state) {
        gl.Begin(triangles.vertices);
        if constexpr (kPerQuad) {
            GLuint bound = 0;
            for (size_t q = 0; q < triangles.quadTexture.size(); ++q) {
                const GLuint want = textures[triangles.quadTexture[q]];
                if (want != bound) glBindTexture(GL_TEXTURE_2D, bound = want);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(q * 6), 6);
            }
        } else {
            glDrawArrays(GL_TRIANGLES, 0, count);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (kColumns * kRows * 2 + kSprites * 2));
}

void BM_GlOneDrawFrame(benchmark::State& state) { GlFrame<false>(state); }
void BM_GlDrawPerQuadFrame(benchmark::State& state) { GlFrame<true>(state); }

void BM_RendererFrame(benchmark::State& state) { RendererFrame<false>(state); }
void BM_RendererFrameOneSheet(benchmark::State& state) { RendererFrame<true>(state); }

BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererFrameOneSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlOneDrawFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlDrawPerQuadFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_RendererFrame", "BM_GlOneDrawFrame"},
                                      {"BM_RendererFrameOneSheet", "BM_GlOneDrawFrame"},
                                      {"BM_RendererFrame", "BM_GlDrawPerQuadFrame"},
                                      {"BM_GlDrawPerQuadFrame", "BM_GlOneDrawFrame"}});
}
