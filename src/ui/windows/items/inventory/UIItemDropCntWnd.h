#pragma once
// How many of a dragged stack to move: every window that takes a stack shows
// this window with a count mode naming the destination; OK limits the typed
// amount to what the source holds, writes it into the drag record and lets
// the destination complete the drop (message 38).
#include "ui/framework/UIFrameWnd.h"

class UIEditCtrl;
class UIStaticText;
struct UIDragRecord;

class UIItemDropCntWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 15;
    static constexpr int kOkId = 169;
    static constexpr int kMsgSetMode = 13;
    static constexpr int kMsgLabel = 29;
    static constexpr int kMsgCompleteDrop = 38;
    static constexpr int kMaxDigits = 6;
    // A replayed confirmation carries this in its second argument.
    static constexpr int kReplayedConfirm = 100;

    void SetShow(int flag) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The count mode lives in the window's value.
    int Mode() const { return value; }
    // Applies an amount under a count mode, then ends the drag and hides the window.
    void Confirm(int mode, int amount);

    UIEditCtrl* amountEdit = nullptr;
    UIStaticText* itemLabel = nullptr;

private:
    void FillFromDrag();
    // The destination's part of a confirmation; the drag is ended afterwards in any case.
    void Apply(int mode, int amount, UIDragRecord& drag);
};
