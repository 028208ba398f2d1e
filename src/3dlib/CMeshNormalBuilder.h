#pragma once
// The mesh block of a model node: positions, faces and texture vertices as
// the model loaders fill them, and the face and smoothed corner normals that
// Build makes from them.
#include <array>
#include <cstdint>
#include <vector>

#include "3dlib/Vector3.h"

// A texture coordinate with a colour (0xFFFFFFFF when the file has none).
struct ModelTexVertex {
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
};

struct ModelFace {
    uint16_t vertex[3] = {};     // indices into the positions
    uint16_t texVertex[3] = {};  // indices into the texture vertices
    uint16_t texture = 0;        // index into the node's textures
    int32_t twoSided = 0;        // 1: drawn from both sides
    std::vector<int32_t> smoothGroups;
};

class CMeshNormalBuilder {
public:
    static constexpr int kIndexListCount = 32;

    CMeshNormalBuilder() = default;

    // Face normals (one per face) and corner normals (three per face, corner k
    // of face f at 3f + k): each corner sums the normals of the faces around
    // its vertex that share a smoothing group with its face, then normalises.
    // Normals already present (of the right count) are reused: face normals
    // are overwritten, corner normals are added to.
    void Build();

    std::vector<Vector3> vertices;
    std::vector<ModelFace> faces;
    std::vector<ModelTexVertex> texVertices;
    std::vector<Vector3> faceNormals;
    std::vector<Vector3> cornerNormals;
    // Lists the model code keeps with the mesh; Build does not touch them.
    std::array<std::vector<int32_t>, kIndexListCount> indexLists;
};
