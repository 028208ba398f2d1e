/*
 * Files screen rectangles in a tree of quadrants and finds the one under a point with the greatest
 * depth sum. Build splits the area, AddObject copies each entry into a leaf, FindAt searches the
 * leaves, and Reset empties the tree for the next round. A node has either all four children or
 * none, so testing the first one tells whether it is a leaf.
 */
#include "world/CActorPickNode.h"

#include "foundation/SaturatingInt.h"

namespace {

int Whole(float v) { return tal::SaturatingInt(v, static_cast<float>(1 << 30)); }

}  // namespace

CActorPickNode::~CActorPickNode() = default;

void PickEntry::GrowToMinimum(int minimum) {
    const int width = static_cast<int>(x2 - x1);
    // Width 6 with minimum 10 adds 2 on each side.
    if (width < minimum) {
        const float grow = static_cast<float>((minimum - width) / 2);
        x1 -= grow;
        x2 += grow;
    }
    const int height = static_cast<int>(y2 - y1);
    if (height < minimum) {
        const float grow = static_cast<float>((minimum - height) / 2);
        y1 -= grow;
        y2 += grow;
    }
}

CActorPickNode& GetActorPickRoot() {
    static CActorPickNode root;
    return root;
}

void CActorPickNode::Reset() {
    // Only the pointers go; records_ stays, so this node's next entries reuse the old records.
    entries.clear();
    for (auto& child : children) {
        if (child) child->Reset();
        child.reset();
    }
}

void CActorPickNode::Build(int depth, int l, int t, int r, int b) {
    Reset();
    left = l;
    top = t;
    right = r;
    bottom = b;
    if (depth <= 0) return;
    for (int i = 0; i < 4; ++i) {
        const std::array<int, 4> rect = ChildRect(i);
        children[static_cast<size_t>(i)] = std::make_unique<CActorPickNode>();
        children[static_cast<size_t>(i)]->Build(depth - 1, rect[0], rect[1], rect[2], rect[3]);
    }
}

std::array<int, 4> CActorPickNode::ChildRect(int i) const {
    // The far quadrants start one past the split so that none overlap. For 0 to 799 by 0 to 599
    // the split is 399, 299 and quadrant 2 is 400, 300, 799, 599.
    const int mx = (left + right) / 2, my = (top + bottom) / 2;
    switch (i) {
        case 0: return {left, top, mx, my};
        case 1: return {mx + 1, top, right, my};
        case 2: return {mx + 1, my + 1, right, bottom};
        default: return {left, my + 1, mx, bottom};
    }
}

int CActorPickNode::QuadrantOf(float x, float y) const {
    const int mx = (left + right) / 2, my = (top + bottom) / 2;
    const bool east = Whole(x) > mx, south = Whole(y) > my;
    if (!south) return east ? 1 : 0;
    return east ? 2 : 3;
}

bool CActorPickNode::Contains(const PickEntry& e, float x, float y) {
    return e.x1 < x && x < e.x2 && e.y1 < y && y < e.y2;
}

void CActorPickNode::AddObject(PickEntry* entry) {
    if (!entry) return;
    AddObject(*entry);
    // The entry must come from new, and the caller must not use it afterwards.
    delete entry;
}

void CActorPickNode::AddObject(const PickEntry& entry) {
    CActorPickNode* node = this;
    while (node->children[0]) node = node->children[static_cast<size_t>(node->QuadrantOf(entry.x1, entry.y1))].get();
    // Records past the entries are the earlier frames' spares.
    if (node->entries.size() == node->records_.size()) node->records_.emplace_back();
    // Growing a deque at its end leaves existing records in place, which the pointers in entries
    // depend on.
    PickEntry& record = node->records_[node->entries.size()];
    record = entry;
    node->entries.push_back(&record);
}

const PickEntry* CActorPickNode::FindAt(float x, float y) const {
    if (children[0]) {
        const int first = QuadrantOf(x, y);
        if (const PickEntry* hit = children[static_cast<size_t>(first)]->FindAt(x, y)) return hit;
        // Entries are filed by their top left corner alone, so one covering this point may sit in
        // another quadrant.
        for (int i = 0; i < 4; ++i) {
            if (i == first) continue;
            if (const PickEntry* hit = children[static_cast<size_t>(i)]->FindAt(x, y)) return hit;
        }
        return nullptr;
    }
    const PickEntry* best = nullptr;
    float bestSum = 0.0f;
    for (const auto& entry : entries) {
        if (!Contains(*entry, x, y)) continue;
        const float sum = entry->nearDepth + entry->farDepth;
        // On a tie the earlier entry stays, and a sum of 0 or less is never picked.
        if (sum > bestSum) {
            best = entry;
            bestSum = sum;
        }
    }
    return best;
}
