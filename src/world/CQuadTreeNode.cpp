/*
 * Divides a map's x-z plane into a fixed-depth tree whose leaves hold models and refer to
 * rectangles of ground and attribute cells, and finds which leaves and which attribute cell a ray
 * meets. Subdivide builds the tree with open heights, or CopyBoxes takes ready boxes from a
 * resource tree. Putting a model into a leaf or taking it out marks the way up to the root dirty,
 * and UpdateHeights then follows the dirty children down to refit the leaves. A ray query gathers
 * leaves by these boxes in Run, which must come before FindAttrCell.
 */
#include "world/CQuadTreeNode.h"

#include "resource/C3dAttr.h"
#include "resource/CQuadTreeNodeRes.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kOpenLow = -999999.0f;
constexpr float kOpenHigh = 999999.0f;
// Boxes that merely touch still count as overlapping: a gap must exceed this to separate them.
constexpr float kSeparation = 1e-6f;

float Component(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

CQuadTreeNode::~CQuadTreeNode() = default;

void CQuadTreeNode::Clear() {
    for (auto& child : children) child.reset();
}

// The marks must reach the root, because UpdateHeights descends only into dirty children.
void CQuadTreeNode::MarkDirty() {
    for (CQuadTreeNode* node = this; node; node = node->parent) node->dirty = 1;
}

OrientedBox CQuadTreeNode::Box() const {
    OrientedBox box;
    box.centre = (boxMin + boxMax) * 0.5f;
    box.halfExtents[0] = (boxMax.x - boxMin.x) * 0.5f;
    box.halfExtents[1] = (boxMax.y - boxMin.y) * 0.5f;
    box.halfExtents[2] = (boxMax.z - boxMin.z) * 0.5f;
    box.axes[0] = {1, 0, 0};
    box.axes[1] = {0, 1, 0};
    box.axes[2] = {0, 0, 1};
    return box;
}

// Needs centre set and all four children made. Bit 0 of the index picks the high x half and bit 1
// the high z half: for a box of 0 to 100 both ways, quadrant 1 gets x 50 to 100 and z 0 to 50.
void CQuadTreeNode::SetQuadrantBoxes() {
    const float cx = centre.x, cz = centre.z;
    const float xs[4][2] = {{boxMin.x, cx}, {cx, boxMax.x}, {boxMin.x, cx}, {cx, boxMax.x}};
    const float zs[4][2] = {{boxMin.z, cz}, {boxMin.z, cz}, {cz, boxMax.z}, {cz, boxMax.z}};
    for (int i = 0; i < 4; ++i) {
        CQuadTreeNode& q = *children[static_cast<size_t>(i)];
        q.parent = this;
        q.boxMin.x = xs[i][0];
        q.boxMax.x = xs[i][1];
        q.boxMin.z = zs[i][0];
        q.boxMax.z = zs[i][1];
    }
}

void CQuadTreeNode::Subdivide(int depth) {
    boxMin.y = kOpenLow;
    boxMax.y = kOpenHigh;
    centre = {(boxMin.x + boxMax.x) * 0.5f, 0.0f, (boxMin.z + boxMax.z) * 0.5f};
    halfSize = {boxMax.x - centre.x, boxMax.y, boxMax.z - centre.z};
    if (depth >= kMaxDepth) return;
    for (auto& child : children) child = std::make_unique<CQuadTreeNode>();
    SetQuadrantBoxes();
    for (auto& child : children) child->Subdivide(depth + 1);
}

// A model across a border enters every leaf it overlaps. Leaves keep the bare pointer and
// UpdateHeights reads through it, so a model has to be removed before it is deleted.
void CQuadTreeNode::InsertModel(C3dActor* model, int depth) {
    if (!model) return;
    if (depth >= kMaxDepth) {
        models.push_back(model);
        MarkDirty();
        return;
    }
    for (auto& child : children)
        if (child && OrientedBoxOverlapsBox(model->box, *child)) child->InsertModel(model, depth + 1);
}

// Visits every leaf without testing boxes, so the model is found even if its box has changed since
// it was inserted.
void CQuadTreeNode::RemoveModel(C3dActor* model, int depth) {
    if (depth < kMaxDepth) {
        for (auto& child : children)
            if (child) child->RemoveModel(model, depth + 1);
        return;
    }
    const size_t before = models.size();
    std::erase(models, model);
    if (models.size() != before) MarkDirty();
}

void CQuadTreeNode::UpdateHeights(int depth) {
    dirty = 0;
    if (depth < kMaxDepth) {
        for (auto& child : children)
            if (child && child->dirty) child->UpdateHeights(depth + 1);
        return;
    }
    // Without ground the range starts as 0 to 0, so height 0 is then always inside the leaf's box.
    float groundLow = 0.0f, groundHigh = 0.0f;
    if (ground)
        ground->GetHeightRange(CellRect{groundCells[0], groundCells[1], groundCells[2], groundCells[3]}, groundLow,
                               groundHigh);
    // Starts inverted so that a leaf without attributes adds nothing to the min and max below.
    float attrLow = kOpenHigh, attrHigh = kOpenLow;
    if (attr) attr->GetHeightRange(AttrRect{attrCells[0], attrCells[1], attrCells[2], attrCells[3]}, attrLow, attrHigh);
    float low = std::min(groundLow, attrLow), high = std::max(groundHigh, attrHigh);
    for (const C3dActor* model : models) {
        if (!model) continue;
        low = std::min(low, model->boundsMin.y);
        high = std::max(high, model->boundsMax.y);
    }
    // The leaf takes its range; its ancestors widen to it.
    boxMin.y = low;
    boxMax.y = high;
    // Starts at the leaf itself to renew its centre and half size too. Ancestors only widen: one
    // at 0 to 30 above a leaf at -10 to 20 becomes -10 to 30, centre 10, half size 20. Those still
    // open from Subdivide stay open.
    for (CQuadTreeNode* node = this; node; node = node->parent) {
        node->boxMin.y = std::min(node->boxMin.y, low);
        node->boxMax.y = std::max(node->boxMax.y, high);
        node->centre.y = (node->boxMin.y + node->boxMax.y) * 0.5f;
        node->halfSize = {node->boxMax.x - node->centre.x, node->boxMax.y - node->centre.y,
                          node->boxMax.z - node->centre.z};
    }
}

void CQuadTreeNode::CopyBoxes(int depth, const CQuadTreeNodeRes& from) {
    using V = CQuadTreeNodeRes;
    dirty = 0;
    const auto& v = from.values;
    boxMax = {v[V::kMaxX], v[V::kMaxY], v[V::kMaxZ]};
    boxMin = {v[V::kMinX], v[V::kMinY], v[V::kMinZ]};
    halfSize = {v[V::kHalfX], v[V::kHalfY], v[V::kHalfZ]};
    centre = {v[V::kCentreX], v[V::kCentreY], v[V::kCentreZ]};
    if (depth >= kMaxDepth) return;
    for (size_t i = 0; i < 4; ++i)
        if (children[i] && from.children[i]) children[i]->CopyBoxes(depth + 1, *from.children[i]);
}

// Separating axis test: the boxes are apart if their projections leave a gap on one of 15 axes,
// the three of each box and the nine cross products of their edges.
bool OrientedBoxOverlapsBox(const OrientedBox& o, const CQuadTreeNode& node) {
    const Vector3 bCentre = (node.boxMin + node.boxMax) * 0.5f;
    const float bHalf[3] = {(node.boxMax.x - node.boxMin.x) * 0.5f, (node.boxMax.y - node.boxMin.y) * 0.5f,
                            (node.boxMax.z - node.boxMin.z) * 0.5f};
    const Vector3 bAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector3 between = bCentre - o.centre;
    auto separates = [&](const Vector3& axis) {
        float ro = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ro += std::fabs(o.halfExtents[i] * Dot(o.axes[i], axis));
            rb += bHalf[i] * std::fabs(Component(axis, i));
        }
        return std::fabs(Dot(between, axis)) - (ro + rb) > kSeparation;
    };
    for (const Vector3& axis : o.axes)
        if (separates(axis)) return false;
    for (const Vector3& axis : bAxes)
        if (separates(axis)) return false;
    // Parallel edges give a zero cross product; every projection is then 0, which never exceeds
    // the tolerance, so such an axis separates nothing.
    for (const Vector3& a : o.axes)
        for (const Vector3& b : bAxes)
            if (separates(Cross(a, b))) return false;
    return true;
}

// The root's own box is not tested. The leaves are kept as pointers into the tree, in child order
// rather than by distance, and must not outlive it.
void SceneRayQuery::Run(const Ray& ray, const CQuadTreeNode& root) {
    leaves.clear();
    origin = ray.origin;
    direction = ray.direction;
    maxDistance = 999999.0f;
    for (const auto& quadrant : root.children)
        if (quadrant && HitsBox(*quadrant)) Collect(*quadrant, 1);
}

void SceneRayQuery::Collect(const CQuadTreeNode& node, int depth) {
    if (depth >= CQuadTreeNode::kMaxDepth) {
        leaves.push_back(&node);
        return;
    }
    for (const auto& child : node.children)
        if (child && HitsBox(*child)) Collect(*child, depth + 1);
}

// Clips the ray against the box's three pairs of planes, keeping the latest entry and earliest
// exit. With centre 10, half size 2, origin 0 and direction 1 on an axis, it enters at 8 and
// leaves at 12.
bool SceneRayQuery::HitsBox(const CQuadTreeNode& node) const {
    float nearest = -999999.0f, farthest = 999999.0f;
    for (int i = 0; i < 3; ++i) {
        const float c = Component(node.centre, i), h = Component(node.halfSize, i);
        const float d = c - Component(origin, i), r = Component(direction, i);
        // A ray nearly parallel to the planes would divide by almost zero, so its origin's offset
        // is compared instead.
        if (std::fabs(r) > 0.00001f) {
            const float t1 = (d + h) / r, t2 = (d - h) / r;
            nearest = std::max(nearest, std::min(t1, t2));
            farthest = std::min(farthest, std::max(t1, t2));
            if (nearest > farthest || farthest < 0.0f) return false;
        } else if (d < -0.7f * h || d > 0.7f * h) {
            return false;
        }
    }
    // With the origin inside the box the entry is not positive, so the exit distance is held
    // against the limit.
    return nearest > 0.0f ? nearest <= maxDistance : farthest <= maxDistance;
}

bool SceneRayQuery::FindAttrCell(int& cellX, int& cellY) const {
    Ray ray;
    ray.origin = origin;
    ray.direction = direction;
    // The t > 0 condition drops triangles behind the ray's origin.
    const C3dAttr::TriangleTest test = [&ray](const float a[3], const float b[3], const float c[3], float& t) {
        float u = 0.0f, v = 0.0f;
        return RayTriangleIntersect(ray, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}, u, v, t) != 0 &&
               t > 0.0f;
    };
    float best = C3dAttr::kNoHit;
    for (const CQuadTreeNode* leaf : leaves) {
        const C3dAttr* attr = leaf->attr;
        if (!attr || attr->width <= 0 || attr->height <= 0) continue;
        // The leaf's rectangle may reach past the grid's edge; outside cells
        // would answer 0, the nearest distance of all.
        const int x0 = std::max(leaf->attrCells[0], 0), x1 = std::min(leaf->attrCells[2], attr->width - 1);
        const int y0 = std::max(leaf->attrCells[1], 0), y1 = std::min(leaf->attrCells[3], attr->height - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float t = attr->IntersectCell(test, x, y);
                // Leaves come in no order of distance, so all their cells are compared; on a tie
                // the first one stays. Without a hit cellX and cellY are left unchanged.
                if (t < best) best = t, cellX = x, cellY = y;
            }
    }
    return best < C3dAttr::kNoHit;
}
