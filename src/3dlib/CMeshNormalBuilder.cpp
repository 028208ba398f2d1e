#include "3dlib/CMeshNormalBuilder.h"

#include <algorithm>

namespace {

bool HasGroup(const ModelFace& face, int32_t group) {
    return std::find(face.smoothGroups.begin(), face.smoothGroups.end(), group) != face.smoothGroups.end();
}

}  // namespace

void CMeshNormalBuilder::Build() {
    const size_t faceCount = faces.size();

    if (faceNormals.size() != faceCount) faceNormals.assign(faceCount, Vector3{});
    uint32_t vertexLimit = 0;  // one past the highest vertex index any face uses
    for (size_t f = 0; f < faceCount; ++f) {
        const uint16_t* idx = faces[f].vertex;
        for (int k = 0; k < 3; ++k) vertexLimit = std::max<uint32_t>(vertexLimit, idx[k] + 1u);
        // The loaders do not check the indices read from a file: a face that
        // reaches outside the positions gets a zero normal.
        if (idx[0] >= vertices.size() || idx[1] >= vertices.size() || idx[2] >= vertices.size()) {
            faceNormals[f] = Vector3{};
            continue;
        }
        const Vector3& p0 = vertices[idx[0]];
        const Vector3& p1 = vertices[idx[1]];
        const Vector3& p2 = vertices[idx[2]];
        faceNormals[f] = Unit(Cross(p1 - p2, p0 - p2));
    }

    // Vertex -> faces that use it, a face once per corner on the vertex, in
    // face order (a counting sort into one array).
    std::vector<uint32_t> start(vertexLimit + 1, 0);
    for (const ModelFace& face : faces)
        for (uint16_t v : face.vertex) ++start[v + 1];
    for (uint32_t v = 0; v < vertexLimit; ++v) start[v + 1] += start[v];
    std::vector<uint32_t> facesOfVertex(start.back());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (uint32_t f = 0; f < faceCount; ++f)
        for (uint16_t v : faces[f].vertex) facesOfVertex[fill[v]++] = f;

    if (cornerNormals.size() != 3 * faceCount) cornerNormals.assign(3 * faceCount, Vector3{});
    for (size_t f = 0; f < faceCount; ++f) {
        const ModelFace& face = faces[f];
        for (int k = 0; k < 3; ++k) {
            uint16_t v = face.vertex[k];
            Vector3& normal = cornerNormals[3 * f + k];
            for (uint32_t i = start[v]; i < start[v + 1]; ++i) {
                uint32_t g = facesOfVertex[i];
                for (int32_t group : face.smoothGroups) {
                    if (HasGroup(faces[g], group)) normal += faceNormals[g];
                }
            }
        }
    }
    // A zero-area face, or a corner without contributing faces, gives
    // non-finite components.
    for (Vector3& normal : cornerNormals) normal = Unit(normal);
}
