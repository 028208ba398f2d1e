#pragma once
// The scene-tree boxes a world description may carry: a full tree of depth 5
// (1,365 nodes) in depth-first order, twelve floats per node. The world's
// scene tree copies them in place of computing its own.
#include "foundation/ByteReader.h"
#include "resource/CFile.h"

#include <array>
#include <memory>

class CQuadTreeNodeRes {
public:
    // Depth of the leaves below a root at depth 0.
    static constexpr int kMaxDepth = 5;
    // Twelve 32-bit floats per node.
    static constexpr uint32_t kNodeSize = 48;
    // The order of the twelve values.
    enum Value { kMaxX, kMaxY, kMaxZ, kMinX, kMinY, kMinZ, kHalfX, kHalfY, kHalfZ, kCentreX, kCentreY, kCentreZ };

    CQuadTreeNodeRes() = default;

    // Four children, recursively, until depth reaches kMaxDepth.
    void Subdivide(int depth) {
        if (depth >= kMaxDepth) return;
        for (auto& child : children) {
            child = std::make_unique<CQuadTreeNodeRes>();
            child->Subdivide(depth + 1);
        }
    }

    // This node's values from the file's position, then its children in turn;
    // false (the file's position then undefined) when the file ends early or
    // the tree was not subdivided that far.
    bool Read(CFile& file, int depth) {
        const uint8_t* bytes = file.Take(kNodeSize);
        if (!bytes) return false;
        tal::ByteReader r(bytes, kNodeSize);
        for (float& v : values) v = r.F32();
        if (depth >= kMaxDepth) return true;
        for (auto& child : children)
            if (!child || !child->Read(file, depth + 1)) return false;
        return true;
    }

    std::array<float, 12> values{};
    std::array<std::unique_ptr<CQuadTreeNodeRes>, 4> children;
};
