#pragma once
// The mouse as the frame sees it: the window procedure writes raw values as
// messages arrive, and once per frame Update turns them into a position,
// movement, per-button states with double clicks and the wheel of the frame.
// Main thread only.
#include <cstdint>

namespace tal::platform {
class Window;
}

class CMouse {
public:
    // Button states of a frame.
    enum ButtonState { kNone = 0, kPressed = 1, kHeld = 2, kReleased = 3, kDoubleClick = 4 };

    CMouse();
    virtual ~CMouse() = default;

    // WM_MOUSEMOVE through WM_RBUTTONDBLCLK and WM_MOUSEWHEEL. The window
    // gives the pointer's client position and takes the capture; null keeps
    // the message's own position and captures nothing.
    void OnMessage(tal::platform::Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    void Update();
    void ClearButtons();
    void Init(int displayWidth, int displayHeight);
    void SetX(int x) { x_ = rawX_ = x; }
    void SetY(int y) { y_ = rawY_ = y; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool IsEnabled() const { return enabled_; }

    int GetXPos() const { return x_; }
    int GetYPos() const { return y_; }
    int GetXDelta() const { return dx_; }
    int GetYDelta() const { return dy_; }
    int GetLBtn() const { return left_; }
    int GetRBtn() const { return right_; }
    int GetWheel() const { return wheel_; }

    static constexpr uint32_t kDoubleClickMs = 500;

private:
    void StepButton(int& state, uint8_t& wasDown, uint8_t nowDown, uint32_t& lastPress, uint32_t now, bool moved);

    int x_ = 0, y_ = 0;
    int dx_ = 0, dy_ = 0;
    int left_ = kNone, right_ = kNone;
    int wheel_ = 0;
    int rawX_ = 0, rawY_ = 0;
    int rawWheel_ = 0;
    uint8_t leftWasDown_ = 0, rightWasDown_ = 0;
    uint8_t leftDown_ = 0, rightDown_ = 0;
    uint32_t leftPressTime_ = 0, rightPressTime_ = 0;
    uint32_t doubleClickTime_ = kDoubleClickMs;
    bool enabled_ = true;
};

// The program's one mouse object.
CMouse& GetMouse();
