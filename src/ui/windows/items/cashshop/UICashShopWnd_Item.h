#pragma once
// One good of the cash shop's page: picture, name, price and an add button;
// on the limited-sale tab a taller look with the stock, the sale period and
// a sold-out mark.
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"

class UIBmpTextButton;
class UIStaticBitmap;

class UICashShopWnd_Item : public UIWindow {
public:
    static constexpr int kWidth = 172, kHeight = 126, kTallHeight = 189;
    static constexpr int kAddId = 209;
    static constexpr int kMsgFill = 23;
    static constexpr int kMsgToCart = 31;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Fill(const ItemInfo& goods, int tab);

    UIBmpTextButton* addButton = nullptr;
    ItemInfo item;
    uint8_t limitedLook = 0;
    UIStaticBitmap* soldOut = nullptr;

private:
    void DrawOrdinary();
    void DrawLimited();
};
