/*
 * The base class keeps the range, the drag state and the geometry, and the derived bars change the
 * sizes, the thumb length and the drawing. An owner calls Create or CreateEx first, then supplies
 * the range and position. Create keeps the thickness and arrow size set by the constructor,
 * whereas CreateEx replaces both. Since GetThumbLength is virtual, an override also changes the
 * offset, hit test and dragging.
 */
#pragma once
// Scroll bars: arrows, track and thumb drawn from the range the owner gives;
// presses and thumb drags become messages to the owner (7, 9, 10 vertical;
// 8, 11, 12 horizontal), which scrolls, writes the new position back and
// answers the steps it really moved.
#include "ui/framework/UIWindow.h"

class CBitmapRes;

class UIScrollBar : public UIWindow {
public:
    static constexpr int kMsgScrollV = 7;
    static constexpr int kMsgScrollH = 8;
    static constexpr int kMsgPageUp = 9;
    static constexpr int kMsgPageDown = 10;
    static constexpr int kMsgPageLeft = 11;
    static constexpr int kMsgPageRight = 12;
    enum Part { kNone = -1, kArrowBefore = 0, kTrackBefore = 1, kThumb = 2, kTrackAfter = 3, kArrowAfter = 4 };

    // 48
    virtual int GetThumbLength();

    void Resize(int w, int h) override;
    bool IsInputTransparent() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;

    void Create(int px, int py, int newOrientation, int length);
    void CreateEx(int px, int py, int length, int newOrientation, int newArrowSize, int newThickness);
    void SetRange(int newMaximum, int newVisible, int newTotal);
    // Neither limits the value nor repaints: the caller keeps it within 0..maximum and invalidates
    // the bar if needed.
    void SetPos(int newPosition) { position = newPosition; }

    int GetTrackSpace();
    int GetThumbOffset();
    int HitPart(int px, int py);
    int Length() const { return orientation == 0 ? width : height; }

    // Not a Part value: 0 is none, 1 the first arrow, 2 the last arrow, 3 the thumb under the
    // pointer and 6 the thumb just pressed.
    int hotPart = 0;
    // The highest position, not the number of entries; 0 makes the bar inert.
    int maximum = 0;
    int position = 0;
    // 0 is horizontal, 1 vertical; with other values HitPart finds nothing.
    int orientation = 1;
    int pressX = 0, pressY = 0;
    int dragSteps = 0;
    // Only the ratio of visibleAmount to this matters, so both must use the same unit.
    int totalAmount = 0;
    int visibleAmount = 0;
    int arrowSize = 13;
    int thickness = 13;
    // Nonzero keeps the thumb at least 8 pixels long, so a long list still leaves something to
    // grab.
    int minimumThumb = 1;

protected:
    bool Inert() const { return maximum == 0; }
    // The thumb's first pixel along the bar.
    int ThumbStart() { return arrowSize + GetThumbOffset(); }
    static CBitmapRes* Bitmap(const std::string& name);
};

class UIScrollBar2 : public UIScrollBar {
public:
    UIScrollBar2() { arrowSize = 10; }
    void OnDraw() override;
};

class UIScrollBar3 : public UIScrollBar {
public:
    UIScrollBar3() { arrowSize = 9; }
    void OnDraw() override;
};

// With no arrows the track begins at pixel 0, and HitPart cannot report an arrow.
class UIScrollBar4 : public UIScrollBar {
public:
    UIScrollBar4() {
        arrowSize = 0;
        thickness = 6;
    }
    // Ignores the amounts given to SetRange; only the maximum and the position place this thumb.
    int GetThumbLength() override { return fixedThumb; }
    void OnDraw() override;

    int fixedThumb = 12;
};

// The navigation lists' slim bar, drawn from bitmaps.
class UIScrollBar_Navi : public UIScrollBar {
public:
    UIScrollBar_Navi() {
        arrowSize = 7;
        thickness = 7;
    }
    void OnDraw() override;
};

class UIScrollBar_Custom : public UIScrollBar {
public:
    void SetArrowBitmaps(const std::string& up, const std::string& down);
    void SetTrackBitmaps(const std::string& top, const std::string& middle, const std::string& bottom);
    void SetThumbBitmaps(const std::string& top, const std::string& middle, const std::string& bottom);
    void OnDraw() override;

    // Pointers obtained from the resource manager, not freed by this class. A null one leaves its
    // part undrawn.
    CBitmapRes* trackTop = nullptr;
    CBitmapRes* trackMiddle = nullptr;
    CBitmapRes* trackBottom = nullptr;
    CBitmapRes* arrowUp = nullptr;
    CBitmapRes* arrowDown = nullptr;
    CBitmapRes* thumbTop = nullptr;
    CBitmapRes* thumbMiddle = nullptr;
    CBitmapRes* thumbBottom = nullptr;
};
