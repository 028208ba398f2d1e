// The achievement category tree: what a point hits with the selected main
// tab's sub rows open below it, and the wheel scrolling a long sub list.
#include "ui/windows/progress_events_options/achievement/UIAchScrollBar.h"
#include "ui/windows/progress_events_options/achievement/UIAchTab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace achievement_tab_test {

// Sub tab counts of main tabs 0..6, as the window files them.
constexpr int kSubs[7] = {0, 3, 6, 2, 2, 3, 0};

// Builds the tree both tests use: 102 wide, main tabs 40 high, sub rows 26 high. A sub index of -1
// names the main tab itself, and TabAt answers with the same -1 when a main tab is hit.
std::unique_ptr<UIAchTab> MakeTree() {
    auto tree = std::make_unique<UIAchTab>();
    tree->Setup(102, 40, 26, 0, 0, 0, 0);
    for (int main = 0; main < 7; ++main) {
        tree->SetTabName("main " + std::to_string(main), main, -1);
        for (int sub = 0; sub < kSubs[main]; ++sub) tree->SetTabName("sub", main, sub);
    }
    return tree;
}

TEST(AchievementTabTest, PointsHitTheMainTabsAndTheOpenSubRowsBetweenThem) {
    std::unique_ptr<UIAchTab> tree = MakeTree();
    // 280 for the main tabs, 416 for the sixteen sub rows and 1 more make 697, although at most
    // three sub rows are open at a time.
    EXPECT_EQ(tree->height, 7 * 40 + 16 * 26 + 1);
    tree->selectedMain = 2;
    tree->UpdateScroll();
    EXPECT_EQ(tree->scrollBar->y, 120) << "the bar sits under the selected main tab";
    const struct {
        int x, y;
        bool hit;
        int main, sub;
    } cases[] = {
        {10, 10, true, 0, -1},  {10, 45, true, 1, -1},  {10, 85, true, 2, -1},  {10, 121, true, 2, 0},
        {10, 150, true, 2, 1},  {10, 197, true, 2, 2},  {10, 198, true, 3, -1}, {10, 300, true, 5, -1},
        {10, 370, false, 0, 0}, {-1, 10, false, 0, 0},  {103, 10, false, 0, 0}, {10, -1, false, 0, 0},
    };
    // Main tabs 0 to 2 cover y 0 to 119 and the three open rows 120 to 197, so 198 is the first
    // line of main tab 3. The last tab ends at 357, which makes 370 a miss.
    for (const auto& c : cases) {
        const UIAchTab::Hit hit = tree->TabAt(c.x, c.y);
        EXPECT_EQ(hit.hit, c.hit) << c.x << "," << c.y;
        if (!c.hit) continue;
        EXPECT_EQ(hit.main, c.main) << c.x << "," << c.y;
        EXPECT_EQ(hit.sub, c.sub) << c.x << "," << c.y;
    }
}

TEST(AchievementTabTest, TheWheelScrollsALongSubListOneRowAtATimeWithinItsEnds) {
    std::unique_ptr<UIAchTab> tree = MakeTree();
    tree->selectedMain = 1;
    tree->UpdateScroll();
    tree->OnWheel(-120);
    EXPECT_EQ(tree->firstSubRow, 0) << "three sub tabs all fit";

    tree->selectedMain = 2;
    tree->UpdateScroll();
    ASSERT_TRUE(tree->subRowsScroll);
    tree->OnWheel(-120);
    EXPECT_EQ(tree->firstSubRow, 1);
    EXPECT_EQ(tree->TabAt(10, 121).sub, 1);
    // Five more notches from row 1 would reach 6, but the first row stops at 6 - 3 = 3. The third
    // shown row is then sub tab 3 + 2 = 5.
    for (int i = 0; i < 5; ++i) tree->OnWheel(-120);
    EXPECT_EQ(tree->firstSubRow, 3) << "six sub tabs, three shown";
    EXPECT_EQ(tree->TabAt(10, 197).sub, 5);
    tree->OnWheel(120);
    EXPECT_EQ(tree->firstSubRow, 2);
    EXPECT_EQ(tree->SendMsg(nullptr, 9), -2) << "a page up stops at the first row";
}

}  // namespace achievement_tab_test
