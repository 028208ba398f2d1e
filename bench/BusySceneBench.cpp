// The busy scene (BusyScene.h) on the real drawing device (headless, SDL's
// offscreen driver on Mesa) against a minimal GL loop drawing the same number
// of textured quads from one buffer in one draw call. Both clear, upload and
// wait for the frame.
#include "BenchRatio.h"
#include "BusyScene.h"
#include "GlLoop.h"

#include <random>
#include <vector>

namespace {

using tal::bench::BusyScene;
using tal::bench::kBusyHeight;
using tal::bench::kBusyWidth;

// Quads of the last busy frame, the baseline's count (a first guess until then).
size_t g_frameQuads = 2000;

void BM_BusySceneFrame(benchmark::State& state) {
    BusyScene scene;
    std::string error;
    if (!scene.Open(error)) {
        state.SkipWithError(("no scene: " + error).c_str());
        return;
    }
    // Walks and hits under way before the measured frames.
    for (int i = 0; i < 120; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    g_frameQuads = scene.Quads();
    state.counters["quads"] = static_cast<double>(scene.Quads());
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
}

void BM_GlQuadsFrame(benchmark::State& state) {
    tal::bench::GlLoop gl(kBusyWidth, kBusyHeight);
    std::string error;
    if (!gl.Init(error)) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    std::vector<uint32_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) texels[static_cast<size_t>(i)] = (i / 64 + i % 64) % 7 ? 0xFF3060A0u : 0;
    const GLuint texture = gl.Texture(64, texels, true);
    std::vector<uint32_t> light(256 * 256, 0xFF000000u);
    const GLuint lightmap = gl.Texture(256, light, false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightmap);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::mt19937 random(29);
    std::uniform_real_distribution<float> px(0.0f, kBusyWidth - 32.0f), py(0.0f, kBusyHeight - 48.0f), depth(100.0f, 600.0f);
    std::vector<LightmapVertex> vertices;
    for (size_t q = 0; q < g_frameQuads; ++q) {
        const float x = px(random), y = py(random), rhw = 1.0f / depth(random);
        const float corners[4][4] = {{x, y, 0, 0}, {x + 32, y, 1, 0}, {x, y + 48, 0, 1}, {x + 32, y + 48, 1, 1}};
        for (int k : {0, 1, 2, 2, 1, 3})
            vertices.push_back({corners[k][0], corners[k][1], RhwToZ(rhw), rhw, 0xFFFFFFFFu, 0xFF000000u,
                                corners[k][2], corners[k][3], 0.5f / 256, 0.5f / 256});
    }
    const auto count = static_cast<GLsizei>(vertices.size());
    for (auto _ : state) {
        gl.Begin(vertices);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(g_frameQuads);
}

// The same frames in every run.
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_GlQuadsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_BusySceneFrame", "BM_GlQuadsFrame"}});
}
