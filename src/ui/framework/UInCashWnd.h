#pragma once
// The cash window's parts that live with the frame-window code: the drop
// rules of its two panes (goods on the left, the selection on the right).
#include "ui/framework/UIFrameWnd.h"

struct UIDragRecord;

class UInCashWnd : public UIFrameWnd {
public:
    static constexpr int kLeftPaneRight = 444;  // the last x of the goods pane
    static constexpr int kAddDraggedItem = 38;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    // The answer of the message the drop sends.
    int Drop(int px, int py, const UIDragRecord& drag);
};
