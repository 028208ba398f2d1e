#pragma once
// The cart of what the player buys from another player's shop (44) or
// sells to a buying store (178), with its total; the buy or sell button
// asks for the deal.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <string>

class UIStaticText;
struct UIDragRecord;
struct UIWndInfo;

class UIMerchantItemPurchaseWnd : public UIItemBaseWnd {
public:
    explicit UIMerchantItemPurchaseWnd(int kind);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void DragAndDrop(int px, int py, void* dragRecord) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // The dragged item arrives with its count: the shop's stock, the 30,000
    // of one item and the florin limit it; answers the count added.
    int32_t TakeDropped(const UIDragRecord& drag);
    void Rebuild();

    int32_t extraHeight = 0;
    UIStaticText* totalText = nullptr;
    uint32_t ownerId = 0;
    UIWndInfo* savedInfo = nullptr;
    int32_t selected = -1;
    uint32_t shopId = 0;
    int32_t kind = 0;  // 0 buying from a shop, 1 selling to a buying store

protected:
    // The refusal box of a sale above the store's limit; tests see it.
    virtual void Notice(const std::string& text);

private:
    void PressDeal();
    void PressCancel();
};
