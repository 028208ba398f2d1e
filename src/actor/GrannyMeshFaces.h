#pragma once
// What a skinned-model actor and its corpse keep to draw their model: per
// mesh (at most 30) one face list and one buffer the posed vertices are
// written into, sized once from the model and refilled every frame.
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "resource/SkinnedModel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3dGrannyModelRes;
class CTexture;

// How the posed meshes are lit and placed.
struct GrannyShading {
    // Shade = trunc(clamp(normal . light, 0, 1) x scale + floor), 0..255.
    float scale = 128.0f;
    float floor = 127.0f;
    uint8_t alpha = 255;
    // The actor places each mesh by its own matrix; the emblem form does not.
    bool applyMeshMatrix = true;
    // Drawn on mesh 1 instead of its own texture when set (the guild emblem).
    CTexture* mesh1Texture = nullptr;
};

class GrannyMeshFaces {
public:
    static constexpr int kMaxMeshes = 30;

    GrannyMeshFaces() = default;
    ~GrannyMeshFaces();
    GrannyMeshFaces(const GrannyMeshFaces&) = delete;
    GrannyMeshFaces& operator=(const GrannyMeshFaces&) = delete;

    // A face list and a zeroed vertex buffer per mesh of the model (the old
    // ones go); nothing for a null model.
    void Allocate(const C3dGrannyModelRes* model);
    void Release();

    // Queues every mesh of the model as it is posed now, projected through
    // model x view, lit from the unit direction light. Meshes without posed
    // vertices or a texture are skipped; the faces go to the renderer with
    // flags 0 and must stay alive until it has drawn them.
    // pose: another model's pose for a part bound to its skeleton (null:
    // the model's own).
    void Draw(C3dGrannyModelRes* model, const Matrix& modelMatrix, const Matrix& view, const Vector3& light,
              const GrannyShading& shading, const tal::model::WorldPose* pose = nullptr);
    // Queues the faces of the last Draw again, unchanged.
    void Requeue();

    int MeshCount() const { return meshCount_; }
    // A vertex of a mesh as last posed; null past the mesh.
    const tal::model::PNT332Vertex* PosedVertex(int mesh, size_t index) const {
        if (mesh < 0 || mesh >= meshCount_) return nullptr;
        const auto& posed = vertices_[static_cast<size_t>(mesh)];
        return index < posed.size() ? &posed[index] : nullptr;
    }
    const RPFace& Face(int mesh) const { return faces_[static_cast<size_t>(mesh)]; }

private:
    int meshCount_ = 0;
    std::array<RPFace, kMaxMeshes> faces_{};
    std::array<int, kMaxMeshes> triangles_{};
    std::array<std::vector<tal::model::PNT332Vertex>, kMaxMeshes> vertices_;
};

// The model matrix of a skinned actor: a half turn about X (a quarter turn
// when the file name holds "90"), the heading about Y, then the position.
Matrix GrannyModelMatrix(const std::string& modelName, float modelAngle, const Vector3& position);
