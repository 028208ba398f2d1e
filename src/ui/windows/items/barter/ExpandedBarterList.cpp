/*
 * Draws and scrolls the expanded market's offers or the cart's entries; isCart chooses the source,
 * the title, the grip and whether amounts are per unit or for the whole entry. Rebuild copies the
 * manager's list into entries, and drawing, tool tips and clicks work on that copy, so a change in
 * the manager shows after the next rebuild message. firstRow, rowCount and the number of entries
 * have to agree, which is why scrolling, resizing and rebuilding all end up in UpdateScrollBar. A
 * subclass can lay out its own controls through Place, called after each resize request.
 */
#include "ui/windows/items/barter/ExpandedBarterList.h"

#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"

#include <algorithm>
#include <iterator>

namespace tal::barter_ui {
namespace {

constexpr int kMarketTitle = 186;
constexpr int kCartTitle = 3689;
constexpr int kMaterialCell = 42;
constexpr int kScrollRows = 7;
constexpr int kPageUp = 9;
constexpr int kPageDown = 10;

// Turns a material into an item that the icon and information calls accept; the count is left for
// OnDraw to fill in.
ItemInfo MaterialInfo(const BarterCurrency& material) {
    ItemInfo item;
    item.SetItemId(static_cast<int32_t>(material.itemId));
    item.refine = material.minRefine;
    item.type = material.extra;
    item.identified = 1;
    return item;
}

}  // namespace

void ExpandedBarterList::OnCreate(int w, int h) {
    // The grip kind comes back as argument a of kMsgResize, where the same choice is tested, so
    // the two must change together.
    resizer = MakeGrip(*this, isCart ? 3 : 7);
    scrollBar = MakeBar(*this, h - kBottomSpace);
    rowCount = (h - kBottomSpace) / kRow;
    SendMsg(this, kMsgRebuild);
    (void)w;
}

// Walks from the start, as std::list has no index. The pointer leads into entries and dies with
// the next Rebuild. A position of -1 gives null, so RowEntryAt's result can be passed straight in.
const ItemListEntry* ExpandedBarterList::EntryAt(int position) const {
    if (position < 0 || position >= static_cast<int>(entries.size())) return nullptr;
    return &*std::next(entries.begin(), position);
}

// With firstRow 2, a point at y 150 is in row (150 - 17) / 64 = 2 and so at position 4.
int ExpandedBarterList::RowEntryAt(int px, int py) const {
    if (px < 40 || px >= width - 20 || py < 17 || py >= 17 + kRow * rowCount) return -1;
    const int position = firstRow + (py - 17) / kRow;
    return position < static_cast<int>(entries.size()) ? position : -1;
}

// Without a manager the list ends up empty. The scroll bar has to follow, because a shorter list
// may leave firstRow past its end.
void ExpandedBarterList::Rebuild() {
    entries.clear();
    if (const CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance()) {
        const auto& source = isCart ? market->GetSelectedItems() : market->GetItems();
        entries.assign(source.begin(), source.end());
    }
    Invalidate();
    UpdateScrollBar();
}

void ExpandedBarterList::UpdateScrollBar() {
    if (!scrollBar) return;
    const int n = static_cast<int>(entries.size());
    if (n - rowCount <= 0) {
        scrollable = 0;
        firstRow = 0;
        scrollBar->SetRange(0, rowCount, n);
    } else {
        scrollable = 1;
        // With 10 entries and 4 rows firstRow may be 0 to 6, so the last page is still full.
        scrollBar->SetRange(n - rowCount, rowCount, n);
        firstRow = std::clamp(firstRow, 0, n - rowCount);
        scrollBar->SetPos(firstRow);
    }
    scrollBar->Invalidate();
}

// Returns how far the list really moved, which can be less than delta at an end: from 5 with a
// limit of 6, a delta of 3 gives 1.
int ExpandedBarterList::Scroll(int delta) {
    const int old = firstRow;
    if (delta == 0) return 0;
    firstRow += delta;
    UpdateScrollBar();
    // Without a bar UpdateScrollBar returns early and clamps nothing, so the lower end is held
    // here.
    if (!scrollBar) firstRow = std::max(0, firstRow);
    Invalidate();
    return firstRow - old;
}

// Clamping comes before rounding, so the smallest height is 366 / 64 * 64 = 320, below kMinSide. A
// wanted 450 becomes 448, which leaves (448 - 46) / 64 = 6 rows.
void ExpandedBarterList::SnapSize(int wantedW, int wantedH, int& w, int& h) const {
    h = std::clamp(wantedH, kMinSide, kMaxHeight) / kRow * kRow;
    w = isCart ? width : std::clamp(wantedW, kMinSide, kMaxWidth);
}

void ExpandedBarterList::ResizeBy(int wantedW, int wantedH) {
    int w = 0, h = 0;
    SnapSize(wantedW, wantedH, w, h);
    if (w != width || h != height) {
        Resize(w, h);
        rowCount = (h - kBottomSpace) / kRow;
        if (resizer) resizer->Move(w - 15, h - 15);
        if (scrollBar) {
            scrollBar->Move(w - 15, 14);
            scrollBar->Resize(scrollBar->width, h - kBottomSpace);
        }
        UpdateScrollBar();
    }
    // Done for an unchanged size too, so the layout and the snap rectangle are refreshed either
    // way.
    Place();
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void ExpandedBarterList::SelectRow(int px, int py) {
    // A press on the title bar goes to the frame and then carries on: RowEntryAt gives -1 there,
    // which clears the selection.
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
    const int position = RowEntryAt(px, py);
    if (position != selectedPosition) {
        selectedPosition = position;
        Invalidate();
    }
}

std::string ExpandedBarterList::MaterialLines(const ItemListEntry& entry, int64_t times) {
    std::string text;
    for (const BarterCurrency& m : entry.exchangeItems) {
        if (!text.empty()) text += "\n";
        if (m.minRefine > 0) text += "+" + std::to_string(m.minRefine) + " ";
        // The product is formed in 64 bits: 30000 of a material for 100000 units would pass the
        // signed 32-bit range.
        text += NeedLine(ItemTableName(static_cast<int32_t>(m.itemId)), static_cast<int64_t>(m.amount) * times);
    }
    return text;
}

void ExpandedBarterList::OnDraw() {
    DrawTitleBar(false, MsgStr(isCart ? kCartTitle : kMarketTitle).c_str());
    if (height == 17) return;
    // A row count of 0 leaves the cells out of the frame, because each row here has two lines of
    // them, drawn below.
    DrawListFrame(*this, 0, kRow);
    const uint32_t selection = GetColorChipGdi(6, 2);
    // r outlives the first loop, so the second one goes on at the first row without an entry.
    int r = 0;
    for (; r < rowCount; ++r) {
        const int position = firstRow + r;
        const ItemListEntry* e = EntryAt(position);
        if (!e) break;
        // y0 lies 4 pixels below the row's top: row 1 starts at 81 and has y0 85, its item cell at
        // 81 and its material cells at 113.
        const int y0 = 21 + kRow * r;
        DrawItemWinMid(40, y0 - 4);
        for (size_t i = 0; i < e->exchangeItems.size(); ++i) DrawItemWinMid(72 + kMaterialCell * static_cast<int>(i), y0 + 28);
        if (position == selectedPosition) FillBox(72, y0 - 2, width - 90, 60, selection);
        ItemInfo item = e->ToItemInfo();
        // In the cart, count is the amount chosen and not a stock, so a cart entry is never drawn
        // as sold out.
        const bool soldOut = !isCart && !e->unlimited && e->count == 0;
        if (isCart)
            DrawItemIconWithCount(44, y0, item, false, false);
        else if (e->unlimited)
            DrawItemIconByName(44, y0, item, false);
        else if (!soldOut)
            DrawItemIconWithCount(44, y0, item, false, false);
        else
            DrawItemIconScaled(0, 44, y0, item, true, false);
        DrawItemName(76, y0 + 8, 100, item, 12);
        for (size_t i = 0; i < e->exchangeItems.size(); ++i) {
            const BarterCurrency& m = e->exchangeItems[i];
            const int mx = 76 + kMaterialCell * static_cast<int>(i);
            ItemInfo material = MaterialInfo(m);
            // The cart shows what the whole entry takes, 3 units at 5 each as 15; the market shows
            // the need for one unit.
            material.count = static_cast<int32_t>(isCart ? static_cast<int64_t>(m.amount) * e->count : m.amount);
            if (soldOut)
                DrawItemIconScaled(0, mx, y0 + 28, material, true, false);
            else
                DrawItemIconWithCount(mx, y0 + 28, material, true, false);
            if (m.minRefine != 0) {
                const std::string refine = "+" + std::to_string(m.minRefine);
                uint32_t colour = 0xFFFFFF;
                DrawColorCodeTextOutlined(mx + 8, y0 + 28, refine.c_str(), 0, colour, 0, 0, 12, false);
            }
        }
        const int64_t price = isCart ? static_cast<int64_t>(e->price) * e->count : e->price;
        const std::string priceText = std::to_string(price) + " " + UIFrameWnd::kMoneyUnit;
        DrawTextRight(width - 20, y0 + 39, priceText.c_str(), 0, 0, 12, 0, false);
    }
    for (; r < rowCount; ++r) {
        DrawItemWinMid(40, 17 + kRow * r);
        DrawItemWinMid(72, 49 + kRow * r);
        DrawItemWinMid(114, 49 + kRow * r);
    }
}

void ExpandedBarterList::OnMouseHover(int px, int py) {
    if (px < 41 || px > 71) return;
    const ItemListEntry* e = EntryAt(RowEntryAt(px, py));
    if (!e) return;
    const std::string text = MaterialLines(*e, isCart ? e->count : 1);
    // The balloon's height depends on the row, not on the exact pointer position: y 145 to 208 all
    // give 129.
    ShowBalloon(*this, text, px, (py - 17) / kRow * kRow + 1, CGameState::GetItemNameColor(e->ToItemInfo()));
}

void ExpandedBarterList::OnRBtnDown(int px, int py) {
    const ItemListEntry* e = EntryAt(RowEntryAt(px, py));
    if (!e) return;
    if (px >= 41 && px <= 71) return ShowItemInfo(e->ToItemInfo());
    // Counts half rows of 32 pixels; an even one is an upper half, which holds no materials. y 60
    // gives 43 / 32 = 1, the lower half of the first row.
    if ((py - 17) / 32 % 2 == 0) return;
    for (size_t i = 0; i < e->exchangeItems.size(); ++i) {
        const int left = 72 + kMaterialCell * static_cast<int>(i);
        if (px > left && px < left + kMaterialCell) return ShowItemInfo(MaterialInfo(e->exchangeItems[i]));
    }
}

void ExpandedBarterList::OnWheel(int delta) {
    if (!scrollable) return;
    const int step = std::min(rowCount - 1, 3);
    SendMsg(scrollBar, kScrollRows, delta <= 0 ? step : -step);
}

int ExpandedBarterList::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kScrollRows:
            return Scroll(static_cast<int>(a));
        case kPageUp:
            // A page is one row short, so a row of the old page stays in view.
            return Scroll(-(rowCount - 1));
        case kPageDown:
            return Scroll(rowCount - 1);
        case kMsgResize:
            if (a == (isCart ? 3 : 7)) ResizeBy(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case kMsgRebuild:
            Rebuild();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

}  // namespace tal::barter_ui
