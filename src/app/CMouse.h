#pragma once
// The mouse as the frame sees it: the window procedure writes raw values as
// messages arrive, and once per frame Update turns them into a position,
// movement, per-button states with double clicks and the wheel of the frame.
// A button change that came and went between two frames is not lost: each
// frame reports the next change still owed, so a press released within one
// frame is pressed in that frame and released in the next.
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

    // WM_MOUSEMOVE through WM_RBUTTONDBLCLK and WM_MOUSEWHEEL; the move and
    // button messages carry the pointer's client position. The window takes
    // the capture while the left button is down; null captures nothing.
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
    // The changes of a button since the last frame it reported: each frame
    // takes one; as they alternate, their count and the last reported state
    // tell them all.
    struct Button {
        uint8_t wasDown = 0;  // as the last frame reported it
        uint8_t down = 0;     // as the messages left it
        uint8_t changes = 0;  // not yet reported
        uint32_t lastPress = 0;
        void Set(bool on);
    };
    // More changes than this wait as their last pair, so a stalled frame
    // cannot leave a queue of old clicks behind.
    static constexpr uint8_t kMaxChanges = 4;

    void StepButton(int& state, Button& button, uint32_t now, bool moved);

    int x_ = 0, y_ = 0;
    int dx_ = 0, dy_ = 0;
    int left_ = kNone, right_ = kNone;
    int wheel_ = 0;
    int rawX_ = 0, rawY_ = 0;
    int rawWheel_ = 0;
    Button leftButton_, rightButton_;
    uint32_t doubleClickTime_ = kDoubleClickMs;
    bool enabled_ = true;
};

// The program's one mouse object.
CMouse& GetMouse();
