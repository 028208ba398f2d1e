#include "app/CMouse.h"

#include "platform/Clock.h"
#include "platform/Window.h"

using namespace tal::platform;

// No press before the object existed can pair with the first one.
CMouse::CMouse() {
    leftButton_.lastPress = rightButton_.lastPress = TimeGetTime() - kDoubleClickMs;
}

void CMouse::Button::Set(bool on) {
    if (down == on) return;
    down = on;
    if (++changes > kMaxChanges) changes -= 2;
}

void CMouse::OnMessage(Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (!enabled_) {
        ClearButtons();
        enabled_ = true;
    }
    // The pointer is where the message says: the desktop's cursor position
    // may still be an earlier one (injected input, remote desktops), and a
    // click must act on the spot it was made on.
    if (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK) {
        rawX_ = static_cast<int16_t>(lParam & 0xFFFF);
        rawY_ = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    }
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second press of a pair: Update tells it is one
        leftButton_.Set(true);
        if (window) window->SetCapture(true);
        break;
    case WM_LBUTTONUP:
        leftButton_.Set(false);
        if (window) window->SetCapture(false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        rightButton_.Set(true);
        break;
    case WM_RBUTTONUP:
        rightButton_.Set(false);
        break;
    case WM_MOUSEWHEEL:
        rawWheel_ = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
        break;
    default:
        break;
    }
}

void CMouse::StepButton(int& state, Button& button, uint32_t now, bool moved) {
    // A move between two presses makes them two single clicks.
    if (moved) button.lastPress = now - doubleClickTime_;
    const bool change = button.changes > 0;
    if (change) --button.changes;
    if (!change) {
        state = button.wasDown ? kHeld : kNone;
    } else if (button.wasDown) {
        state = kReleased;
        button.wasDown = 0;
    } else if (now - button.lastPress < doubleClickTime_ && static_cast<int32_t>(now - button.lastPress) >= 0) {
        state = kDoubleClick;
        button.lastPress = now - doubleClickTime_;  // a third click starts afresh
        button.wasDown = 1;
    } else {
        state = kPressed;
        button.lastPress = now;
        button.wasDown = 1;
    }
}

void CMouse::Update() {
    if (!enabled_) return;
    dx_ = rawX_ - x_;
    dy_ = rawY_ - y_;
    x_ = rawX_;
    y_ = rawY_;
    const uint32_t now = TimeGetTime();
    const bool moved = dx_ != 0 || dy_ != 0;
    StepButton(left_, leftButton_, now, moved);
    StepButton(right_, rightButton_, now, moved);
    wheel_ = rawWheel_;
    rawWheel_ = 0;
}

void CMouse::ClearButtons() {
    left_ = right_ = kNone;
    for (Button* button : {&leftButton_, &rightButton_}) {
        button->wasDown = button->down = 0;
        button->changes = 0;
    }
}

void CMouse::Init(int displayWidth, int displayHeight) {
    x_ = rawX_ = displayWidth / 2;
    y_ = rawY_ = displayHeight / 2;
}

CMouse& GetMouse() {
    static CMouse mouse;
    return mouse;
}
