#pragma once
// The cart (window 40): the items the character pulls along. Stacks come in
// from the inventory and storage by drag and go back by Alt + right click.
#include "ui/windows/items/base/UIItemBaseWnd.h"

class UIStaticText;
struct UIWndInfo;

class UIMerchantItemWnd : public UIItemBaseWnd {
public:
    static constexpr int kWindowId = 40;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Rebuild();
    // The count's and the weight's colour: red once the maximum is reached.
    static uint32_t CounterColour(int32_t value, int32_t maximum);

    UIWndInfo* savedInfo = nullptr;
    UIWindow* closeButton = nullptr;
    UIStaticText* statusText = nullptr;

protected:
    void RebuildList() override { Rebuild(); }
};
