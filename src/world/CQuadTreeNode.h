#pragma once
// The scene quadtree: the ground plane of the map cut into 4^5 = 1,024 leaf
// squares, each keeping an axis-aligned box, the placed models that overlap
// it and the rectangles of ground and attribute cells under it, so that the
// camera culls square by square and a mouse ray finds the cells it may hit.
// Heights grow downward; the tree keeps only their minimum and maximum.
#include "3dlib/Ray.h"
#include "3dlib/Vector3.h"

#include <array>
#include <memory>
#include <vector>

class C3dActor;
class C3dAttr;
class C3dGround15;
class CQuadTreeNodeRes;

class CQuadTreeNode {
public:
    static constexpr int kMaxDepth = 5;

    CQuadTreeNode() = default;
    ~CQuadTreeNode();
    CQuadTreeNode(const CQuadTreeNode&) = delete;
    CQuadTreeNode& operator=(const CQuadTreeNode&) = delete;

    // Height range -999999..999999, centre between the x and z ranges, then
    // the four quadrants down to depth 5.
    void Subdivide(int depth);
    // At depth 5 the leaf lists the model; above, each quadrant the model's
    // oriented box overlaps takes it.
    void InsertModel(C3dActor* model, int depth);
    // Every occurrence from every leaf under this node.
    void RemoveModel(C3dActor* model, int depth);
    void UpdateHeights(int depth);
    // The twelve box values of every node from the same place of a stored tree.
    void CopyBoxes(int depth, const CQuadTreeNodeRes& from);
    // Deletes the quadrants and everything under them.
    void Clear();
    // Marks this node and every ancestor.
    void MarkDirty();
    // The axis-aligned box as an oriented box (unit axes).
    OrientedBox Box() const;

    CQuadTreeNode* parent = nullptr;
    std::array<std::unique_ptr<CQuadTreeNode>, 4> children;
    Vector3 boxMin;
    Vector3 boxMax;
    Vector3 centre;
    Vector3 halfSize;
    int32_t dirty = 1;
    std::vector<C3dActor*> models;  // leaves only; not owned
    const C3dGround15* ground = nullptr;
    int32_t groundCells[4] = {};  // first x, first y, last x, last y
    const C3dAttr* attr = nullptr;
    int32_t attrCells[4] = {};

private:
    void SetQuadrantBoxes();
};

// Separating-axis test of a model's oriented box against a node's box.
bool OrientedBoxOverlapsBox(const OrientedBox& o, const CQuadTreeNode& node);

// The leaves a ray may hit, quadrants in order.
class SceneRayQuery {
public:
    void Run(const Ray& ray, const CQuadTreeNode& root);
    // The ray test of one node box (the slab taken at 0.7 of its half size
    // for a ray parallel to an axis).
    bool HitsBox(const CQuadTreeNode& node) const;
    // The attribute cell of the collected leaves that the ray meets first
    // (both triangles of each cell at its corner heights); false when the
    // ray meets none ahead of its origin.
    bool FindAttrCell(int& cellX, int& cellY) const;

    std::vector<const CQuadTreeNode*> leaves;
    Vector3 origin;
    Vector3 direction;
    float maxDistance = 999999.0f;

private:
    void Collect(const CQuadTreeNode& node, int depth);
};
