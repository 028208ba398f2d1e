#pragma once
// What the effect benchmarks share: the owners they launch on, the effect
// managers' life, the camera and the GL-quad baseline that draws a frame's
// queued quads in one call.
#include <benchmark/benchmark.h>

#include "3dlib/CTexture.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "GlLoop.h"
#include "QueuedFaces.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "gamestate/CGameState.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::bench {

// A glow of 16 x 16 texels, opaque at the centre and clear at the rim.
inline std::vector<uint32_t> EffectGlowTexels() {
    std::vector<uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const float d = std::min(1.0f, (dx * dx + dy * dy) / 64.0f);
            const auto a = static_cast<uint32_t>((1.0f - d) * 255.0f);
            texels[static_cast<size_t>(y * 16 + x)] = (a << 24) | 0x00FFD080u;
        }
    return texels;
}

// The player `self` at the origin and `owners` actors from `firstOwner` on,
// `side` to a row, `step` apart, the first at (`first`, `first`).
inline void PlaceOwnerGrid(CWorld& world, uint32_t self, uint32_t firstOwner, size_t owners, size_t side, float step,
                           float first) {
    GetGameState().m_identity.accountId = self;
    auto* player = new CPc();
    player->SetGid(self);
    world.AddObject(player);
    world.player = player;
    side = std::max<size_t>(1, side);
    for (size_t i = 0; i < owners; ++i) {
        auto* actor = new CGameActor();
        actor->SetGid(firstOwner + static_cast<uint32_t>(i));
        actor->pos[0] = first + step * static_cast<float>(i % side);
        actor->pos[2] = first + step * static_cast<float>(i / side);
        world.AddObject(actor);
        world.AddActor(actor);
    }
}

inline bool OpenEffectManagers(std::string& error) {
    if (CEffectMemoryMgr::CreateInstance() && CEffectMgr::CreateInstance()) return true;
    error = "the effect managers were not made";
    return false;
}

// The managers gone first (their effects point at the owners), then the owners.
inline void CloseEffectScene(CWorld& world) {
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
    world.player = nullptr;
    world.ClearObjects();
    GetGameState().m_identity.accountId = 0;
}

// The camera `distance` from the point `lookY` above the origin, turned by
// `longitude` and tilted by `latitude` (degrees).
inline void AimEffectCamera(CView& view, float longitude, float latitude, float distance, float lookY) {
    view.longitude = longitude;
    view.latitude = latitude;
    Matrix turn;
    turn.MakeXRotation(latitude / 180.0f * kTablePi);
    turn.AppendYRotation(longitude / 180.0f * kTablePi);
    const Vector3 eye = turn.TransformDirection({0.0f, 0.0f, -distance});
    view.viewMatrix.LookAt(eye, {0.0f, lookY, 0.0f}, {0.0f, 1.0f, 0.0f});
}

// The baseline: `triangles` (a frame's quads, taken by the benchmark named
// `source`) drawn with the glow from one buffer in one call, per iteration.
inline void RunGlQuadsBaseline(benchmark::State& state, int width, int height,
                               const std::vector<LightmapVertex>& triangles, const char* source) {
    GlLoop gl(width, height);
    std::string error;
    if (!gl.Init(error)) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    if (triangles.empty()) {
        state.SkipWithError((std::string("run with ") + source + ", whose quads it draws").c_str());
        return;
    }
    const GLuint texture = gl.Texture(16, EffectGlowTexels(), false);
    // Sampled and written as the device does for the world's lists: trilinear
    // through the levels the device's glow has (a chain only with the mip
    // option on), and the back buffer's alpha kept. The chain is made after
    // the top level is raised: made below a top level of 0 it has no levels,
    // and the texture, incomplete, samples as one constant colour: a glow that
    // costs nothing and draws nothing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (TextureMipFlags != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    const GLuint lightmap = gl.Texture(256, std::vector<uint32_t>(256 * 256, 0xFF000000u), false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightmap);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto count = static_cast<GLsizei>(triangles.size());
    for (auto _ : state) {
        gl.Begin(triangles);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(triangles.size() / 6);
}

}  // namespace tal::bench
