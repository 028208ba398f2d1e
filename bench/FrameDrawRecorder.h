#pragma once
// A frame's draws as the device was asked for them, and the minimal GL loop
// that draws them again: the same faces in the same order, each with its own
// texture (same size, texels and mip levels) and lightmap, blending, depth
// and alpha test. The recorder stands in for the device under a renderer of
// its own, so the renderer's own list order and state changes decide what it
// records.
#include <benchmark/benchmark.h>

#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "GlLoop.h"
#include "platform/GlBlend.h"
#include "platform/GlTexture.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tal::bench {

// Texels as RGBA8 bytes, as the device uploads them.
struct RecordedTexture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Consecutive triangles drawn in one state.
struct RecordedRun {
    int texture = -1;   // index into RecordedFrame::textures; -1: none
    int lightmap = -1;  // the second stage's texture, lighting the first as the ground's lightmap does
    bool blend = false;
    GLenum src = GL_ONE, dst = GL_ZERO;
    bool depthTest = true, depthWrite = true;
    bool wrap = false;
    float alphaRef = 0.0f;  // 0..255, texels below it discarded; 0 without the test
    GLint first = 0;
    GLsizei count = 0;

    bool SameState(const RecordedRun& o) const {
        return texture == o.texture && lightmap == o.lightmap && blend == o.blend && src == o.src && dst == o.dst &&
               depthTest == o.depthTest && depthWrite == o.depthWrite && wrap == o.wrap && alphaRef == o.alphaRef;
    }
};

struct RecordedFrame {
    std::vector<RecordedTexture> textures;
    std::vector<LightmapVertex> vertices;  // triangle list
    std::vector<RecordedRun> runs;
    size_t calls = 0;     // draw calls the renderer made
    size_t skipped = 0;   // calls the loop cannot draw (vertex buffers, points, lines)
    size_t binds = 0;     // texture changes between runs
};

// Takes every call the renderer makes; draws nothing.
class FrameDrawRecorder : public tal::platform::gpu::Device {
public:
    using RS = tal::platform::gpu::RS;
    using TSS = tal::platform::gpu::TSS;
    using Texture = tal::platform::gpu::Texture;

    FrameDrawRecorder(uint32_t width, uint32_t height) : width_(width), height_(height) {
        using namespace tal::platform::gpu;
        rs_[static_cast<int>(RS::ZEnable)] = 1;
        rs_[static_cast<int>(RS::ZWriteEnable)] = 1;
        rs_[static_cast<int>(RS::AlphaRef)] = 240;
        rs_[static_cast<int>(RS::SrcBlend)] = BLEND_SRCALPHA;
        rs_[static_cast<int>(RS::DestBlend)] = BLEND_INVSRCALPHA;
        address0_ = TADDRESS_CLAMP;
    }

    RecordedFrame frame;

    const tal::platform::gpu::Caps& GetCaps() const override { return caps_; }
    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void Clear(uint32_t, uint32_t, float, const tal::platform::gpu::Rect*) override {}
    void SetRenderState(RS state, uint32_t value) override {
        if (state < RS::Count) rs_[static_cast<int>(state)] = value;
    }
    uint32_t GetRenderState(RS state) const override { return state < RS::Count ? rs_[static_cast<int>(state)] : 0; }
    void SetTextureStageState(int stage, TSS state, uint32_t value) override {
        if (stage == 0 && state == TSS::Address) address0_ = value;
        if (stage == 1 && state == TSS::ColorOp) colorOp1_ = value;
    }
    uint32_t GetTextureStageState(int stage, TSS state) const override {
        if (stage == 1 && state == TSS::ColorOp) return colorOp1_;
        return stage == 0 && state == TSS::Address ? address0_ : 0;
    }
    void SetTexture(int stage, Texture* texture) override {
        if (stage == 0) texture0_ = texture;
        if (stage == 1) texture1_ = texture;
    }
    void SetTransform(tal::platform::gpu::TransformType, const float[16]) override {}
    void SetLight(const float[3], const float[4], const float[4]) override {}
    void LightEnable(bool) override {}

    bool DrawPrimitive(tal::platform::gpu::PrimitiveType type, uint32_t fvf, const void* vertices,
                       uint32_t vertexCount) override {
        return Record(type, fvf, vertices, vertexCount, nullptr, 0);
    }
    bool DrawIndexedPrimitive(tal::platform::gpu::PrimitiveType type, uint32_t fvf, const void* vertices,
                              uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) override {
        return Record(type, fvf, vertices, vertexCount, indices, indexCount);
    }
    bool DrawPrimitiveVB(tal::platform::gpu::PrimitiveType, tal::platform::gpu::VertexBuffer*, uint32_t,
                         uint32_t) override {
        ++frame.calls, ++frame.skipped;
        return true;
    }
    bool DrawIndexedPrimitiveVB(tal::platform::gpu::PrimitiveType, tal::platform::gpu::VertexBuffer*, uint32_t,
                                uint32_t, const uint16_t*, uint32_t) override {
        ++frame.calls, ++frame.skipped;
        return true;
    }

    // Textures come from the real device (CTexMgr); the recorder makes none.
    std::unique_ptr<Texture> CreateTexture(uint32_t, uint32_t, tal::platform::gpu::TexFormat, bool) override {
        return nullptr;
    }
    std::unique_ptr<tal::platform::gpu::VertexBuffer> CreateVertexBuffer(uint32_t, uint32_t) override {
        return nullptr;
    }
    bool LockBackBuffer(tal::platform::gpu::BackBufferLock&) override { return false; }
    void UnlockBackBuffer() override {}
    void SaveFrame() override {}
    void RestoreFrame() override {}
    bool Present(bool) override { return true; }
    std::string LastError() const override { return {}; }
    tal::platform::gpu::DrawCounters Counters() const override { return {}; }

private:
    int TextureIndex(Texture* texture) {
        if (!texture) return -1;
        auto [at, added] = textureIndex_.try_emplace(texture, static_cast<int>(frame.textures.size()));
        if (added) {
            RecordedTexture t;
            t.width = texture->Width();
            t.height = texture->Height();
            t.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
            tal::platform::gpu::ConvertToRgba8(texture->Format(), texture->Pixels(),
                                               t.width * texture->BytesPerTexel(), t.width, t.height, t.rgba.data());
            frame.textures.push_back(std::move(t));
        }
        return at->second;
    }

    static LightmapVertex VertexAt(uint32_t fvf, const void* vertices, uint32_t k) {
        if (fvf == tal::platform::gpu::kFvfScreen2) return static_cast<const LightmapVertex*>(vertices)[k];
        const TLVertex& v = static_cast<const TLVertex*>(vertices)[k];
        return {v.x, v.y, v.z, v.rhw, v.diffuse, v.specular, v.tu, v.tv, 0.5f / 256, 0.5f / 256};
    }

    bool Record(tal::platform::gpu::PrimitiveType type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                const uint16_t* indices, uint32_t indexCount) {
        using namespace tal::platform::gpu;
        ++frame.calls;
        const bool screen = fvf == kFvfScreen || fvf == kFvfScreen2;
        if (!screen || !vertices || (type != PT_TRIANGLELIST && type != PT_TRIANGLESTRIP && type != PT_TRIANGLEFAN)) {
            ++frame.skipped;
            return true;
        }
        const uint32_t n = indices ? indexCount : vertexCount;
        auto at = [&](uint32_t i) { return indices ? static_cast<uint32_t>(indices[i]) : i; };
        RecordedRun run;
        run.first = static_cast<GLint>(frame.vertices.size());
        auto put = [&](uint32_t i) {
            const uint32_t k = at(i);
            if (k < vertexCount) frame.vertices.push_back(VertexAt(fvf, vertices, k));
        };
        for (uint32_t i = 0; i + 2 < n; i += type == PT_TRIANGLELIST ? 3 : 1) {
            if (type == PT_TRIANGLEFAN) {
                put(0), put(i + 1), put(i + 2);
            } else {
                put(i), put(i + 1), put(i + 2);
            }
        }
        run.count = static_cast<GLsizei>(frame.vertices.size()) - run.first;
        if (run.count == 0) return true;
        run.texture = TextureIndex(texture0_);
        if (colorOp1_ != TOP_DISABLE && run.texture >= 0) run.lightmap = TextureIndex(texture1_);
        run.blend = rs_[static_cast<int>(RS::AlphaBlendEnable)] != 0;
        // Factors matter only while blending, as on the device.
        if (run.blend)
            BlendFactors(rs_[static_cast<int>(RS::SrcBlend)], rs_[static_cast<int>(RS::DestBlend)], run.src, run.dst);
        run.depthTest = rs_[static_cast<int>(RS::ZEnable)] != 0;
        run.depthWrite = rs_[static_cast<int>(RS::ZWriteEnable)] != 0;
        run.wrap = address0_ == TADDRESS_WRAP;
        run.alphaRef =
            rs_[static_cast<int>(RS::AlphaTestEnable)] ? static_cast<float>(rs_[static_cast<int>(RS::AlphaRef)]) : 0.0f;
        if (!frame.runs.empty() && frame.runs.back().SameState(run) &&
            frame.runs.back().first + frame.runs.back().count == run.first) {
            frame.runs.back().count += run.count;
        } else {
            if (frame.runs.empty() || frame.runs.back().texture != run.texture) ++frame.binds;
            frame.runs.push_back(run);
        }
        return true;
    }

    uint32_t width_, height_;
    tal::platform::gpu::Caps caps_;
    uint32_t rs_[static_cast<int>(RS::Count)] = {};
    uint32_t address0_ = 0;
    uint32_t colorOp1_ = tal::platform::gpu::TOP_MODULATEALPHA_ADDCOLOR;  // as the device starts
    Texture* texture0_ = nullptr;
    Texture* texture1_ = nullptr;
    std::map<const Texture*, int> textureIndex_;
};

// The frame `queue` fills, drawn by a renderer of its own into the recorder.
// The renderer takes the real one's screen and options and is the program's
// renderer while `queue` runs.
template <class Queue>
RecordedFrame RecordRendererFrame(CRenderer& real, Queue queue) {
    FrameDrawRecorder recorder(static_cast<uint32_t>(real.width), static_cast<uint32_t>(real.height));
    CRenderer renderer(&recorder, nullptr);
    renderer.SetSize(real.width, real.height);
    renderer.lightmapOption = real.lightmapOption;
    renderer.twoPassAlpha = real.twoPassAlpha;
    renderer.framesTotal = real.framesTotal;
    CRenderer* const saved = g_renderer;
    g_renderer = &renderer;
    queue();
    renderer.DrawScene();
    g_renderer = saved;
    return std::move(recorder.frame);
}

// Texels below the reference discarded, as the device's alpha test does.
// With LIT defined, lit by the second stage as the ground is: the
// lightmap's colour plus its alpha times the base.
inline const char* kRecordedFragmentBody = R"(
in vec4 vColour;
in vec2 vUv0;
in vec2 vUv1;
out vec4 fragColour;
uniform sampler2D uBase;
uniform float uAlphaRef;
uniform float uTextured;
#ifdef LIT
uniform sampler2D uLight;
#endif
void main() {
    vec4 base = mix(vec4(1.0), texture(uBase, vUv0), uTextured) * vColour;
    if (base.a * 255.0 < uAlphaRef) discard;
#ifdef LIT
    vec4 lightmap = texture(uLight, vUv1);
    base.rgb = clamp(lightmap.rgb + lightmap.a * base.rgb, 0.0, 1.0);
#endif
    fragColour = base;
}
)";

// The baseline: the recorded frame's triangles uploaded in one buffer and
// drawn run by run, each run in the state and with the textures it was
// recorded with, per iteration.
inline void RunRecordedFrameBaseline(benchmark::State& state, int width, int height, const RecordedFrame& frame,
                                     const char* source) {
    GlLoop gl(width, height);
    std::string error;
    if (!gl.Init(error)) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    if (frame.runs.empty()) {
        state.SkipWithError((std::string("run with ") + source + ", whose frame it draws").c_str());
        return;
    }
    // The plain program and the lit one, each with its uniforms.
    struct Program {
        GLuint id = 0;
        GLint alphaRef = -1, textured = -1;
    } programs[2];
    for (int p = 0; p < 2; ++p) {
        const std::string fragment =
            std::string("#version 330 core\n") + (p ? "#define LIT\n" : "") + kRecordedFragmentBody;
        programs[p].id = LinkProgram(kVertexShader, fragment.c_str());
        if (!programs[p].id) {
            for (const Program& made : programs) glDeleteProgram(made.id);
            state.SkipWithError("the baseline program does not link");
            return;
        }
        glUseProgram(programs[p].id);
        glUniform2f(glGetUniformLocation(programs[p].id, "uTargetSize"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1i(glGetUniformLocation(programs[p].id, "uBase"), 0);
        glUniform1i(glGetUniformLocation(programs[p].id, "uLight"), 1);
        programs[p].alphaRef = glGetUniformLocation(programs[p].id, "uAlphaRef");
        programs[p].textured = glGetUniformLocation(programs[p].id, "uTextured");
    }

    // Each texture as the device makes it: RGBA8, a full chain of levels
    // when the mip option is on, sampled trilinearly through it.
    std::vector<GLuint> textures(frame.textures.size());
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (size_t i = 0; i < textures.size(); ++i) {
        const RecordedTexture& t = frame.textures[i];
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(t.width), static_cast<GLsizei>(t.height), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
        int levels = 0;
        if (TextureMipFlags != 0)
            while ((std::max(t.width, t.height) >> (levels + 1)) > 0) ++levels;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        if (levels > 0) glGenerateMipmap(GL_TEXTURE_2D);
    }
    GLuint samplers[3];
    glGenSamplers(3, samplers);
    for (int s = 0; s < 3; ++s) {
        const GLint address = s == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(samplers[s], GL_TEXTURE_WRAP_S, address);
        glSamplerParameteri(samplers[s], GL_TEXTURE_WRAP_T, address);
        glSamplerParameteri(samplers[s], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplers[s], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    // Lightmaps are sampled as the device's second stage is: bilinear, one level.
    glSamplerParameteri(samplers[2], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindSampler(1, samplers[2]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    for (auto _ : state) {
        gl.Begin(frame.vertices);
        // Every state set before the first run, then only what changes.
        const RecordedRun* last = nullptr;
        for (const RecordedRun& run : frame.runs) {
            const bool lit = run.lightmap >= 0;
            const Program& program = programs[lit ? 1 : 0];
            const bool newProgram = !last || (last->lightmap >= 0) != lit;
            if (newProgram) glUseProgram(program.id);
            if (lit && (!last || last->lightmap != run.lightmap)) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(run.lightmap)]);
                glActiveTexture(GL_TEXTURE0);
            }
            if (!last || last->texture != run.texture) {
                if (run.texture >= 0) glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(run.texture)]);
            }
            if (newProgram || (last->texture < 0) != (run.texture < 0))
                glUniform1f(program.textured, run.texture >= 0 ? 1.0f : 0.0f);
            if (!last || last->wrap != run.wrap) glBindSampler(0, samplers[run.wrap ? 1 : 0]);
            if (!last || last->blend != run.blend) (run.blend ? glEnable : glDisable)(GL_BLEND);
            if (!last || last->src != run.src || last->dst != run.dst) glBlendFunc(run.src, run.dst);
            if (!last || last->depthTest != run.depthTest) (run.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
            if (!last || last->depthWrite != run.depthWrite) glDepthMask(run.depthWrite ? GL_TRUE : GL_FALSE);
            if (newProgram || last->alphaRef != run.alphaRef) glUniform1f(program.alphaRef, run.alphaRef);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
            last = &run;
        }
        glDepthMask(GL_TRUE);
        glFinish();
    }
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    glDeleteSamplers(3, samplers);
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (const Program& p : programs) glDeleteProgram(p.id);
    state.counters["triangles"] = static_cast<double>(frame.vertices.size() / 3);
    state.counters["runs"] = static_cast<double>(frame.runs.size());
    state.counters["lit_runs"] = static_cast<double>(
        std::count_if(frame.runs.begin(), frame.runs.end(), [](const RecordedRun& r) { return r.lightmap >= 0; }));
    state.counters["textures"] = static_cast<double>(frame.textures.size());
    state.counters["binds"] = static_cast<double>(frame.binds);
    state.counters["calls"] = static_cast<double>(frame.calls);
}

}  // namespace tal::bench
