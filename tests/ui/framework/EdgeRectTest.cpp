/*
 * Checks the offsets that bring a moving box flush with a resting one. Each table row builds its
 * rectangles with Init, calls ComputeSnap on the resting one and compares dx and dy with values
 * worked out by hand. The second table uses an 800 by 600 rectangle with swapped edges, so boxes
 * are pulled from the inside.
 */
#include "ui/framework/EdgeRect.h"

#include <gtest/gtest.h>

namespace {

struct Box {
    int x, y, w, h;
};

// A gap of 10 still pulls and 11 does not, and a sideways pull also needs the vertical spans to
// meet, if only at one point. In the first row the right edge 195 goes to 200, giving 5, and the
// top 105 goes to 100, giving -5.
TEST(EdgeRect, SnapOffsetsAtAndBeyondTheSnapDistance) {
    const struct {
        const char* name;
        Box resting, moving;
        int dx, dy;
    } cases[] = {
        {"flush from the left, tops aligned", {200, 100, 100, 100}, {95, 105, 100, 100}, 5, -5},
        {"exactly 10 away", {200, 100, 100, 100}, {90, 100, 100, 100}, 10, 0},
        {"11 away from every edge", {200, 100, 100, 100}, {89, 300, 100, 100}, 0, 0},
        {"11 away beside", {200, 100, 100, 100}, {89, 100, 100, 100}, 0, 0},
        {"from the right, bottoms near", {200, 100, 100, 100}, {306, 92, 100, 100}, -6, 8},
        {"stacked above, lefts near", {200, 100, 100, 100}, {204, -3, 100, 100}, -4, 3},
        {"stacked below, rights near", {200, 100, 100, 100}, {191, 209, 100, 100}, 9, -9},
        {"spans touch at one end only", {200, 100, 100, 100}, {95, 200, 100, 100}, 5, 0},
        {"no overlap of spans", {200, 100, 100, 100}, {95, 201, 100, 5}, 0, 0},
    };
    for (const auto& c : cases) {
        EdgeRect resting, moving;
        resting.Init(c.resting.x, c.resting.y, c.resting.w, c.resting.h);
        moving.Init(c.moving.x, c.moving.y, c.moving.w, c.moving.h);
        // Starting from 99 proves that ComputeSnap writes 0 itself when nothing is near.
        int dx = 99, dy = 99;
        resting.ComputeSnap(moving, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.name;
        EXPECT_EQ(dy, c.dy) << c.name;
    }
}

TEST(EdgeRect, InvertedScreenPullsEdgesOntoItsOwn) {
    EdgeRect screen;
    screen.Init(0, 0, 800, 600);
    screen.SwapEdges();
    const struct {
        Box moving;
        int dx, dy;
    } cases[] = {
        {{693, 300, 100, 100}, 7, 0},   // right edge 793 -> 800
        {{-8, 300, 100, 100}, 8, 0},    // left edge onto 0
        {{300, 495, 100, 100}, 0, 5},   // bottom onto 600
        {{300, 300, 100, 100}, 0, 0},   // far from every edge
        {{689, 300, 100, 100}, 0, 0},   // 11 from the right edge
    };
    for (const auto& c : cases) {
        EdgeRect moving;
        moving.Init(c.moving.x, c.moving.y, c.moving.w, c.moving.h);
        int dx = 0, dy = 0;
        screen.ComputeSnap(moving, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.moving.x << "," << c.moving.y;
        EXPECT_EQ(dy, c.dy) << c.moving.x << "," << c.moving.y;
    }
}

}  // namespace
