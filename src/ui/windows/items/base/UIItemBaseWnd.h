#pragma once
// The base of every window that shows items as a grid of 32 x 32 cells with
// a scroll bar: the list shown, the grid's geometry, scrolling, resizing by
// the grip and the frame and grid drawing. Derived windows make their own
// grip, bar and buttons, fill the list and handle clicks and drags with the
// point-to-item operations.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <list>
#include <string>

class UIResizer;
class UIScrollBar;

class UIItemBaseWnd : public UIFrameWnd {
public:
    static constexpr int kGridLeft = 40;
    static constexpr int kGridTop = 17;
    static constexpr int kCell = 32;
    // The title bar above the grid and the button bar below it.
    static constexpr int kChromeHeight = 38;
    static constexpr int kMsgPageUp = 3;
    static constexpr int kMsgPageDown = 4;
    static constexpr int kMsgControl = 6;
    static constexpr int kMsgScrollRows = 7;
    static constexpr int kMsgBarPageUp = 9;
    static constexpr int kMsgBarPageDown = 10;
    static constexpr int kMsgResize = 14;
    static constexpr int kMsgRebuild = 23;
    // The grip kind that changes width and height; kind 3 changes the height.
    static constexpr int kResizeBoth = 7;

    ~UIItemBaseWnd() override;

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void StoreInfo() override {}
    void OnCreate(int, int) override {}
    void OnDraw() override;
    void OnWheel(int delta) override;
    // The frame's one rebuild of a list marked since the last frame.
    void OnProcess() override { BuildIfPending(); }
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // List position (listed or not) of the entry in the cell under the point;
    // -1 for none. A point right of the grid counts as the last column.
    int GetIndexAt(int x, int y) const;
    // The item in the cell under the point, or an empty record.
    ItemInfo GetItemAt(int x, int y) const;
    // A copy of the entry at a list position; an empty record past the end.
    ItemInfo GetItemByIndex(int position) const;
    bool HasItemId(const std::string& idText) const;
    void UpdateScrollBar();
    // Item changes only mark the list; it is rebuilt once, when the frame
    // next needs it, however many changes arrived.
    void MarkRebuild();
    void BuildIfPending();
    // The inventory's personal-tab items, by kind group, then display name.
    void SortPersonalItems();

    static int GetItemSortGroup(int kind);
    // True when a goes before b in the personal-tab order.
    static bool CompareForSort(const ItemInfo& a, const ItemInfo& b);
    // The egg of the pet that is out: kept in the list, never drawn or pointed at.
    static bool IsUnlisted(const ItemInfo& item);

    // The list position shown in the page's cell, -1 for an empty cell.
    int PositionInCell(int cell) const;
    // The cell's top-left corner (window-local).
    static int CellX(int column) { return kGridLeft + kCell * column; }
    static int CellY(int row) { return kGridTop + kCell * row; }

    int32_t showCount = 1;         // 0: icons without their counts
    int32_t buttonBarVariant = 0;  // 1: the bottom bar's tile variant 2
    UIResizer* resizer = nullptr;
    UIScrollBar* scrollBar = nullptr;
    UIWindow* controls[5] = {};    // for derived windows; the base never reads them
    int32_t firstRow = 0;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t scrollable = 0;
    std::list<ItemInfo> items;
    bool rebuildPending = false;
    // Lists filled so far; what a burst of item changes costs is read from it.
    uint32_t rebuildCount = 0;

protected:
    // Fills the list afresh; windows that defer their rebuild give it.
    virtual void RebuildList() {}
    // Every fill of the list starts here: the mark is spent and counted.
    void BeginRebuild() {
        rebuildPending = false;
        ++rebuildCount;
    }
    // Moves the first row by delta, clamped; answers the rows really moved.
    int ScrollRows(int delta);
    void ResizeTo(int kind, int wantedWidth, int wantedHeight);
    // The cell number under a point of a grid starting at gridLeft, -1 outside.
    int CellAt(int x, int y, int gridLeft) const;
};
