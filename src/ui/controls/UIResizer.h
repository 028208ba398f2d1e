#pragma once
// The grip a window is resized with: while dragged it asks its window
// (message 14) for the size that follows the pointer, by the edge or corner
// it stands for; the window decides and resizes itself.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UIResizer : public UIWindow {
public:
    static constexpr int kMsgResize = 14;
    enum Kind { kLeft, kRight, kTop, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

    void SetBitmap(const std::string& name);
    void SetColors(uint32_t bar, uint32_t background);
    void SetKind(int newKind) { kind = newKind; }

    // The size asked for after a pointer movement of (dx, dy) from a window
    // of w0 x h0.
    static void SizeFor(int kind, int w0, int h0, int dx, int dy, int& w, int& h);

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int, int) override {}
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;

    std::string bitmapName;
    int32_t pressX = 0, pressY = 0;
    int32_t kind = 0;
    int32_t startWidth = 0, startHeight = 0;
    uint32_t barColour = kColourKey;
    uint32_t backgroundColour = kColourKey;
};

// A menu drawn from one bitmap, with a highlight bitmap per item; a click is
// reported to a window chosen by id. Set up through its messages, whose
// numbers are character codes.
class UIImgMenu : public UIWindow {
public:
    static constexpr int kMsgSetup = '"';
    static constexpr int kMsgTarget = 'S';
    static constexpr int kMsgControlId = 'f';
    static constexpr int kMsgShifted = 'i';
    static constexpr int kMsgDisabled = 'j';
    static constexpr int kMsgChosen = 48;
    static constexpr int kNoTarget = 346;
    static constexpr int kClosedOnChoice = 122;

    // The item under a menu-local point, -1 for none.
    int HitItem(int px, int py);

    void OnDraw() override;
    void OnMouseMove(int px, int py) override { OnMouseHover(px, py); }
    void OnMouseHover(int px, int py) override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t hotItem = -1;
    int32_t itemCount = 0;
    int32_t itemWidth = 0, itemHeight = 0;
    int32_t horizontal = 0;
    std::string shifted;   // one byte per item
    std::string disabled;  // one byte per item
    std::string baseName;
    std::string highlightPrefix;
    int32_t targetId = kNoTarget;

private:
    bool Disabled(int item) const;
};
