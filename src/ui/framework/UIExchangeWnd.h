#pragma once
// The exchange window's drop rule: an inventory item dropped on it is
// offered in the trade, asking for a count unless one piece is dragged.
#include "ui/framework/UIFrameWnd.h"

struct UIDragRecord;

class UIExchangeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 31;
    static constexpr int kAddDraggedItem = 38;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    // The answer of the message the drop sends.
    int Drop(int px, int py, const UIDragRecord& drag);

    int32_t ownSideLocked = 0;  // the player's side of the trade is confirmed
};
