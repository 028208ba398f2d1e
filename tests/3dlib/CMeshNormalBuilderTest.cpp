#include "3dlib/CMeshNormalBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "3dlib/MathExpect.h"

namespace {

ModelFace Face(uint16_t a, uint16_t b, uint16_t c, std::initializer_list<int32_t> groups) {
    ModelFace f;
    f.vertex[0] = a;
    f.vertex[1] = b;
    f.vertex[2] = c;
    f.smoothGroups = groups;
    return f;
}

bool AllFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A "roof" folded 90 degrees along the X axis: face A lies in y = 0 with
// normal (0, 1, 0), face B in z = 0 with normal (0, 0, 1). They share
// vertices 0 and 1.
CMeshNormalBuilder Roof(std::initializer_list<int32_t> groupsA, std::initializer_list<int32_t> groupsB) {
    CMeshNormalBuilder mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {0, 1, 0}};
    mesh.faces = {Face(0, 1, 2, groupsA), Face(1, 0, 3, groupsB)};
    return mesh;
}

const Vector3 kUp{0, 1, 0}, kFront{0, 0, 1};

TEST(CMeshNormalBuilder, StartsEmpty) {
    CMeshNormalBuilder mesh;
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.faces.empty());
    EXPECT_TRUE(mesh.texVertices.empty());
    EXPECT_TRUE(mesh.faceNormals.empty());
    EXPECT_TRUE(mesh.cornerNormals.empty());
    for (const auto& list : mesh.indexLists) EXPECT_TRUE(list.empty());
    mesh.Build();  // no faces: nothing to do
    EXPECT_TRUE(mesh.cornerNormals.empty());
}

TEST(CMeshNormalBuilder, FaceNormalsAreUnitAndFollowTheWinding) {
    CMeshNormalBuilder mesh = Roof({1}, {2});
    mesh.Build();
    ASSERT_EQ(mesh.faceNormals.size(), 2u);
    ExpectNear(mesh.faceNormals[0], kUp);
    ExpectNear(mesh.faceNormals[1], kFront);

    std::swap(mesh.faces[0].vertex[0], mesh.faces[0].vertex[1]);  // reversed winding
    mesh.Build();
    ExpectNear(mesh.faceNormals[0], -kUp);
}

TEST(CMeshNormalBuilder, CornerNormalsBySmoothingGroups) {
    const float r2 = 0.70710678f, r5 = 0.4472136f, r13 = 0.27735010f;
    struct Case {
        const char* name;
        std::initializer_list<int32_t> groupsA, groupsB;
        Vector3 corners[6];  // A: vertices 0, 1, 2; B: vertices 1, 0, 3
    };
    const Case cases[] = {
        {"one group: the shared edge is smooth", {1}, {1},
         {{0, r2, r2}, {0, r2, r2}, kUp, {0, r2, r2}, {0, r2, r2}, kFront}},
        {"different groups: a hard edge", {1}, {2}, {kUp, kUp, kUp, kFront, kFront, kFront}},
        // A shares group 2 with B and itself twice (groups 1 and 2): 2 nA + nB.
        {"two shared groups add twice", {1, 2}, {2},
         {{0, 2 * r5, r5}, {0, 2 * r5, r5}, kUp, {0, r2, r2}, {0, r2, r2}, kFront}},
        // A: group 1 adds nA, each of the two 2s adds nA + nB: 3 nA + 2 nB.
        {"a group repeated in the face counts twice", {1, 2, 2}, {2},
         {{0, 3 * r13, 2 * r13}, {0, 3 * r13, 2 * r13}, kUp, {0, r2, r2}, {0, r2, r2}, kFront}},
        // Each face adds itself for both of its groups and the other for the shared one.
        {"groups shared in part", {7, 4}, {9, 4},
         {{0, 2 * r5, r5}, {0, 2 * r5, r5}, kUp, {0, r5, 2 * r5}, {0, r5, 2 * r5}, kFront}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeshNormalBuilder mesh = Roof(c.groupsA, c.groupsB);
        mesh.Build();
        ASSERT_EQ(mesh.cornerNormals.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            ExpectNear(mesh.cornerNormals[i], c.corners[i]);
        }
    }
}

TEST(CMeshNormalBuilder, FaceWithoutGroupsGetsNoContributions) {
    CMeshNormalBuilder mesh = Roof({1}, {});
    mesh.Build();
    for (int i = 0; i < 3; ++i) ExpectNear(mesh.cornerNormals[i], kUp);
    for (int i = 3; i < 6; ++i) EXPECT_FALSE(AllFinite(mesh.cornerNormals[i]));
}

TEST(CMeshNormalBuilder, DegenerateFacesGiveNonFiniteNormals) {
    CMeshNormalBuilder mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    mesh.faces = {Face(0, 1, 2, {0})};  // collinear
    mesh.Build();
    EXPECT_FALSE(AllFinite(mesh.faceNormals[0]));
    EXPECT_FALSE(AllFinite(mesh.cornerNormals[0]));
}

TEST(CMeshNormalBuilder, IndicesOutsideThePositionsStayInBounds) {
    CMeshNormalBuilder mesh = Roof({1}, {1});
    mesh.faces.push_back(Face(0, 1, 999, {1}));
    mesh.Build();
    ASSERT_EQ(mesh.faceNormals.size(), 3u);
    ExpectNear(mesh.faceNormals[2], {}, 0.0f);
    // The bad face adds a zero normal to its neighbours.
    ExpectNear(mesh.cornerNormals[0], {0, 0.70710678f, 0.70710678f});
    EXPECT_FALSE(AllFinite(mesh.cornerNormals[8]));  // vertex 999: only the bad face
}

TEST(CMeshNormalBuilder, CubeWithSmoothAndHardEdges) {
    // A cube of side 2 centred on the origin, two triangles per side, wound
    // so that the face normals point outwards.
    CMeshNormalBuilder mesh;
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    const uint16_t quads[6][4] = {
        {0, 2, 3, 1}, {4, 5, 7, 6},  // -z, +z
        {0, 1, 5, 4}, {2, 6, 7, 3},  // -y, +y
        {0, 4, 6, 2}, {1, 3, 7, 5},  // -x, +x
    };
    const Vector3 outward[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (int side = 0; side < 6; ++side) {
        const uint16_t* q = quads[side];
        // (q2, q1, q0) and (q3, q2, q0): (P1 - P2) x (P0 - P2) points outwards.
        mesh.faces.push_back(Face(q[2], q[1], q[0], {side}));
        mesh.faces.push_back(Face(q[3], q[2], q[0], {side}));
    }

    CMeshNormalBuilder hard = mesh;
    hard.Build();
    for (size_t f = 0; f < hard.faces.size(); ++f) {
        SCOPED_TRACE(f);
        ExpectNear(hard.faceNormals[f], outward[f / 2]);
        for (int k = 0; k < 3; ++k) ExpectNear(hard.cornerNormals[3 * f + k], outward[f / 2]);
    }

    // One group for all: each corner sums the normals of the triangles around
    // its vertex. Vertex 0 touches two triangles of each of its three sides;
    // vertex 1 one of -z, one of -y and two of +x.
    CMeshNormalBuilder smooth = mesh;
    for (ModelFace& face : smooth.faces) face.smoothGroups = {0};
    smooth.Build();
    const float r3 = 0.57735027f, r6 = 0.40824829f;
    for (size_t f = 0; f < smooth.faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << "face " << f << " corner " << k);
            uint16_t v = smooth.faces[f].vertex[k];
            const Vector3& n = smooth.cornerNormals[3 * f + k];
            if (v == 0) ExpectNear(n, {-r3, -r3, -r3});
            if (v == 1) ExpectNear(n, {2 * r6, -r6, -r6});
            const Vector3& p = smooth.vertices[v];
            EXPECT_GT(n.x * p.x, 0.0f);
            EXPECT_GT(n.y * p.y, 0.0f);
            EXPECT_GT(n.z * p.z, 0.0f);
        }
    }
}

}  // namespace
