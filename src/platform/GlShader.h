#pragma once
// The shader programs of the drawing device: each does on the GPU what the
// fixed-function device did for one combination of the states that change
// the work per vertex and per pixel (vertex path, lighting and fog, the two
// texture stages with their operations, colour key, alpha test). They are
// generated as straight-line GLSL on first use and kept for the device's
// life, so that a pixel pays only for what its state asks: a software
// rasteriser runs every branch of a shader steered by uniforms.
#include "platform/GlCommon.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace tal::platform::gpu {

// Texture state of a stage as the shader sees it.
enum StageTexture : int {
    kStageNoTexture = 0,  // channels that read the texture are left as they are
    kStagePlain = 1,
    kStageKeyDiscard = 2,  // colour-keyed texture with the key on: key texels drop the pixel
    kStageKeyOpaque = 3,   // colour-keyed texture with the key off: key texels show
};

// Fog of untransformed vertices, worked out per vertex.
enum VertexFogMode : int { kVertexFogFromSpecular = 0, kVertexFogExp = 1, kVertexFogExp2 = 2, kVertexFogLinear = 3 };

// Vertex attribute slots.
enum Attribute : GLuint { kAttrPosition = 0, kAttrNormal, kAttrDiffuse, kAttrSpecular, kAttrUv0, kAttrUv1 };

// What a program is made for, with equal keys for states that compute the
// same: unknown operations and arguments, and arguments an operation does
// not read, are folded together.
struct ShaderKey {
    uint64_t stages = 0;  // StageBits
    uint32_t draw = 0;    // DrawBits
    bool operator==(const ShaderKey&) const = default;
};

struct ShaderKeyHash {
    size_t operator()(const ShaderKey& key) const {
        return std::hash<uint64_t>()(key.stages ^ (uint64_t{key.draw} * 0x9E3779B97F4A7C15ull));
    }
};

// Operations and arguments of stages 0 and 1 (each indexed by TSS); the
// stages after a disabled colour operation do not count.
uint64_t StageBits(const uint32_t stage0[], const uint32_t stage1[]);
// The rest: the stages' texture states, the alpha test function (CMP_*, or
// 0 for no test), fog on, the vertex path and, for untransformed vertices,
// lighting and the vertex fog.
uint32_t DrawBits(const int stageTexture[2], uint32_t alphaFunc, bool fog, bool screen, bool lit, int vertexFog,
                  bool rangeFog);

// The GLSL of a key's shaders (for the program and for tests of the text).
std::string VertexSource(const ShaderKey& key);
std::string FragmentSource(const ShaderKey& key);

// Uniforms that change together; a program remembers the version of each
// it was last given, so switching programs uploads only what went stale.
enum UniformGroup : int { kGroupTarget, kGroupTransform, kGroupLight, kGroupFog, kGroupFogColor, kGroupAlphaRef,
                          kGroupCount };

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links the key's program and looks its uniforms up; false
    // with the compiler's log.
    bool Build(const ShaderKey& key, std::string& error);
    GLuint Id() const { return program_; }

    struct Uniforms {
        GLint targetSize, worldView, projection, normalMatrix;
        GLint lightOn, lightDirection, lightDiffuse, lightAmbient, ambient;
        GLint fogStart, fogEnd, fogDensity, fogColor, alphaRef;
    } u = {};
    bool uses[kGroupCount] = {};
    uint32_t seen[kGroupCount] = {};  // 0: never given

private:
    GLuint program_ = 0;
};

// The programs made so far, by key.
class GlProgramCache {
public:
    // The key's program, built on first use; null with the reason when it
    // cannot be built (asked again, it fails again without building).
    GlProgram* Get(const ShaderKey& key, std::string& error);
    size_t Size() const { return programs_.size(); }
    void Clear() { programs_.clear(); }

private:
    struct Entry {
        std::unique_ptr<GlProgram> program;  // null when it failed
        std::string error;
    };
    std::unordered_map<ShaderKey, Entry, ShaderKeyHash> programs_;
};

}  // namespace tal::platform::gpu
