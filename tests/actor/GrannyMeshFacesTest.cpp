// Drawing a posed skinned model: one face list per textured mesh, every
// vertex projected and shaded from its normal.
#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/GrannyAnimationBank.h"
#include "3dlib/FakeDisplay.h"
#include "3dlib/renderer/CRenderer.h"
#include "GltfWriter.h"
#include "actor/GrannyMeshFaces.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GrannyMeshFacesTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        dir.Write("data/model/3dmob/npc_7.gr2", tal::tools::WriteSampleGlb({}));
        ASSERT_TRUE(model.Load("model\\3dmob\\npc_7.gr2"));
        view.MakeTranslation(0, 0, 50.0f);
    }
    void TearDown() override {
        faces.Release();
        renderer->ClearRenderLists();
        model.Reset();
        GrannyAnimationBank::GetInstance().Release();
        FakeRendererTest::TearDown();
    }

    // Faces queued with flags 0 (opaque, list 0).
    const std::vector<RPFace*>& Queued() const { return renderer->FaceList(CRenderer::ChooseList(0, 1)); }

    tal::test::TempDir dir{true};
    C3dGrannyModelRes model;
    GrannyMeshFaces faces;
    Matrix view;
};

// The body is textured and drawn; the rigid hair mesh has no texture and is
// skipped. Shade = trunc(clamp(n . L, 0, 1) x scale + floor); the body's
// normals all face +z.
TEST_F(GrannyMeshFacesTest, ShadesEveryVertexOfTheTexturedMeshes) {
    struct Case {
        Vector3 light;
        GrannyShading shading;
        uint32_t colour;
    };
    const Case cases[] = {
        {{0, 0, 1}, {128, 127, 255, true, nullptr}, 0xFFFFFFFF},
        {{0, 0, -1}, {128, 127, 255, true, nullptr}, 0xFF7F7F7F},
        {{0, 0.6f, 0.8f}, {128, 127, 255, true, nullptr}, 0xFFE5E5E5},  // 0.8 x 128 + 127 = 229.4
        {{0, 0, 1}, {100, 155, 40, false, nullptr}, 0x28FFFFFF},
        {{1, 0, 0}, {100, 155, 0, false, nullptr}, 0x009B9B9B},
    };
    faces.Allocate(&model);
    ASSERT_EQ(faces.MeshCount(), 2);
    for (const Case& c : cases) {
        renderer->ClearRenderLists();
        faces.Draw(&model, GrannyModelMatrix("npc_7.gr2", 0, {0, 0, 0}), view, c.light, c.shading);
        ASSERT_EQ(Queued().size(), 1u);
        const RPFace* face = Queued()[0];
        EXPECT_EQ(face, &faces.Face(0));
        EXPECT_EQ(face->vertexCount, 9);
        EXPECT_NE(face->texture, nullptr);
        for (int i = 0; i < face->vertexCount; ++i) EXPECT_EQ(face->vertices[i].diffuse, c.colour) << i;
    }
}

// The guild emblem goes on mesh 1, which has no texture of its own.
TEST_F(GrannyMeshFacesTest, EmblemTextureDrawsMeshOne) {
    faces.Allocate(&model);
    GrannyShading emblem{100, 155, 255, false, nullptr};
    emblem.mesh1Texture = model.textures[0].texture;
    faces.Draw(&model, GrannyModelMatrix("x.gr2", 0, {0, 0, 0}), view, {0, 0, 1}, emblem);
    ASSERT_EQ(Queued().size(), 2u);
    EXPECT_EQ(Queued()[1]->texture, emblem.mesh1Texture);
}

// The model stands upright (file y up, map y down), turned by its heading;
// "90" in the name lays it a quarter turn about X instead.
TEST_F(GrannyMeshFacesTest, ModelMatrixTurnsAndPlaces) {
    struct Case {
        const char* name;
        float angle;
        Vector3 in, out;
    };
    const Case cases[] = {
        {"npc.gr2", 0, {0, 1, 0}, {10, 19, 30}},     // up becomes -y
        {"npc.gr2", 0, {1, 0, 0}, {9, 20, 30}},      // half turn about X, then about Y
        {"npc.gr2", 90, {1, 0, 0}, {10, 20, 31}},
        {"flag90.gr2", 0, {0, 1, 0}, {10, 20, 29}},  // quarter turn about X, then half about Y
    };
    for (const Case& c : cases) {
        const Vector3 p = GrannyModelMatrix(c.name, c.angle, {10, 20, 30}).TransformPoint(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-4f) << c.name << " " << c.angle;
        EXPECT_NEAR(p.y, c.out.y, 1e-4f) << c.name << " " << c.angle;
        EXPECT_NEAR(p.z, c.out.z, 1e-4f) << c.name << " " << c.angle;
    }
}

TEST_F(GrannyMeshFacesTest, NothingWithoutAModel) {
    faces.Allocate(nullptr);
    EXPECT_EQ(faces.MeshCount(), 0);
    faces.Draw(nullptr, Matrix{}, view, {0, 0, 1}, {});
    C3dGrannyModelRes empty;
    faces.Draw(&empty, Matrix{}, view, {0, 0, 1}, {});
    EXPECT_TRUE(Queued().empty());
}

}  // namespace
