/*
 * Tests a scroll bar against an owner that holds the real position. The bar turns presses and
 * drags into messages, the owner moves, clamps to the range, writes the position back into the bar
 * and answers the distance it really moved. Dragging relies on that answer, since the bar counts
 * confirmed steps and not requested ones. A bar without a range hands the mouse on to its owner.
 */
#include "ui/controls/UIScrollBar.h"

#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// An owner that scrolls a range 0..maximum by what the bar asks and answers
// the steps it really moved, as list boxes do.
class Owner : public UIWindow {
public:
    // Uses bar without a check, so the fixture sets that pointer before anything can send a
    // message. Messages 7 and 8 carry a signed step count, 9 and 10 move by a page. A request for
    // 11 steps from 0 with a maximum of 10 answers 10.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        messages.push_back({msg, static_cast<int>(a)});
        const int before = pos;
        if (msg == 7 || msg == 8) pos += static_cast<int>(a);
        if (msg == 9) pos -= page;
        if (msg == 10) pos += page;
        pos = std::clamp(pos, 0, bar->maximum);
        bar->position = pos;
        return pos - before;
    }
    void OnLBtnDown(int px, int py) override { presses.push_back({px, py}); }
    void OnWheel(int delta) override { wheel += delta; }

    UIScrollBar* bar = nullptr;
    int pos = 0;
    int page = 3;
    int wheel = 0;
    std::vector<std::pair<int, int>> messages;
    std::vector<std::pair<int, int>> presses;
};

class UIScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        owner.Create(200, 200);
        owner.bar = bar = new UIScrollBar;
        bar->Create(180, 10, 1, 100);
        owner.AddChild(bar);
    }
    void TearDown() override { UIWindowMgr::ResetInstance(); }
    Owner owner;
    UIScrollBar* bar = nullptr;
};

TEST_F(UIScrollBarTest, ThumbGeometry) {
    EXPECT_EQ(bar->width, 13);
    EXPECT_EQ(bar->height, 100);
    bar->SetRange(10, 10, 20);
    // The arrows take 13 px at both ends, leaving 100 - 26 = 74 for the track. A page of 10 out of
    // 20 gives a thumb of 37 and leaves 37 to move in; position 5 of 10 then puts it 37 * 5 / 10 =
    // 18 px down.
    EXPECT_EQ(bar->GetThumbLength(), 37);
    EXPECT_EQ(bar->GetTrackSpace(), 37);
    bar->SetPos(5);
    EXPECT_EQ(13 + bar->GetThumbOffset(), 31);
    bar->SetRange(10, 1, 1000);
    // 74 * 1 / 1000 rounds down to 0, so the minimum of 8 takes over.
    EXPECT_EQ(bar->GetThumbLength(), 8);
    bar->minimumThumb = 0;
    EXPECT_EQ(bar->GetThumbLength(), 0);
    bar->SetPos(9);
    bar->SetRange(4, 1, 5);
    EXPECT_EQ(bar->position, 4);
}

TEST_F(UIScrollBarTest, PartsOfTheBar) {
    bar->SetRange(10, 10, 20);
    bar->SetPos(5);  // thumb 31..67
    const struct {
        int y, part;
    } cases[] = {{0, 0}, {12, 0}, {13, 1}, {30, 1}, {31, 2}, {67, 2}, {68, 3}, {86, 3}, {87, 4}, {99, 4}, {100, -1}};
    for (const auto& c : cases) EXPECT_EQ(bar->HitPart(5, c.y), c.part) << c.y;
}

TEST_F(UIScrollBarTest, PressesSendOneMessageEach) {
    bar->SetRange(10, 10, 20);
    bar->OnLBtnDown(5, 95);
    bar->OnLBtnUp(5, 95);
    bar->OnLBtnDown(5, 2);
    // The two arrow presses cancelled out, so the thumb is back at 13..49 and y = 80 lies on the
    // track below it.
    bar->OnLBtnDown(5, 80);
    EXPECT_EQ(owner.messages, (std::vector<std::pair<int, int>>{{7, 1}, {7, -1}, {10, 0}}));
}

TEST_F(UIScrollBarTest, ThumbDragMovesInWholeStepsWithinTheRange) {
    bar->SetRange(10, 10, 20);  // thumb 13..49, track space 37
    bar->OnLBtnDown(5, 20);
    ASSERT_EQ(UIWindowMgr::GetInstance().GetCapture(), bar);
    bar->OnMouseMove(5, 20 + 37);  // a whole track space: 11 steps asked, 10 moved
    EXPECT_EQ(owner.pos, 10);
    EXPECT_EQ(bar->dragSteps, 10);
    bar->OnMouseMove(5, 20 + 37);  // the refused step is asked again
    EXPECT_EQ(owner.messages.back(), std::make_pair(7, 1));
    bar->OnMouseMove(5, 20 + 7);  // back: (11 * 7) / 37 = 2 steps from the confirmed 10
    EXPECT_EQ(owner.pos, 2);
    bar->OnLBtnUp(5, 27);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetCapture(), nullptr);
}

TEST_F(UIScrollBarTest, InertBarPassesTheMouseToItsOwner) {
    bar->OnLBtnDown(3, 4);
    ASSERT_EQ(owner.presses.size(), 1u);
    // The owner gets its own coordinates: the bar sits at (180, 10), so (3, 4) becomes (183, 14).
    EXPECT_EQ(owner.presses[0], std::make_pair(183, 14));
    EXPECT_TRUE(owner.messages.empty());
    bar->OnWheel(-120);
    EXPECT_EQ(owner.wheel, -120);
}

}  // namespace

namespace {

TEST(UIScrollBarNaviTest, FirstDrawingKeepsTheMinimumThumbOnce) {
    UIWindow owner;
    owner.Create(50, 100);
    auto* bar = new UIScrollBar_Navi;
    bar->Create(43, 0, 1, 100);
    owner.AddChild(bar);
    EXPECT_EQ(bar->width, 7);
    bar->SetRange(100, 1, 100);
    // With a page of 1 in 100 the proportional thumb is tiny, so the minimum decides this first
    // length; drawing then sets the minimum to 0.
    const int first = bar->GetThumbLength();
    bar->OnDraw();
    EXPECT_LT(bar->GetThumbLength(), first) << "shorter than the minimum from the second drawing on";
    EXPECT_EQ(bar->minimumThumb, 0);
}

}  // namespace
