#pragma once
// Another player's shop (43 vending, 177 buying store): one row per item
// with its price, or the count a buying store wants. Items are dragged from
// it into the purchase cart and given back to it.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <string>

class UIStaticText;
struct UIWndInfo;

class UIMerchantItemShopWnd : public UIItemBaseWnd {
public:
    explicit UIMerchantItemShopWnd(int kind) : kind(kind) {}

    void OnCreate(int w, int h) override;
    void OnProcess() override { Invalidate(); }
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    void SetRemainingTime(int64_t ms);
    void Rebuild();
    // The caption with the owner's name once it is known.
    std::string CaptionText();

    int32_t extraHeight = 0;
    std::string caption;
    UIWndInfo* savedInfo = nullptr;
    int32_t selected = -1;
    uint32_t ownerId = 0;
    UIStaticText* statusText = nullptr;
    int64_t florinLimit = 0;
    int32_t kind = 0;  // 0 vending shop, 1 buying store
    uint32_t openStart = 0;
    int64_t openDuration = 0;

private:
    void Select(int position);
    void SetLimit(int64_t limit);
    void TakeBack();
};
