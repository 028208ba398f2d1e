#pragma once
// The one shader program of the drawing device: it does on the GPU what the
// fixed-function device did, steered by uniforms (vertex path, lighting and
// fog, two texture stages with their operations, colour key, alpha test).
#include "platform/GlCommon.h"

#include <string>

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

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links the program and looks its uniforms up; false with
    // the compiler's log.
    bool Build(std::string& error);
    GLuint Id() const { return program_; }

    struct Uniforms {
        GLint screen, targetSize, worldView, projection, normalMatrix;
        GLint lit, lightOn, lightDirection, lightDiffuse, lightAmbient, ambient;
        GLint vertexFogMode, rangeFog, fogStart, fogEnd, fogDensity;
        GLint stageTexture, texCoordIndex, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        GLint fogEnable, fogColor, alphaTest, alphaFunc, alphaRef;
        GLint texture0, texture1;
    } u = {};

private:
    GLuint program_ = 0;
};

}  // namespace tal::platform::gpu
