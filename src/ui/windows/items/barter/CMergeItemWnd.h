#pragma once
// The item merge window (227): the inventory stacks the server offers to
// join, as icons in a grid with a check box each. OK sends the checked
// indexes (0x096E), Cancel or the close button call the merge off (0x0974).
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;

class CMergeItemWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 227;
    static constexpr int kCell = 35;
    static constexpr uint16_t kMergeRequest = 0x096E;
    static constexpr uint16_t kMergeCancel = 0x0974;

    void OnCreate(int w, int h) override;
    void Resize(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override {}
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The inventory index of the icon under the point, -1 for none.
    int HitTestIcon(int x, int y) const;
    // The request for the checked boxes, in box order; empty with fewer
    // than two.
    std::vector<uint8_t> BuildMergeRequest() const;
    void ResizeTo(int w, int h);
    void UpdateScroll();

    UIBitmapButton* okButton = nullptr;
    UIBitmapButton* cancelButton = nullptr;
    UIWindow* closeButton = nullptr;
    std::vector<UICheckBox*> boxes;
    UIResizer* resizer = nullptr;
    UIScrollBar* scrollBar = nullptr;
    int32_t itemCount = 0;
    int32_t columnCount = 0;
    int32_t rowCount = 0;
    int32_t visibleCells = 0;
    int32_t firstRow = 0;
    int32_t maxFirstRow = 0;

private:
    void CtrlSelect(int index);
    void RequestMerge();
    void CallOff();
    void MergedStack(int index, int count);
};
