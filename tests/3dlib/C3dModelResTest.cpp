/*
 * Checks how version 1 (.rsm) and version 2 (.rsm2) model files become nodes, meshes, textures and
 * volume boxes, and how damaged files are turned down. Samples are built as structures, serialised
 * by the RSM writer, written to a temporary data directory and loaded by name, so the file lookup
 * and the texture cache take part as well. Two sample builders are the common starting point; a
 * test changes a field or a byte before loading. The byte offsets in the damage tests depend on
 * those builders, and message boxes, notices and cached textures are shared state that tests read
 * or clear between loads.
 */
#include "3dlib/C3dModelRes.h"
#include "3dlib/C3dModelResV1.h"
#include "3dlib/C3dModelResV2.h"
#include "3dlib/CTexMgr.h"
#include "FakeDisplay.h"
#include "RsmWriter.h"
#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"
#include "support/ImageWriters.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tal::tools::RsmFace;
using tal::tools::RsmFile;
using tal::tools::RsmNode;
using Bytes = std::vector<uint8_t>;

// Spelled as byte escapes, so that the comparison with the recorded message box is byte for byte,
// whatever encoding the source file is read in. Expected when the first four bytes are not the
// magic.
const char* const kNotModelFile =
    "\xb8\xf0\xb5\xa8\xc6\xc4\xc0\xcf\xc0\xcc \xbe\xc6\xb4\xd5\xb4\xcf\xb4\xd9. \xc7\xfc\xbd\xc4\xc0\xbb "
    "\xb4\xd9\xbd\xc3\xc7\xd1\xb9\xf8 \xc8\xae\xc0\xce\xc7\xd8\xc1\xd6\xbc\xbc\xbf\xe4.";
const char* const kUnsupportedVersion =
    "\xc1\xf6\xbf\xf8\xb5\xc7\xc1\xf6 \xbe\xca\xb4\xc2 \xb9\xf6\xc1\xaf\xc0\xd4\xb4\xcf\xb4\xd9. "
    "\xb3\xbb\xbf\xeb\xb9\xb0\xc0\xcc \xb1\xfa\xc1\xae\xc0\xd6\xc0\xbb \xbc\xf6 \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9";

// Reads a little-endian value. The top byte is widened to unsigned first, because shifting 0x80 or
// more by 24 does not fit an int; the result is then unsigned and converts back, so FF FF FF FF
// gives -1. The caller must make sure that at + 3 lies inside the buffer.
int32_t I32At(const Bytes& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
void PutU32(Bytes& b, size_t at, uint32_t v) { tal::test::PutLE32(b, at, v); }

// texture is a slot in the node's own texture list, not an index into the file's texture table.
RsmFace RsmFaceOf(uint16_t a, uint16_t b, uint16_t c, uint16_t texture, std::vector<int32_t> groups) {
    return tal::tools::MakeRsmFace(a, b, c, texture, std::move(groups));
}

// One triangle on the given textures.
RsmNode Triangle(const std::string& name, const std::string& parent, std::vector<int32_t> textures = {0}) {
    RsmNode n;
    n.name = name;
    n.parentName = parent;
    n.textureIndices = std::move(textures);
    n.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    n.texVertices = {{0x11223344, 0.0f, 0.0f}, {0x11223344, 1.0f, 0.0f}, {0x11223344, 0.0f, 1.0f}};
    n.faces = {RsmFaceOf(0, 1, 2, 0, {7})};
    n.faces[0].twoSided = 1;
    return n;
}

RsmFile SampleV1(uint8_t minor) {
    RsmFile f;
    f.major = 1;
    f.minor = minor;
    f.frameCount = 120;
    f.shadeType = 2;
    f.alpha = 77;
    f.textures = {"a.bmp", "b.bmp"};
    f.rootNames = {"n"};
    f.nodes = {Triangle("n", "")};
    f.nodes[0].rotationKeys = {{10, {0.0f, 0.0f, 0.0f, 1.0f}}};
    tal::tools::RsmBox flagged;
    flagged.size[0] = 1.0f;
    flagged.size[1] = 2.0f;
    flagged.size[2] = 3.0f;
    flagged.flag = 1;
    // Same size as the first box, so a difference in the loaded sizes comes from the flag;
    // position[1] marks which of the two was read.
    tal::tools::RsmBox plain = flagged;
    plain.flag = 0;
    plain.position[1] = 9.0f;
    f.boxes = {flagged, plain};
    return f;
}

RsmFile SampleV2(uint8_t minor) {
    RsmFile f;
    f.major = 2;
    f.minor = minor;
    f.frameCount = 60;
    f.shadeType = 1;
    f.alpha = 200;
    f.framesPerSecond = 30.0f;
    f.textures = {"a.bmp", "b.bmp"};
    f.rootNames = {"n"};
    // Index 1 in the file's table and the node's own name list both lead to b.bmp, so the same
    // texture is expected for minors 1 to 3.
    RsmNode n = Triangle("n", "", {1});
    n.textureNames = {"b.bmp"};
    // Doubles and shifts by 5, 6, 7, which would show if the loader applied it: vertex 1 at x = 1
    // would land at 7.
    n.matrix = {2, 0, 0, 0, 2, 0, 0, 0, 2, 5, 6, 7};
    n.scaleKeys = {{0, {1, 1, 1, 0}}};
    n.positionKeys = {{0, {1, 2, 3, 4}}, {10, {2, 3, 4, 5}}};
    n.texAnims = {{0, {{1, {{0, 0.0f}, {10, 1.0f}}}}}};
    f.nodes = {n};
    tal::tools::RsmBox box;
    box.size[0] = 4.0f;
    // The first and the last of the 192 further bytes, so that a block read short or shifted shows
    // up.
    box.further[0] = 0xAB;
    box.further[191] = 0xCD;
    box.flag = 3;
    f.boxes = {box};
    return f;
}

class ModelResTest : public FakeDisplay {
protected:
    void SetUp() override {
        FakeDisplay::SetUp();
        const std::vector<uint32_t> white(4, 0xFFFFFFFF);
        for (const char* t : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"})
            dir.Write(std::string("data/texture/") + t, tal::test::WriteBmp24(2, 2, white));
    }

    // The model is passed in, not created here, so a test can load twice into the same object. The
    // file goes under data/, while Load gets the bare name.
    template <typename Model>
    bool LoadBytes(Model& model, const Bytes& bytes, const std::string& name) {
        dir.Write("data/" + name, bytes);
        return model.Load(name.c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
};

TEST_F(ModelResTest, Version1Table) {
    struct Case {
        uint8_t minor;
        uint8_t alpha;
        uint32_t colour;
        int32_t group;
        size_t boxes;
        float plainBoxWidth;  // the box of flag 0
    };
    // Boxes appear from minor 2 and the stored alpha from minor 4, before which 255 stands in.
    // Minor 1 yields white and group 0 in place of the sample's values. From minor 3 the box of
    // flag 0 is 3 wider than stored, 1 + 3 = 4.
    const Case cases[] = {
        {0, 255, 0x11223344, 7, 0, 0},      {1, 255, 0xFFFFFFFF, 0, 0, 0}, {2, 255, 0x11223344, 7, 2, 1.0f},
        {3, 255, 0x11223344, 7, 2, 4.0f},   {4, 77, 0x11223344, 7, 2, 4.0f}, {5, 77, 0x11223344, 7, 2, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.minor));
        C3dModelResV1 model;
        const std::string name = "v" + std::to_string(c.minor) + ".rsm";
        ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm(SampleV1(c.minor)), name));
        EXPECT_EQ(model.majorVersion, 1u);
        EXPECT_EQ(model.path, name);
        EXPECT_EQ(model.frameCount, 120);
        EXPECT_EQ(model.shadeType, 2);
        EXPECT_EQ(model.alpha, c.alpha);
        ASSERT_EQ(model.nodes.size(), 1u);
        auto& node = static_cast<C3dNodeResV1&>(*model.nodes[0]);
        // A version 1 node takes over the model's alpha; the version 2 table expects 255 in the
        // node beside 200 in the model.
        EXPECT_EQ(node.alpha, c.alpha);
        EXPECT_EQ(node.model, &model);
        EXPECT_EQ(model.rootNames, std::vector<std::string>{"n"});
        EXPECT_EQ(node.mesh->texVertices[1].color, c.colour);
        EXPECT_FLOAT_EQ(node.mesh->texVertices[1].u, 1.0f);
        ASSERT_EQ(node.mesh->faces.size(), 1u);
        EXPECT_EQ(node.mesh->faces[0].smoothGroups, std::vector<int32_t>{c.group});
        EXPECT_EQ(node.mesh->faces[0].twoSided, 1);
        EXPECT_EQ(node.mesh->cornerNormals.size(), 3u);
        ASSERT_EQ(node.rotationKeys.size(), 1u);
        EXPECT_EQ(node.rotationKeys[0].frame, 10);
        EXPECT_TRUE(node.positionKeys.empty());
        ASSERT_EQ(model.volumeBoxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(model.volumeBoxes[0]->flag, c.minor >= 3 ? 1 : 0);
            EXPECT_FLOAT_EQ(model.volumeBoxes[0]->size[0], 1.0f);  // flag 1: as stored
            EXPECT_FLOAT_EQ(model.volumeBoxes[1]->size[0], c.plainBoxWidth);
            EXPECT_FLOAT_EQ(model.volumeBoxes[1]->size[1], 2.0f);
            // The first and third sizes grow alike while the second stays: 1, 2, 3 becomes 4, 2, 6
            // from minor 3. For minor 2 the flag reads 0 as well, yet the size stays as stored.
            EXPECT_FLOAT_EQ(model.volumeBoxes[1]->size[2], c.plainBoxWidth + 2.0f);
            EXPECT_FLOAT_EQ(model.volumeBoxes[1]->position[1], 9.0f);
            EXPECT_EQ(model.volumeBoxes[1]->further[0], 0);
        }
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(ModelResTest, Version1RefusesOtherVersionsAndMagic) {
    struct Case {
        const char* name;
        uint8_t major, minor;
        const char* magic;
        const char* message;
    };
    const Case cases[] = {
        {"major2.rsm", 2, 0, "VTSM", kUnsupportedVersion},
        {"minor6.rsm", 1, 6, "VTSM", kUnsupportedVersion},
        {"magic.rsm", 1, 5, "VTSN", kNotModelFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RsmFile f = SampleV1(5);
        f.major = c.major;
        f.minor = c.minor;
        Bytes bytes = tal::tools::BuildRsm(f);
        // Overwrites the start after building, so that the wrong magic comes with an otherwise
        // whole file of the right version.
        std::memcpy(bytes.data(), c.magic, 4);
        boxes.clear();
        C3dModelResV1 model;
        EXPECT_FALSE(LoadBytes(model, bytes, c.name));
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        EXPECT_TRUE(model.nodes.empty());
    }
    boxes.clear();
    C3dModelResV1 model;
    // A missing file fails without a message box, unlike a file whose contents are wrong.
    EXPECT_FALSE(model.Load("absent.rsm"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ModelResTest, Version1VerticesAreMovedByTheNodeMatrix) {
    RsmFile f = SampleV1(5);
    // Rows: X axis, Y axis, Z axis, translation (points as row vectors).
    f.nodes[0].matrix = {0, 1, 0, -1, 0, 0, 0, 0, 2, 10, 20, 30};
    f.nodes[0].vertices = {{1, 2, 3}, {0, 0, 0}, {1, 0, 0}};
    C3dModelResV1 model;
    ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm(f), "m.rsm"));
    const Vector3 v = model.nodes[0]->mesh->vertices[0];
    // Point (1, 2, 3) as a row vector: x = 2 * -1 + 10 = 8, y = 1 * 1 + 20 = 21, z = 3 * 2 + 30 =
    // 36. The mesh keeps the moved points, not the stored ones.
    EXPECT_FLOAT_EQ(v.x, 10.0f - 2.0f);
    EXPECT_FLOAT_EQ(v.y, 20.0f + 1.0f);
    EXPECT_FLOAT_EQ(v.z, 30.0f + 6.0f);
}

TEST_F(ModelResTest, NodeTreeLinksParentsByFirstMatchingName) {
    RsmFile f = SampleV1(5);
    // The list holds the awkward cases: a name used twice, parents that do not exist, a node that
    // is its own parent, a and b naming each other, and a grandchild two levels down.
    f.nodes = {Triangle("twin", ""),      Triangle("kid", "twin"),   Triangle("twin", "root?"),
               Triangle("orphan", "none"), Triangle("self", "self"),  Triangle("a", "b"),
               Triangle("b", "a"),        Triangle("grandkid", "kid")};
    C3dModelResV1 model;
    ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm(f), "tree.rsm"));
    ASSERT_EQ(model.nodes.size(), 8u);
    auto node = [&](size_t i) { return model.nodes[i].get(); };
    EXPECT_EQ(model.FindNode("twin"), node(0));
    EXPECT_EQ(model.FindNode("Twin"), nullptr);
    EXPECT_EQ(model.FindNode("twi"), nullptr);
    // The two lookups differ on duplicates: FindNode returns the first twin, the map by name keeps
    // the last. Eight nodes with one shared name leave 7 entries.
    EXPECT_EQ(model.meshByName.at("twin"), node(2)->mesh.get());
    EXPECT_EQ(model.meshByName.size(), 7u);
    EXPECT_EQ(node(1)->parent, node(0));
    EXPECT_EQ(node(0)->children, std::vector<C3dNodeRes*>{node(1)});
    EXPECT_EQ(node(7)->parent, node(1));
    EXPECT_EQ(node(2)->parent, nullptr);
    EXPECT_EQ(node(3)->parent, nullptr);
    // A node named as its own ancestor stays a root, so every walk up ends.
    EXPECT_EQ(node(4)->parent, nullptr);
    EXPECT_TRUE(node(4)->children.empty());
    // a is linked to b first; linking b to a would then close a ring, so b stays without a parent.
    EXPECT_EQ(node(5)->parent, node(6));
    EXPECT_EQ(node(6)->parent, nullptr);
    std::vector<std::string> roots;
    model.ForEachRootName([&](const std::string& r) { roots.push_back(r); });
    EXPECT_EQ(roots, std::vector<std::string>{"n"});
}

TEST_F(ModelResTest, TexturesAreLockedWhileHeldAndMoviesListed) {
    RsmFile f = SampleV1(5);
    f.textures = {"a.bmp", "clip.bik", "b.bmp", "clip.bik", "c.bmp", "d.bmp"};
    // Against the six-entry table, 5 is d.bmp, 1 is clip.bik, 4 is c.bmp and 2 is b.bmp. 9 and -1
    // lie outside it and leave null slots, which keep the later slots in place for the faces that
    // index them.
    f.nodes[0].textureIndices = {5, 9, 1, -1, 4, 2};
    f.nodes[0].faces = {RsmFaceOf(0, 1, 2, 4, {1}), RsmFaceOf(0, 2, 1, 2, {1}), RsmFaceOf(1, 0, 2, 5, {1}),
                        RsmFaceOf(1, 2, 0, 0, {1})};
    C3dModelResV1 model;
    ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm(f), "tex.rsm"));
    const auto& textures = model.nodes[0]->textures;
    ASSERT_EQ(textures.size(), 6u);
    EXPECT_STREQ(textures[0]->name, "d.bmp");
    EXPECT_EQ(textures[1], nullptr);
    EXPECT_STREQ(textures[2]->name, "clip.bik");
    EXPECT_EQ(textures[3], nullptr);
    EXPECT_STREQ(textures[4]->name, "c.bmp");
    for (size_t i : {0u, 2u, 4u, 5u}) EXPECT_EQ(textures[i]->lockCount, 1) << i;
    // Movies are listed once per entry in the file's table, so the repeated clip.bik appears twice
    // although the node uses one of them.
    EXPECT_EQ(model.videoTextures, (std::vector<std::string>{"clip.bik", "clip.bik"}));
    // Sorted by texture index: 4, 2, 5, 0 -> 0, 2, 4, 5.
    std::vector<uint16_t> order;
    for (const ModelFace& face : model.nodes[0]->mesh->faces) order.push_back(face.texture);
    EXPECT_EQ(order, (std::vector<uint16_t>{0, 2, 4, 5}));

    // Clone makes an empty object of the same type, not a copy: it has no nodes, and its alpha is
    // 255, not this model's 77.
    std::unique_ptr<CRes> clone(model.Clone());
    EXPECT_NE(dynamic_cast<C3dModelResV1*>(clone.get()), nullptr);
    EXPECT_TRUE(static_cast<C3dModelResV1&>(*clone).nodes.empty());
    EXPECT_EQ(static_cast<C3dModelResV1&>(*clone).alpha, 255);

    // Four because the node refers to b, c, d and clip.bik; a.bmp is in the table but unused, so
    // it is not fetched.
    const size_t cached = CTexMgr::GetInstance().Count();
    EXPECT_EQ(cached, 4u);
    // Reset drops the loaded tables and gives the textures back, but the scalar settings and the
    // path survive it.
    model.Reset();
    EXPECT_EQ(CTexMgr::GetInstance().Count(), 0u);  // unlocked and handed back
    EXPECT_TRUE(model.nodes.empty() && model.rootNames.empty() && model.meshByName.empty());
    EXPECT_TRUE(model.videoTextures.empty() && model.volumeBoxes.empty());
    EXPECT_EQ(model.shadeType, 2);
    EXPECT_EQ(model.alpha, 77);
    EXPECT_EQ(model.frameCount, 120);
    EXPECT_EQ(model.path, "tex.rsm");
}

// A cube of 12 triangles, every side wound the same way.
RsmNode Cube(bool groupPerSide) {
    RsmNode n = Triangle("cube", "");
    n.vertices.clear();
    // Vertex i has bit 0 for x, bit 1 for y and bit 2 for z, a set bit meaning +1: vertex 5 is (1,
    // -1, 1). The index arithmetic below relies on this.
    for (int i = 0; i < 8; ++i)
        n.vertices.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    n.faces.clear();
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = 0; sign < 2; ++sign) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const int uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            uint16_t quad[4];
            for (int k = 0; k < 4; ++k) {
                // The side at -1 takes its corners in reverse, so that opposite sides both wind
                // the same way seen from outside. For axis 0, sign 1 gives 1, 3, 7, 5 and sign 0
                // gives 4, 6, 2, 0.
                const int corner = sign ? k : 3 - k;
                quad[k] = static_cast<uint16_t>(sign << axis | uv[corner][0] << u | uv[corner][1] << v);
            }
            // Runs from 1 to 6 (axis 2, sign 1: 1 + 4 + 1), so no two sides share a group and
            // their normals are not blended.
            const int32_t group = groupPerSide ? 1 + axis * 2 + sign : 1;
            n.faces.push_back(RsmFaceOf(quad[0], quad[1], quad[2], 0, {group}));
            n.faces.push_back(RsmFaceOf(quad[0], quad[2], quad[3], 0, {group}));
        }
    return n;
}

TEST_F(ModelResTest, NormalsOnACube) {
    for (bool perSide : {true, false}) {
        SCOPED_TRACE(perSide);
        RsmFile f = SampleV1(5);
        f.nodes = {Cube(perSide)};
        C3dModelResV1 model;
        ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm(f), perSide ? "hard.rsm" : "soft.rsm"));
        const CMeshNormalBuilder& mesh = *model.nodes[0]->mesh;
        ASSERT_EQ(mesh.faceNormals.size(), 12u);
        ASSERT_EQ(mesh.cornerNormals.size(), 36u);
        // Outward or inward, but the same for every face.
        float orientation = 0.0f;
        for (size_t face = 0; face < 12; ++face) {
            const Vector3 fn = mesh.faceNormals[face];
            for (int k = 0; k < 3; ++k) {
                const Vector3 p = mesh.vertices[mesh.faces[face].vertex[k]];
                const Vector3 n = mesh.cornerNormals[3 * face + k];
                EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-5f);
                if (perSide) {
                    EXPECT_NEAR(n.x, fn.x, 1e-6f);
                    EXPECT_NEAR(n.y, fn.y, 1e-6f);
                    EXPECT_NEAR(n.z, fn.z, 1e-6f);
                    EXPECT_NEAR(std::fabs(fn.x) + std::fabs(fn.y) + std::fabs(fn.z), 1.0f, 1e-6f);
                } else {
                    // The three sides at the corner, each counted once per triangle there.
                    const float along = (n.x * p.x + n.y * p.y + n.z * p.z) / std::sqrt(3.0f);
                    // A corner belongs to one or two triangles on each of its three sides, so the
                    // average leans a little. With weights 2, 1, 1 the value is 4 / (sqrt(6) *
                    // sqrt(3)) = 0.94, still above 0.9.
                    EXPECT_GT(std::fabs(along), 0.9f);
                    // Zero means not set yet. The first value fixes whether normals point out or
                    // in, and a product above 0 then demands the same sign from the rest.
                    if (orientation == 0.0f) orientation = along;
                    EXPECT_GT(along * orientation, 0.0f);
                }
            }
            // A corner of the side, which does as well as its middle: it lies in the same plane,
            // so its product with the unit normal is likewise 1 or -1.
            const Vector3 centre = mesh.vertices[mesh.faces[face].vertex[0]];
            const float out = fn.x * centre.x + fn.y * centre.y + fn.z * centre.z;
            if (orientation == 0.0f) orientation = out;
            EXPECT_GT(out * orientation, 0.0f);
        }
    }
}

TEST_F(ModelResTest, Version2Table) {
    for (uint8_t minor : {1, 2, 3}) {
        SCOPED_TRACE(static_cast<int>(minor));
        RsmFile f = SampleV2(minor);
        // Two groups are set; minor 1 yields the first alone, while minors 2 and 3 return both.
        f.nodes[0].faces[0].smoothGroups = {4, 9};
        f.rootNames = {"n", "other"};
        C3dModelResV2 model;
        const std::string name = "v" + std::to_string(minor) + ".rsm2";
        ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm2(f), name));
        EXPECT_EQ(model.majorVersion, 2u);
        EXPECT_EQ(model.frameCount, 60);
        EXPECT_EQ(model.shadeType, 1);
        EXPECT_EQ(model.alpha, 200);
        EXPECT_FLOAT_EQ(model.framesPerSecond, 30.0f);
        EXPECT_EQ(model.path, name);
        EXPECT_EQ(model.rootNames, (std::vector<std::string>{"n", "other"}));
        ASSERT_EQ(model.nodes.size(), 1u);
        auto& node = static_cast<C3dNodeResV2&>(*model.nodes[0]);
        EXPECT_EQ(node.alpha, 255);
        ASSERT_EQ(node.textures.size(), 1u);
        EXPECT_STREQ(node.textures[0]->name, "b.bmp");
        EXPECT_FLOAT_EQ(node.restMatrix.m[3][2], 7.0f);
        EXPECT_FLOAT_EQ(node.mesh->vertices[1].x, 1.0f);  // the rest matrix is not applied
        EXPECT_EQ(node.mesh->texVertices[0].color, 0x11223344u);
        EXPECT_EQ(node.mesh->faces[0].smoothGroups,
                  minor == 1 ? std::vector<int32_t>{4} : (std::vector<int32_t>{4, 9}));
        ASSERT_EQ(node.positionKeys.size(), 2u);
        EXPECT_FLOAT_EQ(node.positionKeys[1].spare, 5.0f);
        EXPECT_EQ(node.scaleKeys.size(), 1u);
        EXPECT_TRUE(node.rotationKeys.empty());
        EXPECT_EQ(node.texAnims.size(), minor == 3 ? 1u : 0u);
        EXPECT_TRUE(model.videoTextures.empty());
        ASSERT_EQ(model.volumeBoxes.size(), 1u);
        EXPECT_FLOAT_EQ(model.volumeBoxes[0]->size[0], 4.0f);  // never adjusted here
        EXPECT_EQ(model.volumeBoxes[0]->further[0], 0xAB);
        EXPECT_EQ(model.volumeBoxes[0]->further[191], 0xCD);
        EXPECT_EQ(model.volumeBoxes[0]->flag, 3);
    }
}

TEST_F(ModelResTest, Version2UnknownMinorLoadsEmpty) {
    RsmFile f = SampleV2(4);
    C3dModelResV2 model;
    // An unknown minor of version 2 counts as loaded but stays empty: frameCount is 0, not the
    // sample's 60. Success therefore does not mean that there are nodes, whereas version 1 refuses
    // minor 6 outright.
    ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm2(f), "v4.rsm2"));
    EXPECT_EQ(model.majorVersion, 2u);
    EXPECT_TRUE(model.nodes.empty());
    EXPECT_TRUE(model.volumeBoxes.empty());
    EXPECT_EQ(model.frameCount, 0);
    Bytes bad = tal::tools::BuildRsm2(f);
    bad[0] = 'X';
    EXPECT_FALSE(LoadBytes(model, bad, "bad.rsm2"));
    EXPECT_EQ(boxes, std::vector<std::string>{kNotModelFile});
}

TEST_F(ModelResTest, Version2FaceRecordLengths) {
    struct Case {
        int32_t length;
        std::vector<int32_t> written;
        std::vector<int32_t> groups;
    };
    // A face record has 20 bytes before its groups, and each group takes 4: 28 gives (28 - 20) / 4
    // = 2 groups, and 26 gives one with 2 bytes left over.
    const Case cases[] = {
        {20, {}, {}},
        {28, {3, 8}, {3, 8}},
        {26, {6}, {6}},  // a partial group is skipped
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        RsmFile f = SampleV2(2);
        f.nodes[0].faces[0].smoothGroups = c.written;
        f.nodes[0].faces[0].recordLength = c.length;
        f.nodes[0].parentName = "";
        C3dModelResV2 model;
        ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm2(f), "face" + std::to_string(i++) + ".rsm2"));
        EXPECT_EQ(model.nodes[0]->mesh->faces[0].smoothGroups, c.groups);
        EXPECT_EQ(model.nodes[0]->parentName, "");
        EXPECT_EQ(model.volumeBoxes.size(), 1u);  // the reader kept its place
    }
}

TEST_F(ModelResTest, Version2TextureAnimationKeepsTheLastEntryOfAnIndex) {
    RsmFile f = SampleV2(3);
    // Index 0 occurs twice. The later entry replaces the earlier one whole and is not merged with
    // it, so channel 0 of the first is gone and channels 1 and 3 remain.
    f.nodes[0].texAnims = {{0, {{0, {{0, 0.0f}, {10, 1.0f}}}}},
                           {2, {{4, {{0, 0.5f}}}}},
                           {0, {{1, {{0, 0.0f}, {10, 2.0f}}}, {3, {{0, 3.0f}}}}}};
    C3dModelResV2 model;
    ASSERT_TRUE(LoadBytes(model, tal::tools::BuildRsm2(f), "anim.rsm2"));
    auto& node = static_cast<C3dNodeResV2&>(*model.nodes[0]);
    ASSERT_EQ(node.texAnims.size(), 2u);
    const TexAnimChannels& first = node.texAnims.at(0);
    EXPECT_EQ(first.count(0), 0u);
    ASSERT_EQ(first.count(1), 1u);
    // Filled with -1 to show which channels get written. At frame 5, channel 1 is halfway between
    // 0 and 2 and gives 1, channel 3 has the single key 3, and channel 0 has no keys and is left
    // alone.
    float values[kTexAnimChannelCount] = {-1, -1, -1, -1, -1};
    EvaluateTexAnim(first, 5.0f, values);
    EXPECT_FLOAT_EQ(values[0], -1.0f);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    EXPECT_FLOAT_EQ(values[3], 3.0f);
    EXPECT_EQ(node.texAnims.at(2).at(4).size(), 1u);
}

TEST_F(ModelResTest, ResourceManagerCreatesModelsByExtension) {
    tal::Register3dResourceTypes();
    dir.Write("data/model/box.rsm", tal::tools::BuildRsm(SampleV1(5)));
    dir.Write("data/model/box.rsm2", tal::tools::BuildRsm2(SampleV2(3)));
    CResMgr& resources = CResMgr::GetInstance();
    auto* v1 = dynamic_cast<C3dModelResV1*>(resources.Get("Box.RSM"));
    auto* v2 = dynamic_cast<C3dModelResV2*>(resources.Get("box.rsm2"));
    ASSERT_NE(v1, nullptr);
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v1->path, "model\\box.rsm");
    EXPECT_EQ(v2->nodes.size(), 1u);
    EXPECT_EQ(resources.FindSlot("rsm"), 14);
    EXPECT_EQ(resources.FindSlot("rsm2"), 15);
    // textures=1 matches the one texture the node uses, not the two names in the file's table;
    // version 1 reports fps=0.
    EXPECT_EQ(tal::DescribeResource(*v1),
              "model v1 nodes=1 unparented=1 roots=1 vertices=3 faces=1 textures=1 boxes=2 videos=0 frames=120 fps=0 "
              "shade=2 alpha=77");
    EXPECT_EQ(tal::DescribeResource(*v2),
              "model v2 nodes=1 unparented=1 roots=1 vertices=3 faces=1 textures=1 boxes=1 videos=0 frames=60 fps=30 "
              "shade=1 alpha=200");
    // The manager is a singleton, so the models would outlive the test together with their
    // textures; v1 and v2 must not be used after this.
    resources.UnloadAll();
}

// Counts beyond the data, absurd sizes, indices beyond the tables: refused
// with a log line, nothing kept, nothing held in the texture cache.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
};

template <typename Model>
void ExpectRefused(tal::test::TempDir& dir, tal::test::NoticeCapture& notices, const Bytes& valid,
                   const std::vector<Damage>& cases, const std::string& ext) {
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = valid;
        c.apply(bytes);
        const std::string name = std::string(c.name) + ext;
        dir.Write("data/" + name, bytes);
        // Cleared so that the count below is this case's own: one notice per refusal.
        notices.log.clear();
        Model model;
        EXPECT_FALSE(model.Load(name.c_str()));
        EXPECT_TRUE(model.nodes.empty());
        EXPECT_TRUE(model.volumeBoxes.empty());
        EXPECT_EQ(notices.log.size(), 1u);
        EXPECT_EQ(CTexMgr::GetInstance().Count(), 0u);  // textures taken before the fault are handed back
    }
    // Cut at every byte: never read past the end.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        // Covers lengths 0 to size - 1, since the whole file would load. For the 551 bytes of
        // version 1 that is 551 loads, each into a fresh model.
        dir.Write("data/cut" + ext, Bytes(valid.begin(), valid.begin() + static_cast<ptrdiff_t>(cut)));
        Model model;
        EXPECT_FALSE(model.Load(("cut" + ext).c_str())) << cut;
    }
}

TEST_F(ModelResTest, Version1DamagedInput) {
    RsmFile f = SampleV1(5);
    const Bytes valid = tal::tools::BuildRsm(f);
    // Layout of the sample: 31-byte header, two names, root name, one node.
    ASSERT_EQ(I32At(valid, 31), 2);    // texture count
    // The offsets follow from fixed sizes: 31 + 4 + three names of 40 bytes = 155. These asserts
    // pin them, so that a change in the sample or the writer stops the test here instead of
    // damaging the wrong bytes.
    ASSERT_EQ(I32At(valid, 155), 1);   // node count
    ASSERT_EQ(I32At(valid, 239), 1);   // texture-index count
    ASSERT_EQ(I32At(valid, 335), 3);   // vertex count
    ASSERT_EQ(I32At(valid, 375), 3);   // texture-vertex count
    ASSERT_EQ(I32At(valid, 415), 1);   // face count
    ASSERT_EQ(I32At(valid, 443), 1);   // rotation-key count
    // A face takes 24 bytes and a rotation key 20: 415 + 4 + 24 = 443, then 443 + 4 + 20 = 467.
    ASSERT_EQ(I32At(valid, 467), 2);   // box count
    ASSERT_EQ(valid.size(), 551u);
    auto count = [](size_t at, uint32_t v) { return [at, v](Bytes& b) { PutU32(b, at, v); }; };
    // Large counts also strain the size arithmetic: 0x40000000 indices of 4 bytes make 2^32, which
    // is 0 in 32 bits and would pass a check done there. Byte 419 starts the face's first vertex
    // index and 425 its first texture-vertex index; 3 and 9 lie beyond the three entries of each
    // table.
    const std::vector<Damage> cases = {
        {"textures_huge", count(31, 0x7FFFFFFF)},  {"textures_negative", count(31, 0xFFFFFFFF)},
        {"nodes_huge", count(155, 100000)},        {"nodes_negative", count(155, 0x80000000)},
        {"indices_huge", count(239, 0x40000000)},  {"vertices_huge", count(335, 0x10000000)},
        {"vertices_negative", count(335, 0xFFFFFFF0)}, {"texvertices_huge", count(375, 1000)},
        {"faces_huge", count(415, 0x0CCCCCCD)},   {"keys_huge", count(443, 0x7FFFFFFF)},
        {"boxes_huge", count(467, 1000)},          {"boxes_negative", count(467, 0xFFFFFFFF)},
        {"face_vertex_beyond", [](Bytes& b) { b[419] = 3; }},
        {"face_texvertex_beyond", [](Bytes& b) { b[425] = 9; }},
    };
    ExpectRefused<C3dModelResV1>(dir, notices, valid, cases, ".rsm");

    // More vertices than 16-bit face indices reach.
    RsmFile big = f;
    // Indices run from 0 to 65535, so 65536 vertices are the most a face can reach, and one more
    // is refused. The same model object loads again after the refusal.
    big.nodes[0].vertices.assign(65537, {0.0f, 0.0f, 0.0f});
    C3dModelResV1 model;
    EXPECT_FALSE(LoadBytes(model, tal::tools::BuildRsm(big), "big.rsm"));
    big.nodes[0].vertices.resize(65536);
    EXPECT_TRUE(LoadBytes(model, tal::tools::BuildRsm(big), "edge.rsm"));
}

TEST_F(ModelResTest, Version2DamagedInput) {
    RsmFile f = SampleV2(3);
    const Bytes valid = tal::tools::BuildRsm2(f);
    ASSERT_EQ(I32At(valid, 19), 1);    // root-name count
    ASSERT_EQ(I32At(valid, 23), 1);    // root-name length
    ASSERT_EQ(I32At(valid, 28), 1);    // node count
    ASSERT_EQ(I32At(valid, 32), 1);    // node-name length
    ASSERT_EQ(I32At(valid, 37), 0);    // parent-name length
    ASSERT_EQ(I32At(valid, 41), 1);    // texture count
    ASSERT_EQ(I32At(valid, 45), 5);    // texture-name length
    // Names carry their length here: 45 + 4 + the 5 bytes of b.bmp = 54, and 48 bytes of matrix
    // then reach 102.
    ASSERT_EQ(I32At(valid, 102), 3);   // vertex count
    ASSERT_EQ(I32At(valid, 142), 3);   // texture-vertex count
    ASSERT_EQ(I32At(valid, 182), 1);   // face count
    ASSERT_EQ(I32At(valid, 186), 24);  // face record length
    ASSERT_EQ(I32At(valid, 214), 1);   // scale keys
    ASSERT_EQ(I32At(valid, 238), 0);   // rotation keys
    ASSERT_EQ(I32At(valid, 242), 2);   // position keys
    ASSERT_EQ(I32At(valid, 286), 1);   // texture-animation entries
    ASSERT_EQ(I32At(valid, 294), 1);   // channel count
    ASSERT_EQ(I32At(valid, 302), 2);   // key count
    ASSERT_EQ(I32At(valid, 322), 1);   // box count
    // One box of 232 bytes: the 40 of a version 1 box and the 192 further ones.
    ASSERT_EQ(valid.size(), 326u + 232u);
    auto count = [](size_t at, uint32_t v) { return [at, v](Bytes& b) { PutU32(b, at, v); }; };
    // boxes_huge asks for 2 where 1 is present, the smallest excess. face_short gives 12, less
    // than the 20 bytes before the groups. Byte 190 starts the face's first vertex index, and 3 is
    // one past the last vertex.
    const std::vector<Damage> cases = {
        {"roots_huge", count(19, 0x7FFFFFFF)},       {"root_length_huge", count(23, 0x7FFFFFF0)},
        {"root_length_negative", count(23, 0xFFFFFFFF)}, {"nodes_huge", count(28, 50)},
        {"name_length_huge", count(32, 600)},        {"parent_length_huge", count(37, 0x7FFFFFFF)},
        {"textures_huge", count(41, 0x20000000)},    {"texture_name_huge", count(45, 1000)},
        {"vertices_huge", count(102, 70000)},        {"texvertices_negative", count(142, 0x80000000)},
        {"faces_huge", count(182, 1000)},            {"face_short", count(186, 12)},
        {"face_beyond", count(186, 0x7FFFFFFF)},     {"scale_keys_huge", count(214, 0x7FFFFFFF)},
        {"position_keys_huge", count(242, 1000)},    {"anims_huge", count(286, 0x7FFFFFFF)},
        {"channels_huge", count(294, 0x7FFFFFFF)},   {"anim_keys_huge", count(302, 0x7FFFFFFF)},
        {"boxes_huge", count(322, 2)},               {"boxes_negative", count(322, 0xFFFFFFFF)},
        {"face_vertex_beyond", [](Bytes& b) { b[190] = 3; }},
    };
    ExpectRefused<C3dModelResV2>(dir, notices, valid, cases, ".rsm2");

    // Names longer than the format's 39 bytes are refused, 39 are taken.
    RsmFile longName = f;
    longName.nodes[0].name = std::string(40, 'x');
    C3dModelResV2 model;
    EXPECT_FALSE(LoadBytes(model, tal::tools::BuildRsm2(longName), "long.rsm2"));
    longName.nodes[0].name.resize(39);
    EXPECT_TRUE(LoadBytes(model, tal::tools::BuildRsm2(longName), "fits.rsm2"));
}

// A face naming a texture its node does not have keeps its model and its
// place among the faces; only that face lacks a texture of its own.
TEST_F(ModelResTest, AFaceBeyondItsNodesTexturesKeepsTheModel) {
    // Both versions behave alike here. A vertex index beyond its table refuses the whole file, as
    // the damage tests show; a texture slot beyond the node's list does not.
    for (const bool v2 : {false, true}) {
        SCOPED_TRACE(v2 ? "rsm2" : "rsm");
        RsmFile f = v2 ? SampleV2(3) : SampleV1(5);
        RsmNode& node = f.nodes[0];
        // Fourth corner for the second face, which uses vertex 3; without it that index would have
        // the file refused.
        node.vertices.push_back({1, 1, 0});
        node.texVertices.push_back({0x11223344, 1.0f, 1.0f});
        node.faces = {RsmFaceOf(0, 1, 2, 7, {1}), RsmFaceOf(1, 3, 2, 0, {1})};
        std::unique_ptr<C3dModelRes> model;
        if (v2) model = std::make_unique<C3dModelResV2>();
        else model = std::make_unique<C3dModelResV1>();
        dir.Write(v2 ? "data/beyond.rsm2" : "data/beyond.rsm", v2 ? tal::tools::BuildRsm2(f) : tal::tools::BuildRsm(f));
        ASSERT_TRUE(model->Load(v2 ? "beyond.rsm2" : "beyond.rsm"));
        const C3dNodeRes& loaded = *model->nodes.at(0);
        ASSERT_EQ(loaded.textures.size(), 1u);
        ASSERT_EQ(loaded.mesh->faces.size(), 2u);
        // The sample puts the face of texture 7 first; sorting swaps the two, and 7 stays as
        // stored instead of being replaced by a valid slot.
        EXPECT_EQ(loaded.mesh->faces[0].texture, 0);  // sorted by texture
        EXPECT_EQ(loaded.mesh->faces[1].texture, 7);
        EXPECT_EQ(loaded.mesh->faceNormals.size(), 2u);
        EXPECT_TRUE(notices.boxes.empty());
    }
}

}  // namespace
