/*
 * Runs the one-column item list shared by the category and search windows: filling, sorting,
 * filtering, sizing, drawing and mouse input. A rebuild message only marks the list; the mouse
 * handlers and OnDraw call BuildIfPending before they use it, and Rebuild then lets the derived
 * class collect the items before it sorts and filters them. The sort mode is read from the game
 * state, which the storage window shares. kMsgLayout brings the layout record that AttachLayout
 * applies and StoreInfo writes back.
 */
#include "ui/windows/items/storage/UIItemStoreListWnd.h"

#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/storage/StorageItemActions.h"
#include "ui/windows/items/storage/StorageItemList.h"
#include "script/ServiceText.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace tal::storage;

constexpr int kMaxWidth = 320;
constexpr int kMaxHeight = 336;

}  // namespace

UIItemStoreListWnd::UIItemStoreListWnd() {
    columnCount = 1;
    // The same count that ResizeBoth works out for kMinHeight, 3 + 0.
    rowCount = 3;
    firstRow = 0;
}

void UIItemStoreListWnd::OnCreate(int w, int h) {
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, kBarTop, 1, h - kChromeHeight);
    AddChild(scrollBar);
    title = new UIStaticText;
    title->Create(w - 32, 15);
    title->Move(16, 2);
    AddChild(title);
    // Replaced by the category's name right after creation.
    title->SetText(ServiceText(ServiceTextId::kSubStorage), 0);
    auto* grip = new UIResizer;
    grip->Create(16, 16);
    grip->SetKind(kResizeBoth);
    grip->SetBitmap(std::string(kUiFolder) + "btn_resize.bmp");
    grip->SetColors(0xFFFF00FF, 0xFFFF00FF);
    grip->Move(w - 15, h - 15);
    AddChild(grip);
    resizer = grip;
}

ItemInfo UIItemStoreListWnd::GetItemAt(int x, int y) const {
    // Only the column is a target: a point further right on the name, which is drawn from x 50,
    // finds no item.
    if (x < kColumnLeft || x >= kColumnLeft + kCell) return ItemInfo();
    return GetItemByIndex(PositionInCell(CellAt(x, y, kColumnLeft)));
}

void UIItemStoreListWnd::SnapSize(int wantedWidth, int wantedHeight, int& w, int& h) {
    const int b = std::min(wantedWidth, kMaxWidth);
    // The width grows from kMinWidth in whole cells: a wish of 250 gives 140 + 32 * 3 = 236, and
    // the cap of 320 ends up as 300. Smaller or negative wishes give 140.
    w = b >= kMinWidth ? kMinWidth + kCell * ((b - kMinWidth) / kCell) : kMinWidth;
    const int c = std::clamp(wantedHeight, kMinHeight, kMaxHeight);
    h = kMinHeight + kCell * ((c - 160) / kCell);
}

bool UIItemStoreListWnd::ComposeSortNames() { return tal::storage::ComposeSortNames(items, this); }
void UIItemStoreListWnd::SortByNameAscending() { tal::storage::SortByNameAscending(items, this); }
void UIItemStoreListWnd::SortByNameDescending() { tal::storage::SortByNameDescending(items, this); }
bool UIItemStoreListWnd::FilterByName(const std::string& text) { return tal::storage::FilterByName(items, text, this); }

void UIItemStoreListWnd::Refresh() {
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreListWnd::Rebuild() {
    BeginRebuild();
    Collect();
    // The names are sorted before the filter runs. Filtering only removes entries, so the order
    // survives it.
    const int sort = GetGameState().m_storageFlags.SortMode();
    if (sort == StorageFlags::kSortAscending)
        SortByNameAscending();
    else if (sort == StorageFlags::kSortDescending)
        SortByNameDescending();
    // FilterByName composes the names itself, so it also works in the default order, where no sort
    // has composed them.
    if (!searchText.empty()) FilterByName(searchText);
    Refresh();
}

void UIItemStoreListWnd::ResizeBoth(int wantedWidth, int wantedHeight) {
    int w = 0, h = 0;
    SnapSize(wantedWidth, wantedHeight, w, h);
    if (w != width || h != height) {
        // Another height changes how many rows fit, so the list starts again at the top instead of
        // keeping a scroll position that may lie past the end.
        firstRow = 0;
        Resize(w, h);
        if (resizer) resizer->Move(w - 15, h - 15);
        if (scrollBar) {
            scrollBar->Move(w - 15, kBarTop);
            scrollBar->Resize(scrollBar->width, h - kChromeHeight);
        }
        // The height is already snapped, so the division leaves no remainder: 177 gives 4 rows and
        // 305 gives 8.
        rowCount = 3 + (h - kMinHeight) / kCell;
        UpdateScrollBar();
    }
    // Runs even when the size stays the same, because AttachLayout moves the window just before it
    // calls this method.
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UIItemStoreListWnd::AttachLayout(UIWndInfo* record) {
    if (!record) return;
    layout = record;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Validation has to come before Move, which takes the position straight from the record.
    // LayoutKind comes from the derived class, so the category windows each use their own kind
    // name.
    layout->Validate(LayoutKind(), windows.GetScreenWidth(), windows.GetScreenHeight());
    Move(layout->x, layout->y);
    ResizeBoth(layout->width, layout->height);
}

void UIItemStoreListWnd::StoreInfo() {
    if (!layout) return;
    layout->width = width;
    layout->height = height;
    layout->x = x;
    layout->y = y;
}

int UIItemStoreListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgResize:
            // The wanted width arrives in b and the height in c; requests from other kinds of grip
            // are ignored.
            if (a == kResizeBoth) ResizeBoth(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case kMsgRebuild:
            MarkRebuild();
            return 0;
        case kMsgLayout:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a));
            return 0;
        case kMsgDrop:
            CompleteStorageDrop();
            return 0;
        case kMsgCounts: {
            // Two 32-bit numbers with signs and the slash take at most 23 characters, so the text
            // is not cut off.
            char text[32];
            std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(a), static_cast<int>(b));
            counterText = text;
            Invalidate();
            return 0;
        }
        case kMsgStorageOrder:
            return SendMsg(this, kMsgRebuild);
        case kMsgResort: {
            const int sort = GetGameState().m_storageFlags.SortMode();
            // Sorting in place loses the storage order, so the default order needs a fresh
            // collection by way of kMsgRebuild. The two name orders can sort the entries already
            // held, and entries removed by a search stay out.
            if (sort == StorageFlags::kSortDefault) return SendMsg(this, kMsgStorageOrder);
            if (sort == StorageFlags::kSortAscending)
                SortByNameAscending();
            else
                SortByNameDescending();
            Refresh();
            return 0;
        }
        case kMsgSearch:
            // FilterByName is false for an empty list, where there is nothing to redraw.
            if (!searchText.empty() && FilterByName(searchText)) Refresh();
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIItemStoreListWnd::OnLBtnDown(int px, int py) {
    // A pending rebuild has to run first, or the point would be looked up in the old list and
    // could pick up a different item.
    BuildIfPending();
    if (py < kGridTop) UIFrameWnd::OnLBtnDown(px, py);
    if (g_replayPlaying) return;
    BeginStorageDrag(GetItemAt(px, py));
}

void UIItemStoreListWnd::OnMouseHover(int px, int py) {
    BuildIfPending();
    const int cell = CellAt(px, py, kColumnLeft);
    const ItemInfo item = GetItemAt(px, py);
    if (item.index == 0 || cell < 0) return;
    ShowStorageBalloon(*this, item, kColumnLeft, 1 + kCell * cell);
}

void UIItemStoreListWnd::OnRBtnDown(int px, int py) {
    BuildIfPending();
    StorageRightClick(GetItemAt(px, py));
}

void UIItemStoreListWnd::OnDraw() {
    BuildIfPending();
    DrawTitleBar(true, "");
    const uint32_t back = GetColorChipGdi(2, 2);
    FillBox(0, kGridTop, width, height - kChromeHeight, back);
    DrawButtonBar(0, width, 1);
    for (int r = 0; r < rowCount; ++r) DrawItemWinMid(10, kGridTop + kCell * r);
    // Painted after the row frames, so it covers whatever they drew from x 72 on. At the minimum
    // width of 140 it is 32 * 3 - 32 = 64 pixels wide.
    FillBox(72, kGridTop, kCell * ((width - 40) / kCell) - kCell, kCell * rowCount, back);
    for (int cell = 0; cell < rowCount; ++cell) {
        const int position = PositionInCell(cell);
        // With a single column, the first cell without an item marks the end of the list.
        if (position < 0) break;
        const ItemInfo item = GetItemByIndex(position);
        DrawItemIconWithCount(14, 21 + kCell * cell, item, false, false);
        DrawItemName(50, 29 + kCell * cell, width - 76, item, 12);
    }
    TextOut(16, height - 20, counterText.c_str(), 0, 0, 12, 0, false, false);
}
