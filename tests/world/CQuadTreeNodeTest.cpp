// The scene quadtree: model insertion by oriented box, stored boxes and the
// mouse ray's leaves.
#include "world/CQuadTreeNode.h"

#include "resource/C3dAttr.h"
#include "resource/CQuadTreeNodeRes.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

void ForEachLeaf(CQuadTreeNode& node, int depth, const std::function<void(CQuadTreeNode&)>& visit) {
    if (depth == CQuadTreeNode::kMaxDepth) return visit(node);
    for (auto& child : node.children) ForEachLeaf(*child, depth + 1, visit);
}

// A model whose oriented box is axis-aligned around a centre.
std::unique_ptr<C3dActor> BoxModel(Vector3 centre, float half, float low, float high) {
    auto model = std::make_unique<C3dActor>();
    model->box.centre = centre;
    model->box.halfExtents[0] = model->box.halfExtents[2] = half;
    model->box.halfExtents[1] = (high - low) / 2;
    model->box.axes[0] = {1, 0, 0};
    model->box.axes[1] = {0, 1, 0};
    model->box.axes[2] = {0, 0, 1};
    model->boundsMin = {centre.x - half, low, centre.z - half};
    model->boundsMax = {centre.x + half, high, centre.z + half};
    return model;
}

// A root over a 320 x 320 area from -160, as the world builds it.
void MakeRoot(CQuadTreeNode& root) {
    root.boxMin = {-160, 0, -160};
    root.boxMax = {159, 0, 159};
    root.Subdivide(0);
}

TEST(QuadTreeTest, AModelAcrossABoundaryIsInEveryLeafItOverlapsAndLeavesThemAll) {
    CQuadTreeNode root;
    MakeRoot(root);
    auto model = BoxModel({0, 0, 0}, 3, -10, 0);  // across the centre of the map
    for (auto& quadrant : root.children)
        if (OrientedBoxOverlapsBox(model->box, *quadrant)) quadrant->InsertModel(model.get(), 1);
    int leaves = 0, count = 0;
    ForEachLeaf(root, 0, [&](CQuadTreeNode& leaf) {
        ++leaves;
        count += static_cast<int>(leaf.models.size());
    });
    EXPECT_EQ(leaves, 1024);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(root.dirty);
    for (auto& quadrant : root.children) quadrant->RemoveModel(model.get(), 1);
    count = 0;
    ForEachLeaf(root, 0, [&](CQuadTreeNode& leaf) { count += static_cast<int>(leaf.models.size()); });
    EXPECT_EQ(count, 0);
}

TEST(QuadTreeTest, SeparatingAxes) {
    CQuadTreeNode node;
    node.boxMin = {0, -10, 0};
    node.boxMax = {10, 10, 10};
    auto inside = BoxModel({5, 0, 5}, 1, -1, 1);
    auto apart = BoxModel({20, 0, 5}, 1, -1, 1);
    EXPECT_TRUE(OrientedBoxOverlapsBox(inside->box, node));
    EXPECT_FALSE(OrientedBoxOverlapsBox(apart->box, node));
    // Turned 45 degrees about y, a box whose corner reaches over the edge overlaps.
    auto turned = BoxModel({12.5f, 0, 5}, 2, -1, 1);
    const float c = std::sqrt(0.5f);
    turned->box.axes[0] = {c, 0, c};
    turned->box.axes[2] = {-c, 0, c};
    EXPECT_TRUE(OrientedBoxOverlapsBox(turned->box, node)) << "reaches 12.5 - 2.83";
    turned->box.centre.x = 13.0f;
    EXPECT_FALSE(OrientedBoxOverlapsBox(turned->box, node));
}

TEST(QuadTreeTest, StoredBoxesReplaceTheComputedOnes) {
    CQuadTreeNodeRes stored;
    stored.Subdivide(0);
    std::function<void(CQuadTreeNodeRes&)> fill = [&](CQuadTreeNodeRes& n) {
        n.values = {10, 20, 30, -10, -20, -30, 10, 20, 30, 0, 0, 0};
        for (auto& child : n.children)
            if (child) fill(*child);
    };
    fill(stored);
    CWorld world;
    world.ground = std::make_unique<C3dGround15>();
    world.ground->SetSize(8, 8);
    world.storedSceneTree = &stored;
    auto tall = BoxModel({0, 0, 0}, 1, -500, 0);  // sticks far out of the stored range
    world.models.push_back(std::move(tall));
    world.BuildSceneTree();
    ForEachLeaf(world.sceneRoot, 0, [&](CQuadTreeNode& leaf) {
        EXPECT_EQ(leaf.boxMin.y, -20.0f);
        EXPECT_EQ(leaf.boxMax.y, 20.0f);
        EXPECT_EQ(leaf.dirty, 0);
    });
    world.models.clear();
    world.ClearSceneTree();
}

TEST(QuadTreeTest, ANarrowGroundStillHasAllLeavesAndFlatHeights) {
    CWorld world;
    world.ground = std::make_unique<C3dGround15>();
    world.ground->SetSize(3, 2);
    world.BuildSceneTree();
    int leaves = 0;
    int empty = 0;
    ForEachLeaf(world.sceneRoot, 0, [&](CQuadTreeNode& leaf) {
        ++leaves;
        // A leaf narrower than a cell names an empty cell rectangle: 0 to 0.
        if (leaf.groundCells[0] < leaf.groundCells[2] && leaf.groundCells[1] < leaf.groundCells[3]) return;
        ++empty;
        EXPECT_EQ(leaf.boxMin.y, 0.0f);
        EXPECT_EQ(leaf.boxMax.y, 0.0f);
    });
    EXPECT_EQ(leaves, 1024);
    EXPECT_GT(empty, 900);
    EXPECT_EQ(world.sceneRoot.boxMin.x, -15.0f);
    EXPECT_EQ(world.sceneRoot.boxMax.x, 14.0f);
    world.ClearSceneTree();
    EXPECT_EQ(world.sceneRoot.children[0], nullptr);
}

TEST(QuadTreeTest, ARayParallelToAnAxisUsesSevenTenthsOfTheSlab) {
    CQuadTreeNode box;
    box.centre = {0, 0, 0};
    box.halfSize = {10, 10, 10};
    SceneRayQuery query;
    query.direction = {0, 1, 0};
    query.origin = {8, -50, 0};  // 0.8 half sizes from the centre in x
    EXPECT_FALSE(query.HitsBox(box));
    query.origin = {6, -50, 0};
    EXPECT_TRUE(query.HitsBox(box));
    query.origin = {6, 50, 0};  // pointing away
    EXPECT_FALSE(query.HitsBox(box));

    // A ray (almost) straight down on a built tree collects the leaf under it.
    CQuadTreeNode root;
    MakeRoot(root);
    std::function<void(CQuadTreeNode&)> flat = [&](CQuadTreeNode& n) {
        n.boxMin.y = -5;
        n.boxMax.y = 5;
        n.centre.y = 0;
        n.halfSize = {n.boxMax.x - n.centre.x, 5, n.boxMax.z - n.centre.z};
        for (auto& child : n.children)
            if (child) flat(*child);
    };
    flat(root);
    Ray ray;
    ray.origin = {-155, -100, -155};
    ray.direction = {0.0001f, 1, 0.0001f};
    query.Run(ray, root);
    ASSERT_EQ(query.leaves.size(), 1u);
    EXPECT_EQ(query.leaves[0]->boxMin.x, -160.0f);
    EXPECT_EQ(query.leaves[0]->boxMin.z, -160.0f);
}

// The ray's cell is the nearest one it meets among the collected leaves'
// attribute cells; beyond the grid (a grid smaller than the ground) it
// meets none, rather than a cell of the edge.
TEST(QuadTreeTest, TheRaysCellIsTheFirstAttributeCellItMeets) {
    C3dAttr grid;
    grid.SetSize(10, 10);  // 50 x 50 units about the origin
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            for (float& h : grid.GetCell(column, row)->h) h = column >= 5 ? -20.0f : 0.0f;  // a step up
    CWorld world;
    world.ground = std::make_unique<C3dGround15>();
    world.ground->SetSize(20, 20);  // 200 x 200 units
    world.attr = &grid;
    world.BuildSceneTree();
    struct Case {
        Vector3 origin, direction;
        bool hit;
        int x, y;
    };
    const Case cases[] = {
        {{-12.0f, -100.0f, 3.0f}, {0.0001f, 1.0f, 0.0001f}, true, 2, 5},
        {{13.0f, -100.0f, -8.0f}, {0.0001f, 1.0f, 0.0001f}, true, 7, 3},
        // Slanting onto the raised half: met where it rises; a level plane
        // at the low cells' height would lie three cells on (column 8).
        {{-12.0f, -40.0f, 1.0f}, {0.6f, 0.8f, 0.0001f}, true, 5, 5},
        {{80.0f, -100.0f, 80.0f}, {0.0001f, 1.0f, 0.0001f}, false, 0, 0},
        {{-12.0f, -100.0f, 3.0f}, {0.0001f, -1.0f, 0.0001f}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.z << " toward " << c.direction.x);
        Ray ray;
        ray.origin = c.origin;
        ray.direction = Unit(c.direction);
        SceneRayQuery query;
        query.Run(ray, world.sceneRoot);
        int x = -1, y = -1;
        ASSERT_EQ(query.FindAttrCell(x, y), c.hit);
        if (c.hit) {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y));
        }
    }
    world.attr = nullptr;
    world.ClearSceneTree();
}

}  // namespace
