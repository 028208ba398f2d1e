#pragma once
// The cash window's parts that live with the frame-window code: the drop
// rules of its two panes (goods on the left, the selection on the right).
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <vector>

struct UIDragRecord;

class UInCashWnd : public UIFrameWnd {
public:
    static constexpr int kLeftPaneRight = 444;  // the last x of the goods pane
    static constexpr int kAddDraggedItem = 38;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    // The answer of the message the drop sends.
    int Drop(int px, int py, const UIDragRecord& drag);
    // The goods page (two columns of four) and the visible rows of the selection.
    void DrawLists();

    std::vector<ItemInfo> goods;      // the left list
    std::vector<ItemInfo> selection;  // the right list
    int32_t page = 1;                 // of the goods, from 1
    int32_t firstSelection = 0;       // the first visible row of the selection
    int32_t rowHeight = 0;
    int32_t rowTop = 0;
};
