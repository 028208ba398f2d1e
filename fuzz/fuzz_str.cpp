// Feeds each input to the effect animation reader as a file on a memory file
// system, then reads every keyframe and name that the loaded layers hold;
// then plays it: a particle loads it through the resource manager, is
// stepped over some ticks and drawn each tick into a recording submission;
// and a skill effect on a bare actor steps and draws it the same way,
// skipping frames now and then as handlers do.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CEZeffectRes.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "FuzzQuiet.h"
#include "actor/CGameActor.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/skill/CTalEffect.h"
#include "resource/CResMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path g_dir;
CRenderer* g_fuzzRenderer = nullptr;
size_t g_quads = 0;

void CountStrQuad(RPQuad* quad, int32_t flags) {
    if (!quad || !quad->texture || !(flags & 0x20)) __builtin_trap();
    ++g_quads;
}

void PlaySkillStr() {
    CGameActor owner;
    CTalEffect effect;
    effect.owner = &owner;
    if (effect.SetStrResource("fuzz.str")) {
        effect.strRepeats = 1;
        const int drawList = CRenderer::ChooseList(5, 1);
        for (int tick = 0; tick < 48; ++tick) {
            if (!effect.StepStrAnimation(0.0f, -80.0f, 0.0f)) break;
            effect.Render(kIdentityMatrix);
            if (g_fuzzRenderer->FaceList(drawList).size() > CEZeffectRes::kMaxLayers) __builtin_trap();
            g_fuzzRenderer->ClearRenderLists();
            effect.frameCounter += tick % 7 == 3 ? 5 : 1;
        }
    }
    effect.SetStrResource(nullptr);
    effect.owner = nullptr;
}

void PlayStr() {
    CEZ2STRParticle particle(0.0f, 0.0f, 100.0f, 5);
    particle.submit = &CountStrQuad;
    particle.LoadStr("fuzz.str");
    if (particle.res) {
        particle.repeatCount = 1;
        for (int tick = 0; tick < 48 && particle.Step(0.0f, -80.0f, 0.0f); ++tick) {
            g_quads = 0;
            particle.Render(kIdentityMatrix);
            if (g_quads > CEZeffectRes::kMaxLayers) __builtin_trap();
            g_fuzzRenderer->ClearRenderLists();
        }
        particle.Skip(0.25f);
    }
    particle.Reset();
    PlaySkillStr();
    // Every input is a new file under the same name.
    CResMgr::GetInstance().UnloadAll();
    CTexMgr::GetInstance().UnloadAll();
}

bool InImage(const CEZeffectRes& effect, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return b >= effect.file.Data() && b + n <= effect.file.Data() + effect.file.Size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("tal_fuzz_str_" + std::to_string(std::random_device{}()));
    fs::create_directories(g_dir / "data" / "texture" / "effect");
    tal::Register3dResourceTypes();
    g_fuzzRenderer = new CRenderer(nullptr, nullptr);
    g_fuzzRenderer->SetSize(640, 480);
    g_renderer = g_fuzzRenderer;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_dir / "data" / "fuzz.str", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        std::ofstream out(g_dir / "data" / "texture" / "effect" / "fuzz.str", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The reader finds its files below the working folder; the run stays in
    // its own folder only while it reads, so paths of the fuzzer keep meaning.
    const fs::path previous = fs::current_path();
    fs::current_path(g_dir);
    CEZeffectRes effect;
    const bool loaded = effect.Load("fuzz.str");
    PlayStr();
    fs::current_path(previous);
    if (loaded) {
        if (effect.layerCount < 0 || effect.layerCount > CEZeffectRes::kMaxLayers) __builtin_trap();
        for (int32_t l = 0; l < effect.layerCount; ++l) {
            const StrLayer& layer = effect.layers[static_cast<size_t>(l)];
            if (layer.textureCount < 0 || layer.textureCount > StrLayer::kMaxTextures) __builtin_trap();
            for (int32_t t = 0; t < layer.textureCount; ++t) {
                const std::string_view name = layer.textureNames[static_cast<size_t>(t)];
                if (!InImage(effect, name.data(), name.size())) __builtin_trap();
            }
            if (layer.keyframeCount > 0 &&
                !InImage(effect, layer.keyframes, static_cast<size_t>(layer.keyframeCount) * StrKeyframe::kSize))
                __builtin_trap();
            StrKeyframe key;
            for (int32_t k = 0; k < layer.keyframeCount; ++k)
                if (!layer.GetKeyframe(k, key)) __builtin_trap();
        }
    }
    effect.Reset();
    return 0;
}
