/*
 * Runs sample skinned models through loading, posing and vertex deformation, and checks the
 * numbers that come out. A sample is written as .glb bytes and read back into a File, whose
 * FileInfo supplies meshes, skeleton and animation. A local pose, at rest, edited by hand or
 * sampled from an animation control, is turned into a world pose, and a mesh binding connects that
 * pose to the body's vertices. Controls are sampled at the model clock, which has to be set first.
 * The last two tests feed in damaged or oversized files and expect a refusal with an error text.
 */
#include "resource/SkinnedModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GltfWriter.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::model {
namespace {

using tools::GltfSample;
using tools::WriteSampleGlb;

// The info pointer is obtained from file, so use it only while the object that owns file is alive.
struct Loaded {
    std::vector<uint8_t> bytes;
    std::unique_ptr<File> file;
    const FileInfo* info = nullptr;
};

Loaded Load(const GltfSample& sample = {}) {
    Loaded l;
    l.bytes = WriteSampleGlb(sample);
    std::string error;
    l.file = ReadEntireFileFromMemory(l.bytes.size(), l.bytes.data(), &error);
    // ASSERT needs a function returning void, so a failed load is recorded here with EXPECT and
    // the reader's error text.
    EXPECT_TRUE(l.file) << error;
    l.info = GetFileInfo(l.file.get());
    return l;
}

const Mesh& MeshNamed(const FileInfo& info, const std::string& name) {
    for (const Mesh& m : info.meshes)
        if (m.name == name) return m;
    ADD_FAILURE() << "no mesh " << name;
    // A reference has to be returned even after the failure, so the first mesh stands in; at()
    // throws if there is none.
    return info.meshes.at(0);
}

void ExpectPosition(const PNT332Vertex& v, float x, float y, float z) {
    EXPECT_NEAR(v.position[0], x, 1e-5f);
    EXPECT_NEAR(v.position[1], y, 1e-5f);
    EXPECT_NEAR(v.position[2], z, 1e-5f);
}

// Deforms the body with a pose built from the given local pose.
std::vector<PNT332Vertex> DeformBody(const FileInfo& info, const LocalPose& local) {
    const Skeleton& sk = *info.models[0].skeleton;
    auto world = NewWorldPose(sk.bones.size());
    BuildWorldPose(sk, 0, sk.bones.size(), local, nullptr, *world);
    const Mesh& body = MeshNamed(info, "body");
    // Source and target are the same skeleton, so the binding's indices fit the world pose built
    // above.
    auto binding = NewMeshBinding(body, sk, sk);
    std::vector<PNT332Vertex> out(GetMeshVertexCount(body));
    DeformVertices(body, GetMeshBindingToBoneIndices(*binding), GetWorldPoseComposite4x4Array(*world), out.size(),
                   out.data());
    return out;
}

TEST(SkinnedModel, FileInformationDescribesTheSample) {
    Loaded l = Load();
    const FileInfo& info = *l.info;
    ASSERT_EQ(info.textures.size(), 1u);
    const Texture& t = info.textures[0];
    EXPECT_EQ(t.fileName, "body.bmp");
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.height, 2);
    EXPECT_TRUE(TextureHasAlpha(t));
    std::vector<uint8_t> rgba(16);
    // Two pixels of four bytes make a row of 8, and two rows fill the 16 bytes.
    ASSERT_TRUE(CopyTextureImage(t, 2, 2, 8, rgba.data()));
    EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0}));
    // A 4 by 4 copy would need 64 bytes and the buffer has 16, so a size that differs from the
    // texture's must be refused before writing.
    EXPECT_FALSE(CopyTextureImage(t, 4, 4, 16, rgba.data()));

    ASSERT_EQ(info.models.size(), 1u);
    const Skeleton& sk = *info.models[0].skeleton;
    ASSERT_EQ(sk.bones.size(), 2u);
    EXPECT_EQ(sk.bones[0].name, "root");
    EXPECT_EQ(sk.bones[0].parent, -1);
    EXPECT_EQ(sk.bones[1].name, "arm");
    EXPECT_EQ(sk.bones[1].parent, 0);
    EXPECT_EQ(info.animations.size(), 1u);
    EXPECT_FLOAT_EQ(info.animations[0].duration, 2.0f);

    ASSERT_EQ(info.models[0].meshes.size(), 2u);
    const Mesh& body = MeshNamed(info, "body");
    EXPECT_FALSE(body.rigid);
    EXPECT_EQ(GetMeshVertexCount(body), 5u);
    ASSERT_EQ(GetMeshIndexCount(body), 9u);
    std::vector<uint16_t> idx(9);
    CopyMeshIndices16(body, idx.data());
    // Three indices per triangle: 0-1-4, 4-1-3 and 4-3-2, with vertex 4 shared by all three.
    EXPECT_EQ(idx, (std::vector<uint16_t>{0, 1, 4, 4, 1, 3, 4, 3, 2}));
    ASSERT_EQ(body.groups.size(), 1u);
    ASSERT_EQ(body.materialTextures.size(), 1u);
    // Compares addresses: the material has to refer to the texture held in info.textures, not to
    // an equal copy.
    EXPECT_EQ(body.materialTextures[body.groups[0].materialIndex], &info.textures[0]);

    const Mesh& hair = MeshNamed(info, "hair_pivot");
    EXPECT_TRUE(hair.rigid);
    EXPECT_EQ(hair.boneNames, std::vector<std::string>{"arm"});
    EXPECT_EQ(GetMeshIndexCount(hair), 3u);
    std::vector<PNT332Vertex> rigid(GetMeshVertexCount(hair));
    CopyMeshVertices(hair, rigid.data());
    ExpectPosition(rigid[0], 0.25f, 1.5f, 0);  // hung under arm, in model space at rest
}

TEST(SkinnedModel, RestPoseDeformsToBindPositions) {
    Loaded l = Load();
    const Skeleton& sk = *l.info->models[0].skeleton;
    auto local = NewLocalPose(sk.bones.size());
    BuildRestLocalPose(sk, *local);
    // At rest the bone transforms must cancel out, so the result is compared with the positions
    // the sample was written from.
    std::vector<PNT332Vertex> out = DeformBody(*l.info, *local);
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPosition(out[i], tools::kBodyPositions[i][0], tools::kBodyPositions[i][1], tools::kBodyPositions[i][2]);
        EXPECT_NEAR(out[i].normal[2], 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(out[3].uv[0], 1.0f);
    EXPECT_FLOAT_EQ(out[3].uv[1], 1.0f);
}

TEST(SkinnedModel, TurnedBoneMovesOnlyItsWeightedVertices) {
    Loaded l = Load();
    const Skeleton& sk = *l.info->models[0].skeleton;
    auto local = NewLocalPose(sk.bones.size());
    BuildRestLocalPose(sk, *local);
    // A quaternion holds the sine and cosine of half the angle; for 90 degrees both are those of
    // 45 degrees, sqrt(0.5).
    const float s = std::sqrt(0.5f);
    local->bones[1].rotation[2] = s;  // arm: 90 degrees about Z
    local->bones[1].rotation[3] = s;
    std::vector<PNT332Vertex> out = DeformBody(*l.info, *local);
    ExpectPosition(out[0], 0, 0, 0);
    ExpectPosition(out[1], 1, 0, 0);
    // The arm pivots at (0, 1). Vertex 2 rests at (0, 2), so its offset (0, 1) turns into (-1, 0)
    // and it lands on (-1, 1). Vertex 3 goes from (1, 2) to (-1, 2) in the same way.
    ExpectPosition(out[2], -1, 1, 0);
    ExpectPosition(out[3], -1, 2, 0);
    ExpectPosition(out[4], 0, 1, 0);  // on the joint: both bones agree
}

TEST(SkinnedModel, BindingMapsBonesByName) {
    Loaded l = Load();
    const Skeleton& sk = *l.info->models[0].skeleton;
    Skeleton other;
    other.bones.resize(3);
    other.bones[0].name = "tail";
    other.bones[1].name = "arm";
    other.bones[2].name = "root";
    // The body's bones are root, then arm. In the other skeleton these stand at 2 and 1, so a
    // binding that went by position would give 0 and 1.
    auto b = NewMeshBinding(MeshNamed(*l.info, "body"), sk, other);
    EXPECT_EQ(GetMeshBindingToBoneIndices(*b)[0], 2);
    EXPECT_EQ(GetMeshBindingToBoneIndices(*b)[1], 1);
}

TEST(SkinnedModel, AnimationSampledAtKeyTimes) {
    const float h = std::sqrt(0.5f);
    struct Case {
        float clock;
        // Zero repeats without end. The animation lasts 2 seconds, so clock 3 with 0 loops and
        // clock 5 with 3 loops both sample second 1, while clock 3 with 1 loop has run out.
        int loops;
        // At 0.5 seconds the arm is turned 45 degrees: the offset (0, 1) becomes (-h, h), and
        // adding the pivot (0, 1) gives (-h, 1 + h).
        float x, y;  // expected position of the arm's top-left vertex
    } cases[] = {
        {0.0f, 1, 0, 2},  {1.0f, 1, -1, 1},         {2.0f, 1, 0, 2},  {0.5f, 1, -h, 1 + h},
        {3.0f, 0, -1, 1}, {3.0f, 1, 0, 2} /* held at its last key */, {5.0f, 3, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << c.clock << " loops " << c.loops);
        Loaded l = Load();
        const Model& model = l.info->models[0];
        auto inst = InstantiateModel(model);
        const Skeleton& sk = *GetSourceSkeleton(*inst);
        Control* control = PlayControlledAnimation(0.0f, l.info->animations[0], *inst);
        SetControlLoopCount(control, c.loops);
        auto local = NewLocalPose(sk.bones.size());
        SetModelClock(*inst, c.clock);
        SampleModelAnimations(*inst, 0, sk.bones.size(), *local);
        std::vector<PNT332Vertex> out = DeformBody(*l.info, *local);
        ExpectPosition(out[2], c.x, c.y, 0);
        ExpectPosition(out[0], 0, 0, 0);
        // Freeing comes after sampling, or a control past its end could not be seen holding its
        // last key.
        FreeCompletedModelControls(*inst);
        // Reaching the end counts as finished: clock 2 with 1 loop frees the control, while 3
        // loops last until 6 and so clock 5 keeps it.
        bool finished = c.loops > 0 && c.clock >= 2.0f * static_cast<float>(c.loops);
        EXPECT_EQ(GetControlCount(*inst), finished ? 0u : 1u);
    }
}

TEST(SkinnedModel, InactiveAndFreedControlsLeaveTheRestPose) {
    Loaded l = Load();
    auto inst = InstantiateModel(l.info->models[0]);
    const Skeleton& sk = *GetSourceSkeleton(*inst);
    auto local = NewLocalPose(sk.bones.size());
    Control* control = PlayControlledAnimation(0.0f, l.info->animations[0], *inst);
    SetControlLoopCount(control, 0);
    SetModelClock(*inst, 1.0f);
    // At this clock the arm is turned 90 degrees, so a control that still had effect would put
    // vertex 2 at (-1, 1).
    SetControlActive(control, false);
    SampleModelAnimations(*inst, 0, sk.bones.size(), *local);
    ExpectPosition(DeformBody(*l.info, *local)[2], 0, 2, 0);
    SetControlActive(control, true);
    SampleModelAnimations(*inst, 0, sk.bones.size(), *local);
    ExpectPosition(DeformBody(*l.info, *local)[2], -1, 1, 0);
    FreeControl(control);
    EXPECT_EQ(GetControlCount(*inst), 0u);
    // The control pointer must not be used after FreeControl. Sampling without controls has to
    // overwrite the turned pose still held in local.
    SampleModelAnimations(*inst, 0, sk.bones.size(), *local);
    ExpectPosition(DeformBody(*l.info, *local)[2], 0, 2, 0);
}

// Replaces text in the JSON chunk of a .glb and re-frames the container.
std::vector<uint8_t> EditJson(const std::vector<uint8_t>& glb, const std::string& from, const std::string& to) {
    ByteReader r(glb.data(), glb.size());
    r.Skip(12);
    uint32_t jsonLen = r.U32();
    r.U32();
    // The JSON text begins at byte 20: 12 bytes of file header, then 4 each for the chunk's length
    // and type.
    std::string json(reinterpret_cast<const char*>(glb.data() + 20), jsonLen);
    size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first match is changed. Spaces then pad the text to a multiple of 4, as the
    // container requires of its chunks.
    if (at != std::string::npos) json.replace(at, from.size(), to);
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> rest(glb.begin() + 20 + jsonLen, glb.end());
    ByteWriter w;
    w.Raw("glTF", 4);
    w.U32(2);
    // Both lengths are worked out again from the edited text, so that a case fails for its edit
    // and not for a stale length.
    w.U32(static_cast<uint32_t>(12 + 8 + json.size() + rest.size()));
    w.U32(static_cast<uint32_t>(json.size()));
    w.Raw("JSON", 4);
    w.Raw(json);
    w.Raw(rest.data(), rest.size());
    return w.Bytes();
}

TEST(SkinnedModel, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = WriteSampleGlb({});
    // Byte 4 begins the little-endian version, and byte 11 is the top byte of the total length, so
    // 0x7F there claims about 2 GB. The "missing accessor" edit puts a 9 in front of the index
    // that follows, and "not json" swaps the first opening brace.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(200, 0xAB)},
        {"wrong magic", [&] { auto b = good; b[0] = 'x'; return b; }()},
        {"wrong version", [&] { auto b = good; b[4] = 7; return b; }()},
        {"absurd length", [&] { auto b = good; b[11] = 0x7F; return b; }()},
        {"absurd count", EditJson(good, "\"count\":5", "\"count\":500000")},
        {"accessor beyond its view", EditJson(good, "\"bufferView\":0,", "\"bufferView\":0,\"byteOffset\":999999,")},
        {"missing accessor", EditJson(good, "\"POSITION\":", "\"POSITION\":9")},
        {"joint cycle", EditJson(good, "\"children\":[3]", "\"children\":[0]")},
        {"not json", EditJson(good, "{", "[")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadEntireFileFromMemory(c.bytes.size(), c.bytes.data(), &error));
        EXPECT_FALSE(error.empty());
    }
    // Covers each proper prefix, from no bytes to one short of the whole; ASSERT stops at the
    // first that loads.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        ASSERT_FALSE(ReadEntireFileFromMemory(n, good.data(), &error)) << "truncated at " << n;
    }
}

TEST(SkinnedModel, MeshesBeyondSixteenBitIndicesAreRefused) {
    GltfSample big;
    big.rigidVertexCount = 70000;
    std::vector<uint8_t> bytes = WriteSampleGlb(big);
    std::string error;
    EXPECT_FALSE(ReadEntireFileFromMemory(bytes.size(), bytes.data(), &error));
    EXPECT_NE(error.find("65535"), std::string::npos) << error;

    // The limit itself is allowed: 65535 vertices need indices 0 to 65534.
    big.rigidVertexCount = 65535;
    bytes = WriteSampleGlb(big);
    EXPECT_TRUE(ReadEntireFileFromMemory(bytes.size(), bytes.data(), &error)) << error;
}

}  // namespace
}  // namespace tal::model
