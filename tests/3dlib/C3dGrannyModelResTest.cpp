/*
 * Takes the model resource from file bytes to deformed vertices, using a fake display and a
 * temporary data directory. A test writes sample glb bytes under a .gr2 name, loads them by path,
 * then samples a pose and has mesh 0 written into a buffer the test lends. The number in the file
 * name picks the bone set, and that set picks the animations fetched through a process-wide bank.
 * Since the bank outlives each test, the fixture empties it on the way out.
 */
#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/GrannyAnimationBank.h"
#include "FakeDisplay.h"
#include "GltfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace gm = tal::model;
using tal::tools::GltfSample;
using tal::tools::WriteSampleGlb;

class GrannyTest : public FakeDisplay {
protected:
    // The model goes first, because a control played on its instance comes from an animation the
    // bank holds. The bank is a singleton, so its animations and the jobName callback would
    // otherwise carry over into the next test.
    void TearDown() override {
        model.Reset();
        GrannyAnimationBank::GetInstance().Release();
        GrannyAnimationBank::GetInstance().jobName = nullptr;
        FakeDisplay::TearDown();
    }

    bool LoadModel(const std::string& name, const GltfSample& sample = {}) {
        dir.Write("data/model/3dmob/" + name, WriteSampleGlb(sample));
        return model.Load(("model\\3dmob\\" + name).c_str());
    }

    // Deforms mesh 0 and returns its vertices; a null pose gives the rest positions. GetMeshData
    // writes into deformBuffer, so that is pointed at a local vector and cleared before returning,
    // or the model would keep a pointer into memory it does not own. maxDeformBytes / 32 is the
    // vertex count: 160 bytes give 5. The checks are EXPECT because ASSERT needs a function
    // returning void.
    std::vector<gm::PNT332Vertex> Body(const gm::WorldPose* pose) {
        std::vector<gm::PNT332Vertex> buffer(static_cast<size_t>(model.maxDeformBytes) / 32);
        model.deformBuffer = buffer.data();
        CTexture* texture = nullptr;
        const uint16_t* indices = nullptr;
        int triangles = 0;
        Matrix m;
        const gm::PNT332Vertex* v = model.GetMeshData(0, &texture, &indices, &triangles, &m, pose);
        EXPECT_EQ(v, buffer.data());
        EXPECT_EQ(triangles, 3);
        model.deformBuffer = nullptr;
        return buffer;
    }

    tal::test::TempDir dir{true};
    C3dGrannyModelRes model;
};

TEST_F(GrannyTest, LoadsTexturesMeshesAndRestPose) {
    ASSERT_TRUE(LoadModel("guildflag90_3.gr2"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(model.boneSet, 3);
    EXPECT_FLOAT_EQ(model.rangeValue, 1920.0f);
    EXPECT_FLOAT_EQ(model.boundsRadiusLow, 10.0f);
    EXPECT_EQ(model.bank, &GrannyAnimationBank::GetInstance());
    ASSERT_EQ(model.textureCount, 1);
    EXPECT_EQ(model.textures[0].name, "body.bmp");
    EXPECT_NE(model.textures[0].texture, nullptr);
    EXPECT_EQ(model.modelCount, 1);
    EXPECT_EQ(model.maxBoneCount, 2);
    EXPECT_EQ(model.maxDeformBytes, 5 * 32);
    EXPECT_EQ(model.vertexLayoutFlag, 4);
    EXPECT_EQ(model.GetTriangleCount(0), 3);
    // Mesh 0 is deformed, so it has no fixed vertices to hand out; mesh 1 is rigid, and
    // GetMeshData returns this same pointer for it below.
    EXPECT_EQ(model.GetRigidVertices(0), nullptr);
    EXPECT_NE(model.GetRigidVertices(1), nullptr);

    const gm::WorldPose* pose = model.SamplePose(0.0f, model.binding->instance.get());
    ASSERT_NE(pose, nullptr);
    std::vector<gm::PNT332Vertex> body = Body(nullptr);
    for (size_t i = 0; i < body.size(); ++i)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(body[i].position[c], tal::tools::kBodyPositions[i][c], 1e-5f);

    // The rigid hair mesh: its bone matrix goes to the attachment once set.
    HairAttachment hair;
    EXPECT_FALSE(model.FindHairPivot());
    model.hairAttachment = &hair;
    ASSERT_TRUE(model.FindHairPivot());
    EXPECT_EQ(hair.meshIndex, 1);
    CTexture* texture = nullptr;
    const uint16_t* indices = nullptr;
    int triangles = 0;
    Matrix m;
    EXPECT_EQ(model.GetMeshData(1, &texture, &indices, &triangles, &m, nullptr), model.GetRigidVertices(1));
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(triangles, 1);
    EXPECT_TRUE(hair.matrix.IsIdentity());
    // hair is a local, so the model must let go of it before TearDown resets the model.
    model.hairAttachment = nullptr;
}

// The number is read after the first underscore of the whole path, directories included: in
// 3d_mob\flag.gr2 the text after it is mob, which gives 0. At most four digits count, so 12345
// gives 1234. A path with no underscore is refused.
TEST_F(GrannyTest, BoneSetComesFromTheFirstUnderscore) {
    struct Case {
        const char* path;
        bool ok;
        int32_t set;
    } cases[] = {
        {"model\\3dmob\\guildflag90_1.gr2", true, 1},
        {"model\\3d_mob\\flag.gr2", true, 0},
        {"model\\3dmob\\a_12345.gr2", true, 1234},
        {"model\\3dmob\\a_x.gr2", true, 0},
        {"model\\3dmob\\flag.gr2", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int32_t set = -1;
        EXPECT_EQ(C3dGrannyModelRes::ParseBoneSet(c.path, &set), c.ok);
        if (c.ok) {
            EXPECT_EQ(set, c.set);
        }
    }
}

TEST_F(GrannyTest, FailedLoadsSayWhy) {
    EXPECT_FALSE(model.Load("model\\3dmob\\nounderscore.gr2"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(model.Load("model\\3dmob\\missing_2.gr2"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot find File : model\\3dmob\\missing_2.gr2");
    dir.Write("data/model/3dmob/junk_2.gr2", std::vector<uint8_t>(64, 0x5A));
    EXPECT_FALSE(model.Load("model\\3dmob\\junk_2.gr2"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
}

TEST_F(GrannyTest, BankLoadsPlaysAndFreesAnimations) {
    ASSERT_TRUE(LoadModel("mob_7.gr2", {1, false, 3}));
    dir.Write("data/model/3dmob_bone/7_attack.gr2", WriteSampleGlb({1, false, 3}));
    GrannyAnimationBank& bank = GrannyAnimationBank::GetInstance();
    gm::ModelInstance* inst = model.binding->instance.get();

    // Set 7 comes from mob_7 and slot 2 is attack, so the bank fetches 7_attack.gr2 and keeps it
    // in animations[7][2].
    gm::Control* control = model.PlayAnimation(2, inst, nullptr, 1);
    ASSERT_NE(control, nullptr);
    const gm::Animation* first = bank.animations[7][2];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bank.GetAnimation(7, 2), first);  // from the table the second time
    EXPECT_EQ(bank.path, "model\\3dmob_bone\\7_attack.gr2");

    std::vector<gm::PNT332Vertex> body = Body(model.SamplePose(1.0f, inst));
    EXPECT_NEAR(body[2].position[0], -1.0f, 1e-5f);
    EXPECT_NEAR(body[2].position[1], 1.0f, 1e-5f);

    // An existing control is only reactivated.
    gm::SetControlActive(control, false);
    EXPECT_EQ(model.PlayAnimation(2, inst, control, 1), control);
    EXPECT_TRUE(control->active);

    // Played out: freed by the sampling.
    model.SamplePose(2.5f, inst);
    EXPECT_EQ(gm::GetControlCount(*inst), 0u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GrannyTest, BankRefusals) {
    GrannyAnimationBank& bank = GrannyAnimationBank::GetInstance();
    dir.Write("data/model/3dmob_bone/1_move.gr2", WriteSampleGlb({}));
    dir.Write("data/model/3dmob_bone/4_dead.gr2", WriteSampleGlb({2, false, 3}));
    // 1_move.gr2 was written above, so set 1 is turned down by its number and not for want of a
    // file.
    EXPECT_EQ(bank.GetAnimation(1, 1), nullptr);  // bone set 1 never animates
    EXPECT_EQ(bank.GetAnimation(10, 1), nullptr);
    EXPECT_EQ(bank.GetAnimation(4, 5), nullptr);
    EXPECT_EQ(bank.GetAnimation(4, 2), nullptr);  // no such file
    EXPECT_EQ(bank.GetAnimation(0, 0), nullptr);  // no job name known
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(bank.GetAnimation(4, 3), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"This sample only supports single-animation files"});

    // Set 0 takes its file name from this callback, asked with job 1288, and looks in 3dmob
    // instead of 3dmob_bone.
    bank.jobName = [](int job) { return job == 1288 ? std::string("stand0.gr2") : std::string(); };
    EXPECT_EQ(bank.AnimationPath(0, 0), "model\\3dmob\\stand0.gr2");
    EXPECT_EQ(bank.AnimationPath(7, 4), "model\\3dmob_bone\\7_damage.gr2");
}

}  // namespace
