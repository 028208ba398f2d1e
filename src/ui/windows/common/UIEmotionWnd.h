#pragma once
// Window 86: the ten one-line chat macros of Alt+1 ... Alt+9 and Alt+0. The
// texts live in the game state; this window edits them and keeps them in the
// registry, whenever it closes and on Enter.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapButton;
class UIEditCtrl2;
class UIStaticText;
struct UIWndInfo;

class UIEmotionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 86;
    static constexpr int kViewId = 268;
    static constexpr int kMsgLayout = 34;
    static constexpr int kMacroCount = 10;
    static constexpr int kHotKeyTab = 3;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int, int) override {}
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // index -1: the box that holds the keyboard focus, if any.
    void SetMacroText(const std::string& text, int index);
    // False when the registry key could not be opened; nothing changes then.
    bool SaveMacros();

    std::array<UIStaticText*, kMacroCount> labels{};
    std::array<UIEditCtrl2*, kMacroCount> boxes{};
    UIWndInfo* placement = nullptr;
    UIBitmapButton* viewButton = nullptr;
};

// The placement rule both emotion windows share: a record that does not lie
// on the screen is reset to the default; the window moves to its x and y.
void AttachEmotionPlacement(UIWindow& window, UIWndInfo* record, int defaultX, int defaultY, int defaultW,
                            int defaultH);
