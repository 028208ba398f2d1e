// The item merge window: its grid's sizes and scrolling, the round icons
// that take clicks, Ctrl+click over one item's stacks, and the merge request
// as the server reads it.
#include "BarterWindowTestSupport.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/windows/items/barter/CMergeItemWnd.h"

#include <gtest/gtest.h>

namespace barter_window_test {

// Drives the merge window through the window manager and its own messages, then reads its fields,
// the chat or the game state to see the result. Open makes window 227 and hands it a list of item
// indexes, which become boxes in list order, and IconCentre turns a box number into a point to
// click. Tests that look at the items themselves fill the shared game state before opening.
class CMergeItemWndTest : public BarterWindowFixture {
protected:
    void TearDown() override {
        // Covers a test that ends while Ctrl is still held; otherwise a plain click in the next
        // test would count as a Ctrl+click.
        tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, false);
        BarterWindowFixture::TearDown();
    }
    // The window made as the server's list makes it, with those indexes.
    CMergeItemWnd* Open(std::vector<uint16_t> indexes) {
        auto* window = dynamic_cast<CMergeItemWnd*>(mgr().MakeWindow(227));
        // The message carries a bare pointer and a length, and the vector is gone once Open
        // returns, so the window has to take the values during this call.
        if (window) window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(indexes.data()), indexes.size());
        return window;
    }
    // The point at the centre of box j's icon (first page).
    static std::pair<int, int> IconCentre(const CMergeItemWnd& w, int j) {
        return {10 + 35 * (j % w.columnCount) + 15, 20 + 35 * (j / w.columnCount) + 12};
    }
};

TEST_F(CMergeItemWndTest, TheGridSnapsToFiveToTenColumnsAndThreeToSixRows) {
    CMergeItemWnd* window = Open({});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width, 195) << "made at 1 x 1, grown to 5 x 3";
    EXPECT_EQ(window->height, 155);
    struct Case {
        int wantW, wantH, w, h, columns, rows;
    };
    // Widths come out as 20 + 35 per column and heights as 50 + 35 per row. Asking for 300 x 200
    // gives 8 columns (300) and 4 rows (190), the spare 10 pixels being dropped, while 600 x 600
    // is held at 10 columns and 6 rows.
    const Case cases[] = {{600, 600, 370, 260, 10, 6}, {100, 100, 195, 155, 5, 3}, {300, 200, 300, 190, 8, 4}};
    for (const Case& c : cases) {
        window->SendMsg(nullptr, 14, 7, c.wantW, c.wantH);
        EXPECT_EQ(window->width, c.w) << c.wantW;
        EXPECT_EQ(window->height, c.h) << c.wantH;
        EXPECT_EQ(window->columnCount, c.columns);
        EXPECT_EQ(window->rowCount, c.rows);
        EXPECT_EQ(window->okButton->x, c.w - 110);
    }
    window->SendMsg(nullptr, 14, 3, 600, 600);
    EXPECT_EQ(window->width, 300) << "only the corner grip";
}

TEST_F(CMergeItemWndTest, FifteenItemsFitAndASixteenthScrolls) {
    std::vector<uint16_t> indexes;
    for (uint16_t i = 0; i < 15; ++i) indexes.push_back(static_cast<uint16_t>(2 + i));
    CMergeItemWnd* window = Open(indexes);
    EXPECT_EQ(window->maxFirstRow, 0);
    mgr().DeleteWindow(227);
    mgr().DeleteRemovedWindows();
    indexes.push_back(99);
    window = Open(indexes);
    // Sixteen boxes in five columns need four rows and three are visible, so the first row can
    // move by 4 - 3 = 1.
    EXPECT_EQ(window->maxFirstRow, 1);
    window->OnWheel(-120);
    EXPECT_EQ(window->firstRow, 1) << "clamped to the last row";
}

TEST_F(CMergeItemWndTest, OnlyTheRoundIconTakesAClick) {
    CMergeItemWnd* window = Open({5, 6, 7});
    const auto [cx, cy] = IconCentre(*window, 1);
    EXPECT_EQ(window->HitTestIcon(cx, cy), 6);
    EXPECT_EQ(window->HitTestIcon(cx + 9, cy), 6);
    EXPECT_EQ(window->HitTestIcon(cx + 11, cy), -1) << "11 pixels off the centre";
    EXPECT_EQ(window->HitTestIcon(cx, cy + 10), -1);
    const auto [ex, ey] = IconCentre(*window, 4);
    EXPECT_EQ(window->HitTestIcon(ex, ey), -1) << "no fifth item";
}

TEST_F(CMergeItemWndTest, CtrlClickChecksEveryStackOfOneItem) {
    CGameState& state = GetGameState();
    for (int i = 0; i < 3; ++i) state.AddInventoryItem(Held(501, 10 + i, 5), false);
    state.AddInventoryItem(Held(502, 20, 5), false);
    CMergeItemWnd* window = Open({10, 20, 11, 12});
    auto checks = [&] {
        std::vector<int> states;
        for (const UICheckBox* box : window->boxes) states.push_back(box->state);
        return states;
    };
    // Box 1 holds the other item and is checked beforehand, so the Ctrl+click on box 2 must clear
    // it as well as check boxes 0, 2 and 3.
    window->boxes[1]->SetCheck(1);
    tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, true);
    const auto [x, y] = IconCentre(*window, 2);
    window->OnLBtnDown(x, y);
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 1, 1})) << "the potions, and nothing else";
    window->OnLBtnDown(x, y);
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 0, 0})) << "all were checked: all go";
    tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, false);
    window->OnLBtnDown(x, y);
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1, 0})) << "without Ctrl one box toggles";
}

TEST_F(CMergeItemWndTest, TheRequestCarriesTheCheckedIndexesInBoxOrder) {
    CMergeItemWnd* window = Open({0x0110, 0x0220, 0x0330});
    window->boxes[2]->SetCheck(1);
    EXPECT_TRUE(window->BuildMergeRequest().empty());
    window->SendMsg(nullptr, 6, 169);
    EXPECT_EQ(ChatTexts(), (std::vector<std::string>{MsgStr(2170)})) << "fewer than two";
    window->boxes[0]->SetCheck(1);
    // Box 0 was checked after box 2 yet comes first. The bytes are the id 0x096E, the total length
    // 4 + 2 * 2 = 8, then 0x0110 and 0x0330, all low byte first.
    EXPECT_EQ(window->BuildMergeRequest(), (std::vector<uint8_t>{0x6E, 0x09, 8, 0, 0x10, 0x01, 0x30, 0x03}));
}

TEST_F(CMergeItemWndTest, TheMergedStackTakesItsNewCount) {
    GetGameState().AddInventoryItem(Held(501, 10, 5), false);
    GetGameState().AddInventoryItem(Held(501, 11, 7), false);
    CMergeItemWnd* window = Open({10, 11});
    // The message gives an index and the new total, 5 + 7 = 12, which replaces the old count
    // rather than being added to it.
    window->SendMsg(nullptr, 60, 10, 12);
    ItemInfo merged;
    GetGameState().GetInventoryItemByIndex(merged, 10);
    EXPECT_EQ(merged.count, 12);
    EXPECT_EQ(merged.GetItemId(), 501);
}

}  // namespace barter_window_test
