// The sample map that tests and the sample data share: every file it names
// loads through the resource manager, and its queries answer what the
// generator built.
#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/GrannyAnimationBank.h"
#include "3dlib/renderer/CRenderer.h"
#include "FakeDisplay.h"
#include "SampleMap.h"
#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CGndRes.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace tal::tools;

// Each test gets its own copy of the generated map in a temporary folder and reads it back through
// the real resource manager, on a fake display.
class SampleMapTest : public FakeDisplay {
protected:
    void SetUp() override {
        FakeDisplay::SetUp();
        // The files must exist before a test asks for a resource, since the manager loads them by
        // name from below data/.
        for (const auto& [name, bytes] : BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
    }
    void TearDown() override {
        // The manager and the animation bank are process-wide, so what they hold is dropped here,
        // before the base class takes the display away and before another test writes its own map.
        CResMgr::GetInstance().UnloadAll();
        GrannyAnimationBank::GetInstance().Release();
        FakeDisplay::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(SampleMapTest, WorldNamesGroundAttributesAndModelsThatAllLoad) {
    CResMgr& mgr = CResMgr::GetInstance();
    // The cast gives null both for a file that did not load and for one that loaded as another
    // type, so a single check covers the two.
    auto* world = dynamic_cast<C3dWorldRes*>(mgr.Get("sample.rsw"));
    ASSERT_NE(world, nullptr);
    // The following names come out of the world file itself. This checks that the files refer to
    // each other correctly, not just that each can be parsed.
    auto* ground = dynamic_cast<CGndRes*>(mgr.Get(world->groundFile.c_str()));
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->width, kSampleGroundCells);
    ASSERT_EQ(ground->textureNames.size(), 2u);
    auto* attr = dynamic_cast<C3dAttr*>(mgr.Get(world->attrFile.c_str()));
    ASSERT_NE(attr, nullptr);
    // Attribute cells are half as wide as ground cells, so there are twice as many along a side.
    EXPECT_EQ(attr->width, 2 * kSampleGroundCells);

    ASSERT_EQ(world->models.size(), static_cast<size_t>(kSampleModelCount));
    for (const auto& m : world->models) {
        auto* model = dynamic_cast<C3dModelRes*>(mgr.Get(m->modelFile.c_str()));
        ASSERT_NE(model, nullptr) << m->modelFile;
    }
    for (const std::string& t : ground->textureNames)
        EXPECT_NE(CTexMgr::GetInstance().GetTexture(t.c_str(), 0, 0), nullptr) << t;
    EXPECT_TRUE(boxes.empty());
}

// Heights interpolate the generator's corners (map space: up is negative);
// cell types follow its wall and water layout.
TEST_F(SampleMapTest, AttributeQueriesAnswerTheGeneratedValues) {
    auto* attr = dynamic_cast<C3dAttr*>(CResMgr::GetInstance().Get("sample.gat"));
    ASSERT_NE(attr, nullptr);
    // The middle cell starts at the middle ground corner, the top of the
    // hill; its centre's height is the mean of its corners.
    const int middle = kSampleGroundCells;
    // The attribute grid is twice as fine as the ground, so its middle index equals the ground's
    // full cell count, and halving that index gives the matching ground corner.
    const AttrCell* top = attr->GetCell(middle, middle);
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->h[0], SampleGroundHeight(middle / 2, middle / 2));
    EXPECT_FLOAT_EQ(top->h[0], -12.0f);
    float at[2];
    attr->CellToWorld(middle, middle, at);
    // CellToWorld answers the cell's corner, and 2.5 further on both axes is its centre. There the
    // four corner heights weigh a quarter each.
    EXPECT_NEAR(attr->GetHeight(at[0] + 2.5f, at[1] + 2.5f), (top->h[0] + top->h[1] + top->h[2] + top->h[3]) / 4, 0.01f);
    // The rows and columns lie on and beside the edges of the wall, its gap and the pond, where a
    // shift by one cell would change the type.
    for (int row : {0, 23, 24, kSampleWallGapRow, 45, 55, 79})
        for (int column : {kSampleWallColumn - 1, kSampleWallColumn, 44, 49, 50}) {
            EXPECT_EQ(attr->GetCell(column, row)->type, SampleCellType(column, row)) << column << "," << row;
            // The same cell is asked for again through its world position. That point lies on the
            // cell's edge, so a rounding error would answer the neighbour.
            attr->CellToWorld(column, row, at);
            EXPECT_EQ(attr->GetCellType(at[0], at[1]), SampleCellType(column, row)) << column << "," << row;
        }
    EXPECT_FALSE(attr->IsPassable(kSampleWallColumn, 30));
    EXPECT_TRUE(attr->IsPassable(kSampleWallColumn, kSampleWallGapRow));
    EXPECT_TRUE(attr->IsPassable(kSampleWallColumn, 0));
    EXPECT_EQ(SampleCellType(45, 45), 3) << "the pond";
    EXPECT_TRUE(boxes.empty());
}

// The skinned model animates, and its screen bounds follow the camera.
TEST_F(SampleMapTest, SkinnedModelAnimatesAndProjectsItsBounds) {
    auto* npc = dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().Get("npc_7.gr2"));
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(npc->binding, nullptr);
    auto* instance = npc->binding->instance.get();
    const auto* rest = npc->SamplePose(0.0f, instance);
    ASSERT_NE(rest, nullptr);
    // A copy is kept because the pose is sampled again on the same instance before the two are
    // compared.
    const std::vector<float> restWorld = rest->world;
    ASSERT_NE(npc->PlayAnimation(1, instance, nullptr, 1), nullptr);
    const auto* turned = npc->SamplePose(1.0f, instance);
    ASSERT_NE(turned, nullptr);
    EXPECT_NE(turned->world, restWorld);

    tal::test::FakeGpuDevice device;
    CRenderer renderer(&device, nullptr);
    renderer.SetSize(800, 600);
    // ProjectBounds gets no renderer as an argument, so the 800 x 600 one is installed as the
    // global and removed before this local object ends.
    g_renderer = &renderer;
    Matrix view, none;
    none.MakeTranslation(0, 0, 0);
    view.MakeTranslation(0, 0, 100.0f);
    float rect[5];
    // The view pushes the model 100 units away along the axis, so its bounds straddle x = 400, the
    // middle of the screen, and the fifth value is close to 1/100.
    EXPECT_TRUE(npc->ProjectBounds(rect, none, view, Vector3{0, 0, -100.0f}));
    EXPECT_LT(rect[0], 400.0f);
    EXPECT_GT(rect[2], 400.0f);
    EXPECT_LT(rect[1], rect[3]);
    EXPECT_NEAR(rect[4], 1.0f / 100.0f, 0.002f);
    // Far to the side: out of the screen.
    view.MakeTranslation(100000.0f, 100000.0f, 100.0f);
    EXPECT_FALSE(npc->ProjectBounds(rect, none, view, Vector3{0, 0, -100.0f}));
    g_renderer = nullptr;
}

}  // namespace
