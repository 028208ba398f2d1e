#pragma once
// The window-procedure messages the game's code takes, numbered as the game
// knows them, and the SDL events they are made of. Keys carry Windows
// virtual-key codes; lParam of a key message holds the repeat count (bits
// 0-15), the scan code (16-23) and the previous-state bit 30.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::platform {

enum : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_SETCURSOR = 0x0020,
    WM_NCACTIVATE = 0x0086,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MOUSEWHEEL = 0x020A,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
};

// WM_ACTIVATE's low word; WM_SETCURSOR's hit-test code.
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
enum : uint32_t { HTNOWHERE = 0, HTCLIENT = 1 };
// Mouse-message wParam key bits.
enum : uint32_t { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };
inline constexpr int kWheelDelta = 120;

// Virtual-key codes the game's code names.
enum : int {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
    VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
    VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
    VK_PROCESSKEY = 0xE5,
};

struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The virtual key of an SDL scan code (SDL_Scancode values); 0 for keys the
// game has no code for. Scan codes name the key's place, so the table holds
// whatever the keyboard layout.
int VirtualKeyFromScancode(int scancode);
// The Windows (set 1) scan code of an SDL scan code, for lParam bits 16-23.
int WindowsScanCode(int scancode);
// lParam of a key message.
intptr_t KeyLParam(int scancode, bool wasDown, bool released);
// Button 1 (left) or 3 (right) of SDL; 0 for buttons the game has no message for.
uint32_t MouseButtonMessage(int sdlButton, bool down, int clicks);
inline intptr_t PointLParam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
// wParam of WM_MOUSEWHEEL for a number of notches (positive: away from the user).
uintptr_t WheelWParam(int notches, uint32_t keyBits);
// Typed text (UTF-8) as the WM_CHAR bytes of the code page, one message per
// byte as a narrow-character window receives them; empty when nothing of it
// exists in the code page.
std::vector<WindowMessage> CharMessages(int codePage, const std::string& utf8);
// The control character a key press also types (Backspace 8, Tab 9, Enter 13,
// Esc 27), which text input does not report; 0 for other keys and with Ctrl
// or Alt held.
int KeyCharacter(int virtualKey, bool ctrl, bool alt);

}  // namespace tal::platform
