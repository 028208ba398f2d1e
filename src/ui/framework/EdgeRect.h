#pragma once
// A rectangle kept as its four edges, each an edge position with the span it
// covers, and the test that pulls a moving rectangle's edges onto another's
// within the snap distance.
#include <cstdint>

struct EdgeRect {
    static constexpr int kSnapDistance = 10;

    struct Edge {
        int32_t pos = 0;
        int32_t from = 0;
        int32_t to = 0;
    };
    Edge left, right, top, bottom;

    void Init(int x, int y, int w, int h) {
        left = {x, y, y + h};
        right = {x + w, y, y + h};
        top = {y, x, x + w};
        bottom = {y + h, x, x + w};
    }
    // Exchanges left with right and top with bottom: the screen's own edges
    // then pull a window's matching edges.
    void SwapEdges() {
        const Edge l = left, t = top;
        left = right;
        right = l;
        top = bottom;
        bottom = t;
    }
    // The offset (dx, dy) that snaps moving onto this rectangle; 0 on an axis
    // that does not snap.
    void ComputeSnap(const EdgeRect& moving, int& dx, int& dy) const;
};
