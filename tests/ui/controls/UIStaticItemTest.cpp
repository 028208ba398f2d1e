/*
 * Checks the item controls that depend on outside data: one fills a tool tip window from the item
 * tables on hover, the other has to work when its pictures are missing. The tables and the window
 * manager are global, so both are reset around their use.
 */
#include "ui/controls/UIStaticItem.h"

#include "script/ItemTablesState.h"
#include "ui/controls/UIColoringTextViewer.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

TEST(UIItemMoveInfo, HoverFillsTheToolTipAndLeavingHidesIt) {
    UIWindowMgr::ResetInstance();
    ItemTables() = ItemTablesState();
    // The entry's key must equal the line's tipValue below, by which the hover finds it.
    ItemMoveInfo& move = ItemTables().moves[1201];
    move.itemId = 1201;
    move.flags[5] = 1;
    UIRoundBoxTooltipWnd::Register();
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();

    UIItemMoveInfo line;
    line.SetCaption("Moves are limited", 0, 0, 12, false, true);
    line.tipValue = 1201;
    line.OnMouseHover(2, 2);
    auto* tip = dynamic_cast<UIRoundBoxTooltipWnd*>(mgr.GetWindow(UIRoundBoxTooltipWnd::kWindowId));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->viewer->rowLimit, 1);
    // Leaving hides the window but does not delete it, so tip can still be read.
    line.OnMouseLeave();
    EXPECT_EQ(tip->shown, 0);

    // Takes the registration back, so later tests do not find this window class.
    UIWindowMgr::RegisterWindowClass(UIRoundBoxTooltipWnd::kWindowId, nullptr);
    ItemTables() = ItemTablesState();
    UIWindowMgr::ResetInstance();
}

TEST(UIStaticItem, MissingPicturesMakeAnEmptyControl) {
    UIWindowMgr::ResetInstance();
    UIStaticItem_Illust item;
    item.SetItemById(501, 1);
    EXPECT_EQ(item.item.GetItemId(), 501);
    // No expectation follows these calls; they pass by returning.
    item.OnDraw();
    item.OnMouseHover(0, 0);
    UIWindowMgr::ResetInstance();
}

}  // namespace
