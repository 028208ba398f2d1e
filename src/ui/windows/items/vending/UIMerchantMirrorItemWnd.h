#pragma once
// The sale stock beside a shop set-up (42 vending, 175 buying store) and the
// player's items a buying store takes (179): the game state's stock list.
// Items are dragged from it into the set-up or sell cart and given back.
#include "ui/windows/items/base/UIItemBaseWnd.h"

struct UIWndInfo;

class UIMerchantMirrorItemWnd : public UIItemBaseWnd {
public:
    explicit UIMerchantMirrorItemWnd(int kind) : kind(kind) {}

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // The drag kind of this window's items.
    int DragKind() const;
    void Rebuild();

    UIWndInfo* savedInfo = nullptr;
    int32_t kind = 0;  // 0 vending, 1 buying store, 2 a buying store's sell stock

private:
    void TakeBack();
    void Restore(const uint8_t* data, size_t length);
};
