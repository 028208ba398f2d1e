// The pick tree: the entry nearest the viewer under the mouse.
#include "world/CActorPickNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Builds rectangles by hand, files them in a pick tree and asks which one lies under a mouse
// point. Each test runs the same cycle: Build sets the screen area and the number of splits,
// AddObject files entries, and FindAt returns the best hit or null. Reset starts the next frame,
// after which entries have to be added again to be found.
PickEntry Entry(float x1, float y1, float x2, float y2, float nearDepth, float farDepth, uint32_t gid) {
    PickEntry e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.nearDepth = nearDepth;
    e.farDepth = farDepth;
    e.gid = gid;
    return e;
}

// At (50, 50) the sums are 2, 4 and 4 for entries 1 to 3, so entries 2 and 3 tie and the earlier
// one wins. Only entry 1 has a positive sum at (15, 15).
TEST(ActorPickNodeTest, TheLargerDepthSumWinsAndTheFirstOnATie) {
    CActorPickNode root;
    root.Build(0, 0, 0, 640, 480);
    root.AddObject(Entry(10, 10, 100, 100, 1, 1, 1));
    root.AddObject(Entry(20, 20, 110, 110, 2, 2, 2));
    root.AddObject(Entry(20, 20, 110, 110, 1, 3, 3));
    root.AddObject(Entry(0, 0, 200, 200, 0, 0, 4));   // sum 0: never picked
    root.AddObject(Entry(0, 0, 200, 200, -5, 2, 5));  // negative: never picked
    const PickEntry* hit = root.FindAt(50, 50);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gid, 2u);
    hit = root.FindAt(15, 15);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gid, 1u);
    EXPECT_EQ(root.FindAt(150, 150), nullptr);
}

// Hits need the mouse strictly inside the rectangle, on all four sides.
TEST(ActorPickNodeTest, EdgesDoNotHit) {
    CActorPickNode root;
    root.Build(1, 0, 0, 640, 480);
    root.AddObject(Entry(10, 10, 20, 20, 1, 1, 1));
    EXPECT_EQ(root.FindAt(10, 15), nullptr);
    EXPECT_EQ(root.FindAt(20, 15), nullptr);
    EXPECT_EQ(root.FindAt(15, 20), nullptr);
    EXPECT_NE(root.FindAt(10.5f, 19.5f), nullptr);
}

TEST(ActorPickNodeTest, AfterBuildTheOtherQuadrantsAreSearchedAndAResetLeavesOneList) {
    CActorPickNode root;
    root.Build(1, 0, 0, 640, 480);
    ASSERT_NE(root.children[0], nullptr);
    // The split of 640 x 480 falls at 320 and 240. Rectangles include both ends, so the right half
    // begins at 321 and the lower half at 241.
    EXPECT_EQ(root.ChildRect(1), (std::array<int, 4>{321, 0, 640, 240}));
    EXPECT_EQ(root.ChildRect(3), (std::array<int, 4>{0, 241, 320, 480}));
    // Top-left corner in quadrant 0, covering the mouse in quadrant 3.
    root.AddObject(Entry(100, 200, 300, 400, 1, 1, 9));
    EXPECT_EQ(root.children[0]->entries.size(), 1u);
    // Quadrant 3 holds no entry here; the hit below depends on the search also visiting quadrant
    // 0, where the top-left corner filed it.
    EXPECT_EQ(root.QuadrantOf(150.9f, 300.0f), 3);
    const PickEntry* hit = root.FindAt(150, 300);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gid, 9u);

    root.Reset();
    EXPECT_EQ(root.children[0], nullptr) << "the first reset drops the quadrants";
    EXPECT_EQ(root.FindAt(150, 300), nullptr);
    root.AddObject(Entry(400, 300, 500, 400, 1, 1, 3));
    EXPECT_EQ(root.entries.size(), 1u) << "later frames keep every entry in the root";
    EXPECT_NE(root.FindAt(450, 350), nullptr);
}

TEST(ActorPickNodeTest, ASteadyFrameReusesTheRecordsOfTheLast) {
    CActorPickNode root;
    root.Build(0, 0, 0, 640, 480);
    std::vector<PickEntry*> last;
    for (int frame = 0; frame < 3; ++frame) {
        root.Reset();
        for (uint32_t i = 0; i < 40; ++i) root.AddObject(Entry(i * 10.0f, 10, i * 10.0f + 8, 30, 1, 1, 100 + i + frame));
        // Frame 0 has no earlier list to compare with. From frame 1 on, the pointers must match in
        // value and order.
        if (frame > 0) {
            EXPECT_EQ(root.entries, last) << "frame " << frame;
        }
        last = root.entries;
        // Each record holds this frame's entry, not the last one's.
        const PickEntry* hit = root.FindAt(55, 20);
        ASSERT_NE(hit, nullptr);
        // The mouse at x = 55 lies in entry i = 5, which spans 50 to 58, so its gid is 100 + 5 +
        // frame.
        EXPECT_EQ(hit->gid, 105u + static_cast<uint32_t>(frame));
    }
    // One more than before takes a new record; the earlier ones stay put.
    root.Reset();
    for (uint32_t i = 0; i < 41; ++i) root.AddObject(Entry(i * 10.0f, 10, i * 10.0f + 8, 30, 1, 1, i));
    EXPECT_TRUE(std::equal(last.begin(), last.end(), root.entries.begin()));
    // An entry handed over by pointer is copied and let go.
    root.AddObject(new PickEntry(Entry(600, 400, 630, 470, 2, 2, 77)));
    ASSERT_NE(root.FindAt(610, 450), nullptr);
    EXPECT_EQ(root.FindAt(610, 450)->gid, 77u);
}

}  // namespace
