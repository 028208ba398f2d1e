/*
 * Checks the reading and the lighting of animated models. The load tests describe a file as an
 * RsxFile, spoil or vary a field, turn it into bytes with BuildRsx, write it to a temporary folder
 * and load it from there. The lighting tests skip files and build nodes by hand, then compare the
 * corner colours that ComputeNodeColors leaves in them. Both fixtures look at the message boxes
 * collected in boxes, since the number of messages is part of what is expected.
 */
#include "3dlib/C3dAnimModelRes.h"
#include "3dlib/CTexMgr.h"
#include "FakeDisplay.h"
#include "RsxWriter.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using tal::tools::BuildRsx;
using tal::tools::RsxFace;
using tal::tools::RsxFile;
using tal::tools::RsxNodeSpec;
using tal::tools::RsxTexVertex;

RsxFace RsxFaceOf(uint16_t a, uint16_t b, uint16_t c, uint16_t ta, uint16_t tb, uint16_t tc, int32_t group = 0) {
    RsxFace f;
    f.vertex[0] = a;
    f.vertex[1] = b;
    f.vertex[2] = c;
    f.texVertex[0] = ta;
    f.texVertex[1] = tb;
    f.texVertex[2] = tc;
    f.smoothGroup = group;
    return f;
}

// Two frames; a body with one triangle and per-frame texture vertices, and a
// head below it whose texture vertices are shared.
RsxFile Sample() {
    RsxFile rsx;
    // Version 1.3 is the one in the version test that carries scale, offset and alpha together, so
    // this sample covers the optional header fields at once.
    rsx.major = 1;
    rsx.minor = 3;
    rsx.scale = 2.5f;
    rsx.offset[0] = 1.0f;
    rsx.offset[1] = -2.0f;
    rsx.offset[2] = 3.0f;
    rsx.alpha = 200;
    rsx.mode = 7;
    rsx.frameCount = 2;
    rsx.rate = 33;
    // The load test writes skin.bmp but not missing.bmp, so the second name stands for a texture
    // whose file is absent.
    rsx.textures = {"skin.bmp", "missing.bmp"};
    rsx.rootName = "body";

    RsxNodeSpec body;
    body.name = "body";
    // Three references to two names: skin.bmp is used twice and missing.bmp once, which is where
    // the lock counts 2 and 1 in the load test come from.
    body.textureIndices = {0, 1, 0};
    // Frame 1 doubles the triangle, so its third vertex is (0, 2, 0) instead of (0, 1, 0) and a
    // mix-up of the frames shows.
    body.vertexFrames = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
    body.sharedTexVertices = 0;
    // Not shared, so there must be one array per frame, each with the same two entries.
    body.texVertexFrames = {{{0, 0.0f, 0.0f}, {0, 1.0f, 0.0f}}, {{0xFF00FF00, 0.5f, 0.5f}, {0, 0.25f, 0.75f}}};
    body.faces = {RsxFaceOf(0, 1, 2, 0, 1, 1, 5)};
    // Running values from 0xA0 to 0xA7 make a shifted or shortened copy of these bytes visible.
    for (uint8_t i = 0; i < 8; ++i) body.faces[0].kept[i] = static_cast<uint8_t>(0xA0 + i);

    RsxNodeSpec head;
    head.name = "head";
    head.parentName = "body";
    head.vertexFrames = {{{5, 5, 5}}, {{6, 6, 6}}};
    head.sharedTexVertices = 1;
    head.texVertexFrames = {{{0x11223344, 0.125f, 0.5f}}};
    // The head has one vertex and one texture vertex, so 0 is the sole valid index for its
    // corners.
    head.faces = {RsxFaceOf(0, 0, 0, 0, 0, 0)};
    rsx.nodes = {body, head};
    return rsx;
}

class AnimModelTest : public FakeDisplay {
protected:
    bool LoadFile(C3dAnimModelRes& model, const std::string& name, const std::vector<uint8_t>& bytes) {
        dir.Write("data/model/" + name, bytes);
        return model.Load(("model\\" + name).c_str());
    }
    int CorruptBoxes() const { return static_cast<int>(std::count(boxes.begin(), boxes.end(), "data corrupt")); }

    tal::test::TempDir dir{true};
};

TEST_F(AnimModelTest, ReadsHeaderTexturesFramesAndFaces) {
    dir.Write("data/texture/skin.bmp", tal::test::WriteBmp24(2, 2, {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));
    C3dAnimModelRes model;
    // Fatal on failure, because the checks below index into the nodes and frames.
    ASSERT_TRUE(LoadFile(model, "sample.rsx", BuildRsx(Sample())));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(model.mode, 7);
    EXPECT_EQ(model.frameCount, 2);
    EXPECT_EQ(model.rate, 33);
    EXPECT_FLOAT_EQ(model.scale, 2.5f);
    EXPECT_FLOAT_EQ(model.offset[1], -2.0f);
    EXPECT_EQ(model.alpha, 200);
    EXPECT_TRUE(model.path.empty());
    EXPECT_EQ(model.rootNames, std::vector<std::string>{"body"});
    ASSERT_EQ(model.nodes.size(), 2u);

    const C3dAnimNode& body = *model.nodes[0];
    EXPECT_EQ(body.model, &model);
    EXPECT_EQ(body.vertexCount, 3);
    EXPECT_EQ(body.texVertexCount, 2);
    EXPECT_EQ(body.faceCount, 1);
    EXPECT_EQ(body.textureCount, 3);
    ASSERT_EQ(body.frames.size(), 2u);
    EXPECT_EQ(body.frames[1].vertices[2], (Vector3{0, 2, 0}));
    ASSERT_EQ(body.frames[1].texVertices.size(), 2u);
    EXPECT_EQ(body.frames[1].texVertices[0].color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(body.frames[1].texVertices[1].v, 0.75f);
    const AnimFace& face = body.faces[0];
    EXPECT_EQ(face.vertex[1], 1);
    EXPECT_EQ(face.texVertex[2], 1);
    EXPECT_EQ(face.kept[7], 0xA7);
    EXPECT_EQ(face.smoothGroup, 5);
    // One face with three corners needs three colours; the lighting fills them later.
    EXPECT_EQ(body.cornerColors.size(), 3u);

    // Each reference fetches and locks the texture of its table name.
    ASSERT_EQ(body.textures.size(), 3u);
    EXPECT_EQ(body.textures[0], body.textures[2]);
    EXPECT_STREQ(body.textures[0]->name, "skin.bmp");
    EXPECT_EQ(body.textures[0]->lockCount.load(), 2);
    EXPECT_EQ(body.textures[1]->lockCount.load(), 1);  // the placeholder of a missing file

    // One shared texture-vertex array whatever the frame count.
    const C3dAnimNode& head = *model.nodes[1];
    EXPECT_EQ(head.sharedTexVertices, 1);
    ASSERT_EQ(head.frames[0].texVertices.size(), 1u);
    EXPECT_EQ(head.frames[0].texVertices[0].color, 0x11223344u);
    EXPECT_TRUE(head.frames[1].texVertices.empty());
    EXPECT_EQ(head.frames[1].vertices[0], (Vector3{6, 6, 6}));
    EXPECT_EQ(head.parent, model.nodes[0].get());
    EXPECT_EQ(body.children, std::vector<C3dAnimNode*>{model.nodes[1].get()});
    EXPECT_EQ(model.FindNode("head"), model.nodes[1].get());
    // Node names are compared with their case, unlike file names, where Walker.RSX finds
    // walker.rsx.
    EXPECT_EQ(model.FindNode("Head"), nullptr);

    // Reset lets the textures go back to the cache, which unloads them.
    model.Reset();
    EXPECT_TRUE(model.nodes.empty());
    // The body held both locks on skin.bmp; had Reset left one behind, the cache would still find
    // the texture.
    EXPECT_EQ(CTexMgr::GetInstance().FindTexture("skin.bmp"), nullptr);
    // Reset drops the nodes but keeps the root names that were read.
    EXPECT_EQ(model.rootNames.size(), 1u);
}

TEST_F(AnimModelTest, HeaderFieldsFollowTheVersion) {
    struct Case {
        uint8_t major, minor;
        float scale;
        float offsetX;
        int32_t alpha;
    };
    // Each case sets scale 4, offset 9 and alpha 17, so a result of 1, 0 or 255 is the default of
    // a field that the version does not carry.
    const Case cases[] = {
        {1, 1, 1.0f, 0.0f, 255},    // neither scale nor alpha
        {1, 2, 4.0f, 9.0f, 255},    // scale and offset only
        {1, 3, 4.0f, 9.0f, 17},     // all three
        {1, 4, 4.0f, 9.0f, 255},    // scale and offset, alpha only in 1.3
        {2, 3, 1.0f, 0.0f, 255},    // other majors carry none
        {0, 9, 1.0f, 0.0f, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        RsxFile rsx = Sample();
        rsx.major = c.major;
        rsx.minor = c.minor;
        rsx.scale = 4.0f;
        rsx.offset[0] = 9.0f;
        rsx.alpha = 17;
        C3dAnimModelRes model;
        ASSERT_TRUE(LoadFile(model, "v.rsx", BuildRsx(rsx)));
        EXPECT_FLOAT_EQ(model.scale, c.scale);
        EXPECT_FLOAT_EQ(model.offset[0], c.offsetX);
        EXPECT_EQ(model.alpha, c.alpha);
        // Fields that are wrongly read or skipped would shift all that follows, so finding both
        // nodes also confirms the length of the header.
        EXPECT_EQ(model.nodes.size(), 2u);
    }
}

TEST_F(AnimModelTest, CloneIsANewEmptyModel) {
    C3dAnimModelRes prototype;
    ASSERT_TRUE(LoadFile(prototype, "p.rsx", BuildRsx(Sample())));
    std::unique_ptr<CRes> fresh(prototype.Clone());
    auto* model = dynamic_cast<C3dAnimModelRes*>(fresh.get());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->nodes.empty());
    EXPECT_TRUE(model->rootNames.empty());
    // The prototype has loaded mode 7 and scale 2.5 by now; 2 and 1 are the defaults, so nothing
    // from the file reaches the clone.
    EXPECT_EQ(model->mode, 2);
    EXPECT_EQ(model->frameCount, 0);
    EXPECT_EQ(model->rate, 0);
    EXPECT_FLOAT_EQ(model->scale, 1.0f);
    EXPECT_EQ(model->alpha, 255);
}

TEST_F(AnimModelTest, ResourceManagerLoadsItUnderTheModelFolder) {
    // The manager is given the address of the prototype; being static, it outlives the local
    // manager.
    static C3dAnimModelRes prototype;
    CResMgr mgr;
    mgr.SetPrototype("rsx", &prototype);
    dir.Write("data/model/walker.rsx", BuildRsx(Sample()));
    auto* model = dynamic_cast<C3dAnimModelRes*>(mgr.Get("Walker.RSX"));
    ASSERT_NE(model, nullptr);
    // The request named neither the folder nor the right case: the manager adds the prefix and
    // turns the name to lower case.
    EXPECT_STREQ(model->GetName(), "model\\walker.rsx");
    EXPECT_EQ(model->nodes.size(), 2u);
    mgr.UnloadAll();
}

TEST_F(AnimModelTest, WrongMarkersRefuseTheFileWithOneMessage) {
    struct Case {
        const char* name;
        bool closing;
        size_t nodesKept;  // a wrong closing marker comes after the node was appended
    };
    // With the opening marker wrong, reading stops before node 0 is stored. With the closing
    // marker wrong, node 0 is already in the list, so one node stays although the load fails.
    const Case cases[] = {{"open.rsx", false, 0}, {"close.rsx", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        RsxFile rsx = Sample();
        (c.closing ? rsx.nodes[0].closeMarker : rsx.nodes[0].openMarker) = 0x12345679;
        rsx.nodes[1].openMarker = 0;  // a second damaged node adds no message
        C3dAnimModelRes model;
        EXPECT_FALSE(LoadFile(model, c.name, BuildRsx(rsx)));
        EXPECT_EQ(model.nodes.size(), c.nodesKept);
        EXPECT_TRUE(model.rootNames.empty());
        // Asked for again, the same file shows nothing more.
        EXPECT_FALSE(LoadFile(model, c.name, BuildRsx(rsx)));
        // Compared after both loads: two attempts on a file with two damaged nodes give a single
        // message.
        EXPECT_EQ(boxes, std::vector<std::string>{"data corrupt"});
    }
}

TEST_F(AnimModelTest, ParentsLinkToTheFirstNodeOfTheirNameAndNeverInALoop) {
    RsxFile rsx = Sample();
    RsxNodeSpec base = rsx.nodes[1];
    base.parentName.clear();
    // Copies the one-vertex head with a new name and parent, so the nodes differ in nothing but
    // their links.
    auto node = [&](const char* name, const char* parent) {
        RsxNodeSpec n = base;
        n.name = name;
        n.parentName = parent;
        return n;
    };
    // a, a (duplicate), b under a, orphan, self under itself, x <-> y.
    rsx.nodes = {node("a", ""),      node("a", ""),    node("b", "a"), node("orphan", "none"),
                 node("self", "self"), node("x", "y"), node("y", "x")};
    C3dAnimModelRes model;
    ASSERT_TRUE(LoadFile(model, "tree.rsx", BuildRsx(rsx)));
    auto& n = model.nodes;
    // With two nodes called a, the search returns the earlier one, and b hangs below that same
    // node; the duplicate gets no children.
    EXPECT_EQ(model.FindNode("a"), n[0].get());
    EXPECT_EQ(n[2]->parent, n[0].get());
    EXPECT_EQ(n[0]->children, std::vector<C3dAnimNode*>{n[2].get()});
    EXPECT_TRUE(n[1]->children.empty());
    // A parent name that no node carries leaves the node without a parent and does not fail the
    // load.
    EXPECT_EQ(n[3]->parent, nullptr);
    // A node that names itself is the shortest possible loop and gets no link in either direction.
    EXPECT_EQ(n[4]->parent, nullptr);
    EXPECT_TRUE(n[4]->children.empty());
    // x is linked first, so the link of y, which would close the loop, is dropped.
    EXPECT_EQ(n[5]->parent, n[6].get());
    EXPECT_EQ(n[6]->parent, nullptr);

    // The lighting routine walks the tree and ends.
    model.ComputeNodeColors(n[6].get(), kIdentityMatrix, 0, {0, 0, -1}, {1, 1, 1}, {0, 0, 0}, 0, 255);
    // The call started at y, so x can have turned white just by being reached as its child. With
    // the loop closed, the walk would never return.
    EXPECT_EQ(n[5]->cornerColors[0], 0xFFFFFFFFu);
}

TEST_F(AnimModelTest, DamagedFilesAreRefusedWithOneMessageEach) {
    using Edit = std::function<void(RsxFile&)>;
    struct Case {
        const char* what;
        Edit edit;
    };
    // Indices are tried one past their range: texture 2 of a table of two, vertex 3 of three,
    // texture vertex 2 of two. 30001 is one above the limit that still loads in the test below.
    // The huge counts also catch careless arithmetic: 1 << 30 entries of 4 bytes are 2^32 bytes,
    // which wraps to 0 in 32 bits.
    const Case cases[] = {
        {"texture count beyond the file", [](RsxFile& f) { f.textureCount = 1 << 30; }},
        {"negative texture count", [](RsxFile& f) { f.textureCount = -1; }},
        {"node count beyond the file", [](RsxFile& f) { f.nodeCount = 1 << 30; }},
        {"negative node count", [](RsxFile& f) { f.nodeCount = -2; }},
        {"no frames", [](RsxFile& f) { f.frameCount = 0; }},
        {"negative frames", [](RsxFile& f) { f.frameCount = -3; }},
        {"frames beyond the file", [](RsxFile& f) { f.frameCount = 1 << 30; }},
        {"frames of empty nodes beyond the file",
         [](RsxFile& f) {
             // A frame without vertices takes no bytes, so the size of the vertex data cannot
             // limit the count. These 1,048,576 frames have to be refused all the same.
             f.frameCount = 1 << 20;
             for (auto& n : f.nodes) n.vertexFrames.clear(), n.sharedTexVertices = 1;
         }},
        {"texture references beyond the file", [](RsxFile& f) { f.nodes[0].textureCount = 1 << 29; }},
        {"texture index below the table", [](RsxFile& f) { f.nodes[0].textureIndices[1] = -1; }},
        {"texture index past the table", [](RsxFile& f) { f.nodes[1].textureIndices = {2}; }},
        {"negative vertex count", [](RsxFile& f) { f.nodes[0].vertexCount = -1; }},
        {"more than 30,000 vertices", [](RsxFile& f) { f.nodes[0].vertexCount = 30001; }},
        {"vertices beyond the file", [](RsxFile& f) { f.nodes[1].vertexCount = 1000; }},
        {"negative texture-vertex count", [](RsxFile& f) { f.nodes[0].texVertexCount = -1; }},
        {"texture vertices beyond the file", [](RsxFile& f) { f.nodes[0].texVertexCount = 1 << 28; }},
        {"negative face count", [](RsxFile& f) { f.nodes[0].faceCount = -1; }},
        {"more than 30,000 faces", [](RsxFile& f) { f.nodes[1].faceCount = 30001; }},
        {"faces beyond the file", [](RsxFile& f) { f.nodes[1].faceCount = 100; }},
        {"face vertex past the vertices", [](RsxFile& f) { f.nodes[0].faces[0].vertex[2] = 3; }},
        {"face texture vertex past the array", [](RsxFile& f) { f.nodes[0].faces[0].texVertex[0] = 2; }},
        {"wrong opening marker", [](RsxFile& f) { f.nodes[1].openMarker = 0x78563412; }},
        {"wrong closing marker", [](RsxFile& f) { f.nodes[1].closeMarker = 0; }},
    };
    // Gives each damaged file a name of its own, since a file that was already reported shows no
    // second message.
    int fileNumber = 0;
    auto expectRefused = [&](const std::string& what, const std::vector<uint8_t>& bytes) {
        SCOPED_TRACE(what);
        boxes.clear();
        {
            // The inner block destroys the model before the lock counts are read, so they show
            // what is left after its destructor.
            C3dAnimModelRes model;
            EXPECT_FALSE(LoadFile(model, "bad" + std::to_string(fileNumber++) + ".rsx", bytes));
            EXPECT_TRUE(model.rootNames.empty());
        }
        EXPECT_EQ(boxes, std::vector<std::string>{"data corrupt"});
        // Nothing the refused model fetched stays held.
        for (const char* name : {"skin.bmp", "missing.bmp"}) {
            // Null is fine here, as the texture may have been unloaded or never fetched. One that
            // is still cached must have no locks left.
            if (CTexture* t = CTexMgr::GetInstance().FindTexture(name)) {
                EXPECT_EQ(t->lockCount.load(), 0) << name;
            }
        }
    };
    for (const Case& c : cases) {
        RsxFile rsx = Sample();
        c.edit(rsx);
        expectRefused(c.what, BuildRsx(rsx));
    }
    // Cut short at every byte. An empty file is not opened at all.
    const std::vector<uint8_t> whole = BuildRsx(Sample());
    // Runs up to one byte short of the whole file, so even a missing last byte has to be noticed.
    // The whole file is left out because it loads.
    for (size_t size = 1; size < whole.size(); ++size)
        expectRefused("cut at " + std::to_string(size), std::vector<uint8_t>(whole.begin(), whole.begin() + size));
    boxes.clear();
    C3dAnimModelRes model;
    EXPECT_FALSE(LoadFile(model, "empty.rsx", {}));
    EXPECT_FALSE(model.Load("model\\absent.rsx"));
    // Neither an empty nor an absent file is reported as corrupt; the load just returns false.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AnimModelTest, ThirtyThousandFacesAndVerticesStillLoadAndLight) {
    RsxFile rsx = Sample();
    // Must match the single vertex frame given to the node below.
    rsx.frameCount = 1;
    RsxNodeSpec big;
    big.name = "big";
    big.vertexFrames.resize(1);
    // Exactly at the limit, the counterpart of the refused 30001. The remainders keep the
    // coordinates small, from 0 to 6.
    for (int i = 0; i < C3dAnimModelRes::kMaxElements; ++i)
        big.vertexFrames[0].push_back({static_cast<float>(i % 7), static_cast<float>(i % 5), static_cast<float>(i % 3)});
    big.texVertexFrames = {{{0, 0, 0}}};
    // Neighbouring faces share vertices, and the remainder closes the ring: the last face uses
    // 29999, 0 and 1. Groups run from 0 to 31, so smooth shading has to keep many groups apart at
    // the shared vertices.
    for (int i = 0; i < C3dAnimModelRes::kMaxElements; ++i)
        big.faces.push_back(RsxFaceOf(static_cast<uint16_t>(i), static_cast<uint16_t>((i + 1) % 30000),
                                 static_cast<uint16_t>((i + 2) % 30000), 0, 0, 0, i % 32));
    // The root name is still body, which no node carries now; the load is expected to accept that.
    rsx.nodes = {big};
    C3dAnimModelRes model;
    ASSERT_TRUE(LoadFile(model, "big.rsx", BuildRsx(rsx)));
    C3dAnimNode* node = model.FindNode("big");
    ASSERT_NE(node, nullptr);
    model.ComputeNodeColors(node, kIdentityMatrix, 0, {0, 0, -1}, {1, 1, 1}, {0, 0, 0}, 2, 255);
    // Three corners for each of the 30,000 faces.
    EXPECT_EQ(node->cornerColors.size(), 90000u);
    EXPECT_TRUE(boxes.empty());
}

// Lighting: nodes built by hand, as the loader leaves them.
C3dAnimNode LitNode(std::vector<std::vector<Vector3>> frames, std::vector<ModelTexVertex> texVertices,
                    std::vector<AnimFace> faces) {
    C3dAnimNode node;
    for (auto& vertices : frames) node.frames.push_back({std::move(vertices), {}});
    // Frame 0 alone gets texture vertices, as in a loaded node with the shared flag set. The
    // caller must therefore pass at least one frame.
    node.frames[0].texVertices = std::move(texVertices);
    node.sharedTexVertices = 1;
    node.faces = std::move(faces);
    node.vertexCount = static_cast<int32_t>(node.frames[0].vertices.size());
    node.faceCount = static_cast<int32_t>(node.faces.size());
    // Sized before lighting, three per face, as a loaded node has it. The zeros match no expected
    // corner, so one that was left unwritten shows.
    node.cornerColors.assign(node.faces.size() * 3, 0);
    return node;
}

// With the defaults, the corners share texture vertex 0 and the face is in smoothing group 0.
AnimFace Tri(uint16_t a, uint16_t b, uint16_t c, int32_t group = 0, uint16_t ta = 0, uint16_t tb = 0, uint16_t tc = 0) {
    AnimFace f;
    f.vertex[0] = a;
    f.vertex[1] = b;
    f.vertex[2] = c;
    f.texVertex[0] = ta;
    f.texVertex[1] = tb;
    f.texVertex[2] = tc;
    f.smoothGroup = group;
    return f;
}

class AnimLightingTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::SetErrorMsgHandler([this](const std::string& text, int) {
            boxes.push_back(text);
            return 1;
        });
    }
    // The handler captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { tal::SetErrorMsgHandler(nullptr); }

    C3dAnimModelRes model;
    std::vector<std::string> boxes;
    // A face whose normal equals this vector gets the full diffuse colour; one at a right angle or
    // turned away gets none.
    const Vector3 light{0, 0, -1};
};

TEST_F(AnimLightingTest, UnlitAndUnknownShadeTypesGiveWhiteWithTheAlpha) {
    C3dAnimNode node = LitNode({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{}}, {Tri(0, 1, 2)});
    // Copied before the children are set, so the child has none of its own and the tree ends
    // there.
    C3dAnimNode child = node;
    node.children = {&child};
    model.ComputeNodeColors(&node, kIdentityMatrix, 0, light, {1, 1, 1}, {0, 0, 0}, 0, 128);
    // The alpha argument becomes the top byte: 128 is 0x80.
    EXPECT_EQ(node.cornerColors, (std::vector<uint32_t>(3, 0x80FFFFFF)));
    EXPECT_EQ(child.cornerColors, (std::vector<uint32_t>(3, 0x80FFFFFF)));
    // Shown once per model, not per node and frame.
    for (int i = 0; i < 3; ++i)
        model.ComputeNodeColors(&node, kIdentityMatrix, 0, light, {1, 1, 1}, {0, 0, 0}, 7, 255);
    EXPECT_EQ(child.cornerColors, (std::vector<uint32_t>(3, 0xFFFFFFFF)));
    // Three calls over two nodes meet the unknown type six times, yet one message is shown.
    EXPECT_EQ(boxes, std::vector<std::string>{"Invalid Shade Type"});
}

TEST_F(AnimLightingTest, FlatShadingLightsEachFaceByItsTransformedNormal) {
    // Frame 0: the normal (0, 0, -1) faces the light; frame 1 is the same
    // triangle mirrored in y, facing away.
    const std::vector<ModelTexVertex> tex = {{0, 0, 0}, {0xFF000000, 0, 0}};
    struct Case {
        const char* what;
        Matrix matrix;
        int frame;
        Vector3 diffuse, ambient;
        uint32_t plain, tinted;  // corners with a zero / non-zero texture-vertex colour
    };
    Matrix mirror;
    // Multiplying the normal (0, 0, -1) by this matrix would leave it unchanged and lit. The
    // expected dark result needs a normal that follows the moved corners, whose winding is
    // reversed.
    mirror.MakeScale(1, -1, 1);
    // In the first case red is 0.5 + 0.25 = 0.75, times 255 is 191.25, cut to 191 or 0xBF; green
    // and blue reach 0.5 and give 0x7F. Alpha 200 is 0xC8. The black texture-vertex colour halves
    // each channel, rounding up: 191 becomes 96 or 0x60. Facing away, the ambient part remains,
    // and 0.25 gives 63 or 0x3F.
    const Case cases[] = {
        {"lit", kIdentityMatrix, 0, {0.5f, 0.25f, 0}, {0.25f, 0.25f, 0.5f}, 0xC8BF7F7F, 0xC8604040},
        {"mirrored by the matrix", mirror, 0, {0.5f, 0.25f, 0}, {0.25f, 0.25f, 0.5f}, 0xC83F3F7F, 0xC8202040},
        {"mirrored frame", kIdentityMatrix, 1, {0.5f, 0.25f, 0}, {0.25f, 0.25f, 0.5f}, 0xC83F3F7F, 0xC8202040},
        {"capped at one", kIdentityMatrix, 0, {1, 1, 1}, {1, 1, 1}, 0xC8FFFFFF, 0xC8808080},
        {"never below zero", kIdentityMatrix, 0, {0, 0, 0}, {-1, 0.5f, -0.25f}, 0xC8007F00, 0xC8004000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        C3dAnimNode node = LitNode({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}}, tex,
                                   {Tri(0, 1, 2, 0, 0, 1, 0)});
        model.ComputeNodeColors(&node, c.matrix, c.frame, light, c.diffuse, c.ambient, 1, 200);
        // The middle corner uses texture vertex 1, the one with a non-zero colour; the outer two
        // use texture vertex 0.
        EXPECT_EQ(node.cornerColors, (std::vector<uint32_t>{c.plain, c.tinted, c.plain}));
    }
}

TEST_F(AnimLightingTest, SmoothShadingSumsNormalsWithinASmoothingGroup) {
    // Face 0 faces the light, face 1 (0, -1, 0) is edge-on; they share vertices 0 and 1.
    const uint32_t half = 0xFFB4B4B4;  // 1 / sqrt(2) of 255
    struct Case {
        int32_t secondGroup;
        std::vector<uint32_t> colours;
    };
    // The colours are listed by face: corners 0, 1, 2 and then 1, 0, 3. In one group the normals
    // at vertices 0 and 1 add up to (0, -1, -1); at unit length its share toward the light is
    // 0.7071, and 0.7071 times 255 is cut to 180 or 0xB4. Vertices 2 and 3 belong to one face each
    // and keep that face's own white or black.
    const Case cases[] = {
        {0, {half, half, 0xFFFFFFFF, half, half, 0xFF000000}},
        {1, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000}},
        {40, {half, half, 0xFFFFFFFF, half, half, 0xFF000000}},  // out of range: group 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondGroup);
        C3dAnimNode node = LitNode({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {{0, 0, 0}},
                                   {Tri(0, 1, 2), Tri(1, 0, 3, c.secondGroup)});
        model.ComputeNodeColors(&node, kIdentityMatrix, 0, light, {1, 1, 1}, {0, 0, 0}, 2, 255);
        EXPECT_EQ(node.cornerColors, c.colours);
    }
}

TEST_F(AnimLightingTest, DegenerateFacesAndBadFramesStayFinite) {
    // All three corners on one point: no normal, so the ambient colour alone.
    for (int shade : {1, 2}) {
        // The edges have no length, so the normal is zero, and bringing it to unit length must not
        // divide by that.
        C3dAnimNode node = LitNode({{{1, 1, 1}}}, {{0, 0, 0}}, {Tri(0, 0, 0)});
        model.ComputeNodeColors(&node, kIdentityMatrix, 0, light, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, shade, 255);
        // The ambient 0.5 times 255 is 127.5, cut to 0x7F; the full diffuse colour adds nothing.
        EXPECT_EQ(node.cornerColors, (std::vector<uint32_t>(3, 0xFF7F7F7F))) << shade;
        // A frame the node does not have leaves the corners white.
        model.ComputeNodeColors(&node, kIdentityMatrix, 5, light, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, shade, 255);
        // The corners held 0x7F from the call before, so the white was written by this call and is
        // not a leftover.
        EXPECT_EQ(node.cornerColors, (std::vector<uint32_t>(3, 0xFFFFFFFF))) << shade;
    }
}

}  // namespace
