#pragma once
// Window 11: the six base parameters with their bonuses and raise costs, the
// values derived from them, the unspent points and the guild; a raise button
// per parameter; folds to its title strip.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIBitmapButton;
struct UIWndInfo;

class UIStatusWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 11;
    static constexpr int kTitleHeight = 17;
    static constexpr int kExpandedHeight = 120;
    static constexpr int kCloseId = 186;
    static constexpr int kFoldId = 187;
    static constexpr int kFirstRaiseId = 190;
    static constexpr int kMsgControl = 6;
    static constexpr int kMsgAttachRecord = 34;
    static constexpr int kMsgRefresh = 35;
    static constexpr int kModeRaiseMsg = 30;
    static constexpr int kRaiseShownX = 79;
    static constexpr int kRaiseHiddenX = -261;

    bool WantsRefresh() override { return true; }
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // A parameter can be raised when it has a cost and the points cover it.
    static bool CanRaise(int32_t points, int32_t cost) { return cost != 0 && points >= cost; }
    // The attack speed shown for an attack delay (status 53).
    static int AttackSpeed(int32_t delay) { return (2000 - delay) / 10; }
    // The tool tip's message of a window point, 0 for none; its anchor.
    static int ToolTipAt(int px, int py, int& anchorX, int& anchorY);

    UIBitmapButton* RaiseButton(int row) const { return raise[static_cast<size_t>(row)]; }
    int FullHeight() const { return fullHeight; }

private:
    void Fold();
    void PlaceRaiseButtons();
    void Raise(int row);
    void DrawBody();

    UIWndInfo* record = nullptr;
    int fullHeight = kExpandedHeight;
    int titleHeight = kTitleHeight;
    int buttonInset = 11;
    int tipInset = 16;
    std::array<UIBitmapButton*, 6> raise{};
};
