#pragma once
// The NPC shop's list (window 22): in buy mode the NPC's goods (in florin or,
// in cash mode, cash points), in sell mode the player's items the NPC buys.
// One column of rows; stacks go to the cart beside it by drag, double click
// or through the count window. The list is a copy of the game state's shop
// list, rebuilt by message 23.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <string>

class UICheckBox;
class UIStaticText;
struct UIDragRecord;
struct UIWndInfo;

class UIItemShopWnd : public UIItemBaseWnd {
public:
    static constexpr int kWindowId = 22;
    static constexpr int kTitleMsg = 167;
    static constexpr int kBuyTitleMsg = 186;
    static constexpr int kSellTitleMsg = 185;
    static constexpr int kDragAllLabelMsg = 295;

    UIItemShopWnd();

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Rows that fit: (height - balance space - bottom space - 17) / 32.
    int ListRows() const;
    // The text of the item's tool tip.
    virtual std::string BalloonText(const ItemInfo& item) const;

    UIStaticText* titleText = nullptr;
    UICheckBox* dragAllBox = nullptr;
    int32_t sellMode = 0;
    UIWndInfo* layout = nullptr;
    int32_t selected = -1;
    int32_t bottomSpace = 29;
    int32_t balanceSpace = 0;
    int32_t cashMode = 0;

protected:
    // The cart the list gives to in sell mode, and the count window's mode then.
    virtual int SellCartId() const;
    virtual int SellCountMode() const { return 4; }
    virtual bool RecordsEvents() const { return true; }
    virtual void SetMode(intptr_t a, intptr_t b);
    virtual void HandleDrop(const UIDragRecord& drag);
    // The item a left click drags (window 160 takes the icon under the point).
    virtual ItemInfo PickForDrag(int x, int y);
    virtual void DrawRow(const ItemInfo& item, int row);
    void DrawListFrame();
    void Rebuild();
    void ApplySize(int wantedWidth, int wantedHeight);
    void TakeBack(int fromSellCart);
    void SetTitle(int message);
    bool SelectAt(int x, int y);
};
