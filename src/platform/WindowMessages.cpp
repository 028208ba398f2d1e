/*
 * Holds the translation from SDL input values to Windows message parameters, with no state of its
 * own. Keys go through a single lookup that yields both the virtual key and the set 1 scan code,
 * so the two cannot disagree; the lParam builder then packs the scan code into its bits. The
 * mouse, wheel and text functions are independent of it and build message numbers, wParam values
 * or WM_CHAR sequences. Unknown keys and buttons give 0, which callers must treat as no message.
 */
#include "platform/WindowMessages.h"

#include "platform/CodePage.h"

#include <SDL_mouse.h>
#include <SDL_scancode.h>

namespace tal::platform {
namespace {

// Several rows may share a virtual key, such as both Enter keys; the scan code and its 0x100 mark
// tell them apart. The SDL scan code must be unique, since the first matching row wins.
struct KeyRow {
    SDL_Scancode scancode;
    int virtualKey;
    int scanCode;  // Windows set 1; 0xE0-prefixed keys carry 0x100
};

// One place for every key the game knows. Letters and digits follow below.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E},     {SDL_SCANCODE_TAB, VK_TAB, 0x0F},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C},      {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x11C},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A},       {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D},      {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x11D},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38},          {SDL_SCANCODE_RALT, VK_MENU, 0x138},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45},        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01},      {SDL_SCANCODE_SPACE, VK_SPACE, 0x39},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x149},      {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x151},
    {SDL_SCANCODE_END, VK_END, 0x14F},           {SDL_SCANCODE_HOME, VK_HOME, 0x147},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x14B},         {SDL_SCANCODE_UP, VK_UP, 0x148},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x14D},       {SDL_SCANCODE_DOWN, VK_DOWN, 0x150},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x137}, {SDL_SCANCODE_INSERT, VK_INSERT, 0x152},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x153},     {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46},  {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E},        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53},  {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x135},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52},       {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50},   {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B},   {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D},   {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48},   {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27},    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33},    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34},  {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29},        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B},    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28},
};

// Set-1 scan codes of the letter keys A..Z and the digit row 1..9, 0.
constexpr int kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// F1 to F12 in order. The values jump after F10 (0x44 to 0x57), so they are listed rather than
// computed.
constexpr int kFunctionScan[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};

struct KeyFacts {
    int virtualKey = 0;
    int scanCode = 0;
};

// Ranges are handled by offset because SDL numbers these keys consecutively. The letter C is
// offset 2, giving 'C' and kLetterScan[2] = 0x2E.
KeyFacts Lookup(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const int i = scancode - SDL_SCANCODE_A;
        return {'A' + i, kLetterScan[i]};
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        const int i = scancode - SDL_SCANCODE_1;
        // The digit row's scan codes run from 0x02: key 5 has offset 4, giving '5' and 0x06.
        return {'1' + i, 0x02 + i};
    }
    // SDL places 0 after 9, not before 1, so it cannot share the range above.
    if (scancode == SDL_SCANCODE_0) return {'0', 0x0B};
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        const int i = scancode - SDL_SCANCODE_F1;
        return {VK_F1 + i, kFunctionScan[i]};
    }
    for (const KeyRow& row : kKeys)
        if (row.scancode == scancode) return {row.virtualKey, row.scanCode};
    // Both fields are 0 for a key that is not known.
    return {};
}

}  // namespace

int VirtualKeyFromScancode(int scancode) { return Lookup(scancode).virtualKey; }

int WindowsScanCode(int scancode) { return Lookup(scancode).scanCode; }

// Pressing the right arrow (scan 0x14D) for the first time gives 0x014D0001: repeat count 1, scan
// 0x4D, extended bit 24. Its release sets bits 30 and 31 as well, giving 0xC14D0001. Where
// intptr_t has 64 bits the upper half stays zero, so a release is not a negative number; test bit
// 31 instead.
intptr_t KeyLParam(int scancode, bool wasDown, bool released) {
    const int scan = WindowsScanCode(scancode);
    uint32_t value = 1;  // repeat count
    value |= static_cast<uint32_t>(scan & 0xFF) << 16;
    if (scan & 0x100) value |= 1u << 24;  // extended key
    if (wasDown) value |= 1u << 30;
    if (released) value |= 1u << 31;
    // Kept as the 32-bit value the game's code tests bit by bit.
    return static_cast<intptr_t>(value);
}

// Only a click count of exactly 2 makes a double click, so the third press of a quick series is an
// ordinary button-down again. Releases ignore the count.
uint32_t MouseButtonMessage(int sdlButton, bool down, int clicks) {
    const bool twice = down && clicks == 2;
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return down ? (twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT:
        return down ? (twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    default:
        return 0;
    }
}

uintptr_t WheelWParam(int notches, uint32_t keyBits) {
    // The high word is a signed 16-bit distance. One notch away from the user is 120, or
    // 0x00780000; one towards the user is -120, or 0xFF880000. The product fits 16 bits up to 273
    // notches in either direction.
    const uint32_t delta = static_cast<uint16_t>(static_cast<int16_t>(notches * kWheelDelta));
    return (delta << 16) | (keyBits & 0xFFFF);
}

std::vector<WindowMessage> CharMessages(int codePage, const std::string& utf8) {
    // Code page 0 is the system's narrow code page, Western on this build.
    const std::string bytes = FromUtf8(codePage == 0 ? 1252 : codePage, utf8);
    std::vector<WindowMessage> out;
    out.reserve(bytes.size());
    // The byte is unsigned so that values from 0x80 up do not sign-extend in wParam. A character
    // that takes two bytes in the code page becomes two messages, lead byte first. The lParam of 1
    // is a repeat count with no scan code.
    for (unsigned char byte : bytes) out.push_back({WM_CHAR, byte, 1});
    return out;
}

int KeyCharacter(int virtualKey, bool ctrl, bool alt) {
    if (ctrl || alt) return 0;
    switch (virtualKey) {
    // For these four keys the virtual-key code equals the control character, so it is returned
    // unchanged.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        return virtualKey;
    default:
        return 0;
    }
}

}  // namespace tal::platform
