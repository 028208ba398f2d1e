#include "app/CMouse.h"

#include "platform/Clock.h"
#include "platform/Window.h"

using namespace tal::platform;

// No press before the object existed can pair with the first one.
CMouse::CMouse() : leftPressTime_(TimeGetTime() - kDoubleClickMs), rightPressTime_(leftPressTime_) {}

void CMouse::OnMessage(Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (!enabled_) {
        ClearButtons();
        enabled_ = true;
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        if (window) {
            window->CursorClientPos(rawX_, rawY_);
        } else {
            rawX_ = static_cast<int16_t>(lParam & 0xFFFF);
            rawY_ = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second press of a pair: Update tells it is one
        leftDown_ = 1;
        if (window) window->SetCapture(true);
        break;
    case WM_LBUTTONUP:
        leftDown_ = 0;
        if (window) window->SetCapture(false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        rightDown_ = 1;
        break;
    case WM_RBUTTONUP:
        rightDown_ = 0;
        break;
    case WM_MOUSEWHEEL:
        rawWheel_ = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
        break;
    default:
        break;
    }
}

void CMouse::StepButton(int& state, uint8_t& wasDown, uint8_t nowDown, uint32_t& lastPress, uint32_t now,
                        bool moved) {
    // A move between two presses makes them two single clicks.
    if (moved) lastPress = now - doubleClickTime_;
    if (!nowDown) {
        state = wasDown ? kReleased : kNone;
    } else if (wasDown) {
        state = kHeld;
    } else if (now - lastPress < doubleClickTime_ && static_cast<int32_t>(now - lastPress) >= 0) {
        state = kDoubleClick;
        lastPress = now - doubleClickTime_;  // a third click starts afresh
    } else {
        state = kPressed;
        lastPress = now;
    }
    wasDown = nowDown;
}

void CMouse::Update() {
    if (!enabled_) return;
    dx_ = rawX_ - x_;
    dy_ = rawY_ - y_;
    x_ = rawX_;
    y_ = rawY_;
    const uint32_t now = TimeGetTime();
    const bool moved = dx_ != 0 || dy_ != 0;
    StepButton(left_, leftWasDown_, leftDown_, leftPressTime_, now, moved);
    StepButton(right_, rightWasDown_, rightDown_, rightPressTime_, now, moved);
    wheel_ = rawWheel_;
    rawWheel_ = 0;
}

void CMouse::ClearButtons() {
    left_ = right_ = kNone;
    leftWasDown_ = rightWasDown_ = 0;
    leftDown_ = rightDown_ = 0;
}

void CMouse::Init(int displayWidth, int displayHeight) {
    x_ = rawX_ = displayWidth / 2;
    y_ = rawY_ = displayHeight / 2;
}

CMouse& GetMouse() {
    static CMouse mouse;
    return mouse;
}
