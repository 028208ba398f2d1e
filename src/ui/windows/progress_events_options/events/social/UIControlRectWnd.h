#pragma once
// The capture overlay (283): covers the screen; in area mode it darkens it
// and leaves clear the rectangle the player drags, in whole-screen mode it
// takes the screen at once. Either way it hands the area to the posting
// window and closes.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIControlRectWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 283;
    static constexpr int kArea = 1;
    static constexpr int kWholeScreen = 2;
    static constexpr int kCursorType = 9;
    static constexpr uint32_t kVeilAlpha = 128;

    ~UIControlRectWnd() override = default;

    void Start(int captureMode);

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnMouseShape(int px, int py) override;

    // The dragged area so far (right and bottom exclusive), the width cut
    // to steps of 12 towards the start.
    void DraggedRect(int& l, int& t, int& r, int& b) const;

    uint8_t dragging = 0;
    float startX = 0, startY = 0;
    float endX = 0, endY = 0;
    uint8_t cancelled = 0;
    int32_t mode = kArea;

private:
    void HandOver(int l, int t, int r, int b);
    // Whole-screen mode waits for a frame drawn without the posting window.
    bool drawn_ = false;
};
