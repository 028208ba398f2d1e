#pragma once
// The roulette board: the 42 prizes in their staircase, the three balances,
// the selected prize and the last result, the arrow on the row to play, and
// the Start and Receive-prize buttons. Everything shown is read from
// CRoulletteMgr at each draw; the running square is the manager's, drawn
// right after this window.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>

class UIBitmapButton;
class UISpriteButton;
class UIStaticText;

class UIRoulletteWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 269;
    static constexpr int kStartId = 394;
    static constexpr int kPrizeId = 395;
    static constexpr int kParked = -100;

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void PostDraw() override;
    // The board neither drags nor answers a left click.
    void OnLBtnDown(int, int) override {}
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // How many rows above the current one the arrow points while Start is hovered.
    int GetArrowRowOffset() const;
    void UpdateButtons();
    // The prize of the slot under a window point (an empty record for none);
    // the slot found is kept in hitRow and hitColumn.
    ItemInfo GetPrizeAt(int px, int py);

    UIBitmapButton* startButton = nullptr;
    UISpriteButton* startSprite = nullptr;
    UIBitmapButton* prizeButton = nullptr;
    UISpriteButton* prizeSprite = nullptr;
    UISpriteButton* arrowSprite = nullptr;
    int32_t hitColumn = 0;
    int32_t hitRow = 0;
    std::array<UIStaticText*, 3> balanceTexts{};

private:
    static bool SpriteMode();
    void ParkSprites();
};
