#pragma once
// The equipment window's panel of the prepared swap set: ten positions and
// the set's ammunition around a figure wearing the set's headgears, filled
// by drops, emptied by double clicks, and the button that asks the server
// to exchange the set with what is worn. Mode 1 shows the ordinary set,
// mode 2 the costume set.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIBasicButton;
class UISwapBitmapButton;

class UISwapEquipmentWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 179;
    static constexpr int kOrdinaryMode = 1;
    static constexpr int kCostumeMode = 2;
    static constexpr int kSwapId = 493;
    static constexpr int kCloseButtonId = 170;
    static constexpr int kAmmunitionSlot = 15;
    static constexpr int kEquipWindowId = 10;

    UISwapEquipmentWnd();
    ~UISwapEquipmentWnd() override;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The slot whose area holds the point, -1 for none.
    int SlotAt(int px, int py) const;
    ItemInfo GetSetItem(int slot) const;
    ItemInfo GetSlotItemAt(int px, int py) const;
    void DrawSlots();
    void SetSlotView(int slot, int32_t view);
    // Algorithms of the exchange button: refusals as red chat lines, else request 304.
    void RequestSwap();

    UISwapBitmapButton* swapButton = nullptr;
    UIBasicButton* closeButton = nullptr;
    int32_t mode = 0;
    uint32_t createdAt = 0;
    int32_t bottomView = 0;
    int32_t topView = 0;
    int32_t middleView = 0;
    int32_t robeView = 0;

private:
    void DrawFigure();
    void DrawAmmunition();
};
