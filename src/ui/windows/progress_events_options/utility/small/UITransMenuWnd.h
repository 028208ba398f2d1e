#pragma once
// A text menu drawn over a dark half-transparent box: rows of up to 23
// characters, the hovered row highlighted, disabled rows grey. A click on an
// enabled row sends the window message 48 with the row's command id.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <vector>

struct TransMenuItem {
    char text[24] = {};
    int32_t commandId = 0;
    uint8_t enabled = 0;
};

class UITransMenuWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 291;
    static constexpr int kMsgCommand = 48;
    static constexpr size_t kMaxText = 23;
    static constexpr uint32_t kShadeColour = 0x66000000;

    UITransMenuWnd();

    void AddItem(const char* text, int32_t commandId, bool enabled);
    void ClearItems();
    void SetItemEnabled(int32_t commandId, bool enabled);
    int GetRowAt(int py) const;
    int RowHeight() const;

    void Resize(int w, int h) override;
    void Move(int newX, int newY) override;
    bool GetShadeBox(UIShadeBox& box) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::vector<TransMenuItem> items;
    UIShadeBox shade;
    int32_t shadeExtra = 0;
    int32_t fontHeight = 12;
    int32_t margin = 5;
    int32_t hoveredRow = -1;
};
