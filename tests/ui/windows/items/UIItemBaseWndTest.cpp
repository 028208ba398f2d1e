// The item grid: resizing to whole columns and rows, scrolling and its
// clamps, the pet egg that is out (kept, never shown), pointing at cells and
// the personal tab's order.
#include "gamestate/CGameState.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"

namespace item_base_test {

// Drives a small item grid through window messages and direct calls, then checks the columns,
// rows, first row and cell indexes that result. Item builds the entries and Grid lays them out
// with a scroll bar, so no inventory is needed. A test that edits items by hand calls
// UpdateScrollBar before it reads scrollable or firstRow, because both are brought up to date
// there. The sorting test fills the shared game state instead and clears it before and after.
ItemInfo Item(int id, int type = 0, int count = 1) {
    ItemInfo item;
    item.SetItemId(id);
    item.type = type;
    item.count = count;
    item.index = id;
    item.identified = 1;
    return item;
}

class Grid : public UIItemBaseWnd {
public:
    // Works out columns and rows from the given size: 280 x 134 gives 7 columns and 3 rows. Entry
    // n gets the id 501 + n, so a test can tell from an id which entry it hit. UpdateScrollBar
    // comes last because it needs the finished list and row count.
    Grid(int w, int h, int items) {
        Create(w, h);
        columnCount = (w - kGridLeft) / kCell;
        rowCount = (h - kChromeHeight) / kCell;
        scrollBar = new UIScrollBar;
        scrollBar->Create(w - 15, kGridTop, 1, h - kChromeHeight);
        AddChild(scrollBar);
        for (int i = 0; i < items; ++i) this->items.push_back(Item(501 + i));
        UpdateScrollBar();
    }
};

class UIItemBaseWndTest : public UITest {};

TEST_F(UIItemBaseWndTest, ResizeSnapsToWholeColumnsAndRows) {
    struct Case {
        int wantW, wantH, w, h, columns, rows;
    };
    // The start is 280 x 134. Asking for 16 more pixels of width gains nothing and 32 more gain
    // the eighth column; 30 fewer lose nothing and 40 fewer lose one column, giving 248. Width 500
    // stops at 8 columns, height 500 at 6 rows, and height 101 still leaves 2 rows.
    const Case cases[] = {
        {296, 120, 280, 102, 7, 2}, {312, 120, 312, 102, 8, 2}, {250, 120, 280, 102, 7, 2},
        {240, 120, 248, 102, 6, 2}, {500, 101, 312, 102, 8, 2}, {280, 500, 280, 230, 7, 6},
    };
    for (const Case& c : cases) {
        Grid grid(280, 134, 0);
        grid.SendMsg(nullptr, UIItemBaseWnd::kMsgResize, UIItemBaseWnd::kResizeBoth, c.wantW, c.wantH);
        EXPECT_EQ(grid.width, c.w) << c.wantW;
        EXPECT_EQ(grid.height, c.h) << c.wantH;
        EXPECT_EQ(grid.columnCount, c.columns) << c.wantW;
        EXPECT_EQ(grid.rowCount, c.rows) << c.wantH;
        EXPECT_EQ(grid.scrollBar->height, c.h - UIItemBaseWnd::kChromeHeight);
    }
    // The size asked for here, 312 x 230, is one the both-ways grip could reach, so the unchanged
    // width comes from the grip value 3 and not from a limit.
    Grid grid(280, 134, 0);
    grid.SendMsg(nullptr, UIItemBaseWnd::kMsgResize, 3, 312, 230);
    EXPECT_EQ(grid.width, 280) << "only the both-ways grip resizes";
}

TEST_F(UIItemBaseWndTest, ScrollingClampsToTheLastPageAndResetsWhenTheListFits) {
    Grid grid(280, 134, 7 * 3 + 1);  // three rows shown, one more entry
    ASSERT_EQ(grid.rowCount, 3);
    EXPECT_TRUE(grid.scrollable);
    // 22 entries need 4 rows and 3 are shown, so the first row can be 1 at most. The answer is the
    // number of rows really moved: 1 of the 5 asked for.
    EXPECT_EQ(grid.SendMsg(nullptr, UIItemBaseWnd::kMsgScrollRows, 5), 1);
    EXPECT_EQ(grid.firstRow, 1);
    grid.dirty = false;
    EXPECT_EQ(grid.SendMsg(nullptr, UIItemBaseWnd::kMsgScrollRows, 0), 0);
    EXPECT_FALSE(grid.dirty) << "an unchanged first row leaves the window alone";
    grid.items.pop_back();
    grid.UpdateScrollBar();
    EXPECT_FALSE(grid.scrollable);
    EXPECT_EQ(grid.firstRow, 0);

    // 70 entries make 10 rows, so the last page starts at row 7. Cut to 35 entries, or 5 rows, it
    // starts at row 2, and a page up from there can move back just 2 rows, hence the answer -2.
    Grid tall(280, 134, 7 * 10);
    tall.SendMsg(nullptr, UIItemBaseWnd::kMsgScrollRows, 7);
    EXPECT_EQ(tall.firstRow, 7);
    tall.items.resize(7 * 5);
    tall.UpdateScrollBar();
    EXPECT_EQ(tall.firstRow, 2) << "shrinking the list clamps to the new last page";
    EXPECT_EQ(tall.SendMsg(nullptr, UIItemBaseWnd::kMsgBarPageUp), -2);
}

TEST_F(UIItemBaseWndTest, TheWheelStepsThreeRowsOrOneLessThanAShortPage) {
    // At height 230 six rows are shown and a notch moves three. At height 102 two rows are shown,
    // so a notch moves one and a row of the old page stays in view.
    Grid grid(280, 230, 7 * 20);
    grid.OnWheel(-120);
    EXPECT_EQ(grid.firstRow, 3);
    Grid shortGrid(280, 102, 7 * 20);
    shortGrid.OnWheel(-120);
    EXPECT_EQ(shortGrid.firstRow, 1);
    shortGrid.OnWheel(120);
    EXPECT_EQ(shortGrid.firstRow, 0);
}

TEST_F(UIItemBaseWndTest, TheEggOfThePetThatIsOutCountsInTheListButTakesNoCell) {
    Grid grid(280, 102, 0);  // 7 x 2
    ItemInfo egg = Item(9005);
    egg.damaged = 1;
    grid.items.push_back(egg);
    for (int i = 0; i < 7 * 2; ++i) grid.items.push_back(Item(601 + i));
    grid.UpdateScrollBar();
    EXPECT_TRUE(grid.scrollable) << "15 entries make three rows";
    EXPECT_EQ(grid.GetIndexAt(45, 20), 1) << "the first cell shows the entry after the egg";
    grid.SendMsg(nullptr, UIItemBaseWnd::kMsgScrollRows, 1);
    // One row down skips entries 0 to 6, the egg at 0 among them, so the first cell shows entry 7.
    // Were the egg left out of the skipped row, it would show entry 8.
    EXPECT_EQ(grid.GetIndexAt(45, 20), 7) << "the skipped row counts the egg";
    egg.damaged = 0;
    Grid plain(280, 102, 0);
    plain.items.push_back(egg);
    EXPECT_EQ(plain.GetIndexAt(45, 20), 0) << "an egg whose pet is home is listed";
}

TEST_F(UIItemBaseWndTest, PointingRightOfTheGridFindsTheLastColumnOnlyByIndex) {
    Grid grid(280, 102, 14);
    // The seven columns end at x = 40 + 7 * 32 = 264. At 275 the index still resolves to column 6,
    // while the item lookup answers with an empty item.
    EXPECT_EQ(grid.GetIndexAt(275, 20), 6);
    EXPECT_EQ(grid.GetItemAt(275, 20).itemId, "");
    // Column 6 of row 1 is entry 7 + 6 = 13, which has the id 501 + 13 = 514.
    EXPECT_EQ(grid.GetItemAt(40 + 32 * 6 + 1, 17 + 32 + 1).itemId, "514");
    EXPECT_EQ(grid.GetIndexAt(39, 20), -1);
    EXPECT_EQ(grid.GetIndexAt(45, 16), -1);
    EXPECT_EQ(grid.GetIndexAt(45, 17 + 64), -1);
    Grid few(280, 102, 3);
    EXPECT_EQ(few.GetIndexAt(40 + 32 * 4, 20), -1) << "an empty cell";
    EXPECT_EQ(few.GetItemByIndex(3).index, 0);
    EXPECT_TRUE(few.HasItemId("502"));
    EXPECT_FALSE(few.HasItemId("504"));
}

TEST_F(UIItemBaseWndTest, ThePersonalTabSortsByGroupThenNameKeepingInventoryOrderForEquals) {
    CGameState& state = GetGameState();
    state.ClearInventory();
    auto add = [&](int index, int id, int type, bool personal) {
        ItemInfo item = Item(id, type);
        item.index = index;
        item.thirdFlag = personal;
        state.AddInventoryItem(item, false);
    };
    add(2, 1201, 4, true);  // armour
    add(3, 501, 0, true);   // consumable
    add(4, 502, 0, false);  // not in the personal tab
    add(5, 1201, 4, true);  // the same name again: stays after index 2
    add(6, 2, 7, true);     // other
    Grid grid(280, 134, 0);
    grid.SortPersonalItems();
    std::vector<int> order;
    for (const ItemInfo& item : grid.items) order.push_back(item.index);
    // The consumable comes first, then the two armour pieces in inventory order, then the rest.
    // Index 4 is missing because its personal flag is off.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 5, 6}));
    state.ClearInventory();

    ItemInfo a = Item(1), b = Item(1);
    // Equal items must compare false both ways round, since standard sorting needs a strict order.
    EXPECT_FALSE(UIItemBaseWnd::CompareForSort(a, b));
    EXPECT_EQ(UIItemBaseWnd::GetItemSortGroup(18), 1);
    EXPECT_EQ(UIItemBaseWnd::GetItemSortGroup(19), 4);
    EXPECT_EQ(UIItemBaseWnd::GetItemSortGroup(20), 10);
}

}  // namespace item_base_test
