#pragma once
// Writes small skinned glTF binary models (.glb) for tests and sample data:
// a two-bone skeleton ("root", "arm" one unit above it), a skinned mesh
// "body" whose lower vertices follow root, upper vertices follow arm and
// middle vertices both, a rigid mesh "hair_pivot" hanging on arm, an
// optional 2x2 texture, and animations of the arm.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct GltfSample {
    int animationCount = 1;        // each: arm turns about Z, 0 -> 90 degrees (t = 1) -> 0 (t = 2)
    bool withTexture = true;       // image "body.bmp" on the body's material
    size_t rigidVertexCount = 3;   // above 65,535 makes a mesh 16-bit indices cannot address
    // Larger skeletons and bodies for load and skinning measurements: joints
    // "joint2", "joint3", ... chained one unit apart above arm (each waving as
    // arm does), and a body strip climbing them, each vertex on four joints.
    size_t extraJointCount = 0;
    size_t extraBodyVertices = 0;
    // Scale of the root joint: the whole model grows with it.
    float scale = 1.0f;
};

// Body rest vertices (bind pose), in order; weights: root, root, arm, arm, half and half.
extern const float kBodyPositions[5][3];

std::vector<uint8_t> WriteSampleGlb(const GltfSample& sample);

// A minimal PNG (stored zlib blocks) of RGBA pixels.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace tal::tools
