#pragma once
// The NPC purchase cart (window 23): goods dragged from the shop list wait
// here until the buy button sends them. Florin mode pays in florin; cash
// mode pays in cash points, part of them in free points typed into a small
// field. The list is a copy of the game state's purchase list.
#include "ui/windows/items/npcshop/UINpcCartWnd.h"

#include <string>
#include <vector>

class UIEditCtrl;
class UIStaticText;
struct UIDragRecord;

class UIItemPurchaseWnd : public UINpcCartWnd {
public:
    static constexpr int kWindowId = 23;
    static constexpr int kEnterId = 256;
    static constexpr int kTitleMsg = 166;
    static constexpr int kOneEquipMsg = 119;
    static constexpr int kTooManyMsg = 1704;
    static constexpr int kNoCashMsg = 1254;
    static constexpr int kNoMoneyMsg = 55;
    static constexpr int kEnterFreePointsMsg = 1329;
    static constexpr int kConfirmCashMsg = 3771;
    static constexpr int kConfirmSplitMsg = 3772;
    static constexpr uint16_t kBeginTag = 20700;
    static constexpr uint16_t kEndTag = 20701;
    // A cash purchase takes at most this many kinds of goods.
    static constexpr int kCashEntries = 10;

    UIItemPurchaseWnd();

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int, int) override {}
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // A modal question (kind 0 one button, 2 yes and no); the answer pressed.
    virtual int Ask(const std::string& text, int kind);
    // The free points typed, clamped to 0 .. the free points held.
    int32_t TypedFreePoints() const;

    UIStaticText* totalText = nullptr;
    int32_t cashMode = 0;
    UIEditCtrl* freePointsEdit = nullptr;

protected:
    virtual void AddDragged(const UIDragRecord& drag);
    virtual void Rebuild();
    virtual void OnButton(int id);
    virtual void Restore(intptr_t buffer, intptr_t length);
    void ApplySize(int wantedWidth, int wantedHeight);
    void SetCashMode(int cash);
    void BuyWithCash();
    void SetFreePoints(int32_t points);
    // Height below the rows: 38 when made, 58 after a resize.
    static constexpr int kResizedChrome = 58;
    int32_t chrome = kChromeHeight;
};
