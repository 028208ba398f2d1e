#pragma once
// Window 87: the paged grid of emotion icons the emotion script describes. A
// click puts the emotion's chat command into the chat line (or the focused
// box of the macro window); a double click asks for the emotion at once.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UISpriteButton;
class UITextButton;
struct UIWndInfo;

class UIEmotionListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 87;
    static constexpr int kPrevId = 301;
    static constexpr int kNextId = 302;
    static constexpr int kEmotionId = 268;
    static constexpr int kMsgLayout = 34;
    static constexpr int kMsgTextButton = 98;
    static constexpr int kCell = 47;
    static constexpr int kLeft = 11;
    static constexpr int kTop = 28;
    static constexpr int kIcon = 40;  // the drawn part of a cell
    static constexpr int kOffScreen = -100;

    UIEmotionListWnd();

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int, int) override {}
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void LayoutPage();
    int Columns() const { return (width - kLeft) / kCell; }
    std::string PageText() const;

    int32_t prevHover = -1;
    int32_t hover = -1;
    UIWndInfo* placement = nullptr;
    int32_t emotionCount = 0;
    int32_t perPage = 30;
    std::vector<UISpriteButton*> buttons;
    UITextButton* prevButton = nullptr;
    UITextButton* nextButton = nullptr;
    int32_t page = 1;
    int32_t pageCount = 0;

private:
    // The list index under the pointer, -1 for none.
    int ChosenIndex() const;
};
