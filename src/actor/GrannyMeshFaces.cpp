/*
 * Turns the posed meshes of a skinned model into lit, projected triangle lists for the renderer.
 * Allocate sizes the buffers, Draw refills and queues them, and Requeue queues the same lists
 * without posing again. The renderer is given pointers to the faces held here, so Allocate and
 * Release must not run between queueing and drawing.
 */
#include "actor/GrannyMeshFaces.h"

#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/renderer/CRenderer.h"

#include <algorithm>

namespace gm = tal::model;

GrannyMeshFaces::~GrannyMeshFaces() { Release(); }

// Setting meshCount_ to 0 at the end makes a repeated call harmless, such as the destructor's
// after an explicit Release.
void GrannyMeshFaces::Release() {
    for (int i = 0; i < meshCount_; ++i) {
        delete[] faces_[static_cast<size_t>(i)].vertices;
        faces_[static_cast<size_t>(i)] = RPFace{};
        vertices_[static_cast<size_t>(i)] = {};
        triangles_[static_cast<size_t>(i)] = 0;
    }
    meshCount_ = 0;
}

void GrannyMeshFaces::Allocate(const C3dGrannyModelRes* model) {
    Release();
    if (!model || !model->binding) return;
    // A negative count becomes 0, and meshes past the thirtieth are not kept or drawn.
    meshCount_ = std::clamp(model->binding->meshCount, 0, kMaxMeshes);
    for (int i = 0; i < meshCount_; ++i) {
        const auto k = static_cast<size_t>(i);
        const int triangles = model->GetTriangleCount(i);
        triangles_[k] = triangles;
        faces_[k].AllocVertices(triangles);
        // The deformer writes every vertex of the mesh, which can be more
        // than three per triangle when some vertices are not used.
        const gm::Mesh* mesh = model->binding->meshes[k].mesh;
        const size_t vertexCount = mesh ? mesh->vertices.size() : 0;
        // A mesh of 100 vertices and 20 triangles gets 100 entries, not 60.
        vertices_[k].assign(std::max(vertexCount, static_cast<size_t>(triangles) * 3), gm::PNT332Vertex{});
    }
}

void GrannyMeshFaces::Requeue() {
    if (!g_renderer) return;
    for (int i = 0; i < meshCount_; ++i) {
        RPFace& face = faces_[static_cast<size_t>(i)];
        if (face.texture && face.vertexCount > 0) g_renderer->AddRP(&face, 0);
    }
}

void GrannyMeshFaces::Draw(C3dGrannyModelRes* model, const Matrix& modelMatrix, const Matrix& view,
                           const Vector3& light, const GrannyShading& shading, const gm::WorldPose* pose) {
    if (!model || !model->binding || !g_renderer) return;
    const int meshes = std::min(meshCount_, std::clamp(model->binding->meshCount, 0, kMaxMeshes));
    for (int i = 0; i < meshes; ++i) {
        const auto k = static_cast<size_t>(i);
        // The buffer is lent for this one call and taken back right after it, so the model keeps
        // no pointer into memory that Release frees.
        model->deformBuffer = vertices_[k].data();
        CTexture* texture = nullptr;
        const uint16_t* indices = nullptr;
        int triangles = 0;
        Matrix meshMatrix = kIdentityMatrix;
        const gm::PNT332Vertex* posed = model->GetMeshData(i, &texture, &indices, &triangles, &meshMatrix, pose);
        model->deformBuffer = nullptr;
        if (i == 1 && shading.mesh1Texture) texture = shading.mesh1Texture;
        if (!posed || !texture || !indices) {
            // Without this, Requeue would queue the triangles left from an earlier draw.
            faces_[k].vertexCount = 0;
            continue;
        }
        // The face list was sized for the triangle count seen by Allocate, so a larger count now
        // must be cut to it.
        triangles = std::min(triangles, triangles_[k]);
        const size_t vertexCount = vertices_[k].size();

        Matrix world;
        if (shading.applyMeshMatrix) {
            world.Multiply(meshMatrix, modelMatrix);
            world.Multiply(world, view);
        } else {
            world.Multiply(modelMatrix, view);
        }
        RPFace& face = faces_[k];
        int out = 0;
        for (int n = 0; n < triangles * 3; ++n) {
            const uint16_t index = indices[n];
            if (index >= vertexCount) continue;
            const gm::PNT332Vertex& v = posed[index];
            TLVertex& sv = face.vertices[out++];
            g_renderer->ProjectVertex(v.position, world, &sv);
            sv.tu = v.uv[0];
            sv.tv = v.uv[1];
            const Vector3 normal{v.normal[0], v.normal[1], v.normal[2]};
            const float lit = std::clamp(Dot(normal, light), 0.0f, 1.0f);
            // With the default scale and floor, a normal facing the light gives 128 + 127 = 255, a
            // dot product of 0.5 gives 191, and one turned away stays at 127. The multiplication
            // below copies the shade into red, green and blue: 191 is 0xBF and becomes 0xBFBFBF.
            const auto s = static_cast<uint32_t>(std::clamp(lit * shading.scale + shading.floor, 0.0f, 255.0f));
            sv.diffuse = static_cast<uint32_t>(shading.alpha) << 24 | s * 0x010101u;
            sv.specular = 0xFF000000;
        }
        // A dropped index breaks the triangle it was in: keep whole ones.
        out -= out % 3;
        face.vertexCount = out;
        if (out == 0) continue;
        face.texture = texture;
        face.vertexCount = out;
        face.indices = nullptr;
        face.indexCount = 0;
        face.primitiveType = 4;
        g_renderer->AddRP(&face, 0);
    }
}

Matrix GrannyModelMatrix(const std::string& modelName, float modelAngle, const Vector3& position) {
    Matrix m;
    m.MakeXRotation(modelName.find("90") != std::string::npos ? 1.570796f : 3.141592f);
    // A heading of 0 gives half a turn and 180 a full one. The translation comes last, so both
    // rotations turn the model about its own origin.
    m.AppendYRotation((modelAngle + 180.0f) / 180.0f * 3.141592f);
    m.AppendTranslation(position);
    return m;
}
