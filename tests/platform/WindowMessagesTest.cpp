/*
 * Checks how SDL input becomes Win32-style window messages. The first tests call the conversion
 * functions directly with key codes, buttons, wheel steps and text. Those on the PumpedWindow
 * fixture push made-up events onto SDL's queue, then let PumpMessages drain them into a callback,
 * so the order of the messages is tested along with their contents.
 */
#include "platform/Window.h"
#include "platform/WindowMessages.h"

#include "support/GlTestDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace tal::platform;

TEST(WindowMessages, KeyTable) {
    // Bit 8 of the scan value marks an extended key: both Enter keys give VK_RETURN, and only 0x1C
    // against 0x11C tells them apart. Keys without a mapping give 0 for both values.
    const struct {
        SDL_Scancode scancode;
        int virtualKey;
        int scan;
    } cases[] = {
        {SDL_SCANCODE_A, 'A', 0x1E},          {SDL_SCANCODE_Z, 'Z', 0x2C},
        {SDL_SCANCODE_1, '1', 0x02},          {SDL_SCANCODE_0, '0', 0x0B},
        {SDL_SCANCODE_F1, VK_F1, 0x3B},       {SDL_SCANCODE_F12, VK_F1 + 11, 0x58},
        {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x11C},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01}, {SDL_SCANCODE_LALT, VK_MENU, 0x38},
        {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x11D}, {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x137},
        {SDL_SCANCODE_INSERT, VK_INSERT, 0x152}, {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47},
        {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29}, {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28},
        {SDL_SCANCODE_APPLICATION, 0, 0},     {SDL_SCANCODE_UNKNOWN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.virtualKey) << c.scancode;
        EXPECT_EQ(WindowsScanCode(c.scancode), c.scan) << c.scancode;
    }
}

TEST(WindowMessages, KeyAndPointerWords) {
    // First press, repeat, release; an extended key carries bit 24.
    EXPECT_EQ(KeyLParam(SDL_SCANCODE_A, false, false), 0x001E0001);
    // The low word is the repeat count of 1 and bits 16 to 23 hold scan code 0x1E. Bit 30 says the
    // key was already down, and a release sets bit 31 as well, which turns the top digit from 4
    // into C.
    EXPECT_EQ(KeyLParam(SDL_SCANCODE_A, true, false), 0x401E0001);
    EXPECT_EQ(static_cast<uint32_t>(KeyLParam(SDL_SCANCODE_A, true, true)), 0xC01E0001u);
    EXPECT_EQ(KeyLParam(SDL_SCANCODE_DELETE, false, false), 0x01530001);

    // Only a press looks at the click count: the second one becomes a double click, while a
    // release with two clicks is still a plain button-up. Message 0 means that the button produces
    // none.
    const struct {
        int button;
        bool down;
        int clicks;
        uint32_t message;
    } buttons[] = {
        {SDL_BUTTON_LEFT, true, 1, WM_LBUTTONDOWN},   {SDL_BUTTON_LEFT, true, 2, WM_LBUTTONDBLCLK},
        {SDL_BUTTON_LEFT, false, 2, WM_LBUTTONUP},    {SDL_BUTTON_RIGHT, true, 1, WM_RBUTTONDOWN},
        {SDL_BUTTON_RIGHT, true, 2, WM_RBUTTONDBLCLK}, {SDL_BUTTON_RIGHT, false, 1, WM_RBUTTONUP},
        {SDL_BUTTON_MIDDLE, true, 1, 0u},
    };
    for (const auto& b : buttons) EXPECT_EQ(MouseButtonMessage(b.button, b.down, b.clicks), b.message);

    EXPECT_EQ(WheelWParam(1, 0), 120u << 16);
    // The wheel step is a signed value in the high word, 120 per notch, so it has to be read back
    // through int16_t. The low word carries the button flags untouched.
    EXPECT_EQ(static_cast<int16_t>(WheelWParam(-1, MK_LBUTTON) >> 16), -120);
    EXPECT_EQ(WheelWParam(-1, MK_LBUTTON) & 0xFFFF, MK_LBUTTON);
    // y goes into the high word and x into the low one.
    EXPECT_EQ(PointLParam(3, 7), 0x00070003);
}

// UTF-8 text comes out as one WM_CHAR for each code page byte, not for each character. The first
// literal is split before "a" because that letter is a hex digit and would otherwise be read as
// part of the escape.
TEST(WindowMessages, TypedTextBecomesCodePageBytes) {
    // U+AC00 is B0 A1 in code page 949: two WM_CHAR messages, lead byte first.
    auto messages = CharMessages(949, "\xEA\xB0\x80" "a");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].wParam, 0xB0u);
    EXPECT_EQ(messages[1].wParam, 0xA1u);
    EXPECT_EQ(messages[2].wParam, static_cast<uintptr_t>('a'));
    for (const auto& m : messages) EXPECT_EQ(m.message, WM_CHAR);
    messages = CharMessages(0, "\xC3\xA9");  // the system code page: Western
    ASSERT_EQ(messages.size(), 1u);
    // Two UTF-8 bytes shrink to one here, since U+00E9 is the single byte E9 in the Western code
    // page.
    EXPECT_EQ(messages[0].wParam, 0xE9u);
}

// A small off-screen window whose creation events are already pumped away.
class PumpedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before
        // InitVideo. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        ASSERT_TRUE(InitVideo(error)) << error;
        ASSERT_TRUE(window.Create("Talvenor", 64, 48, false, error)) << error;
        tal::test::KeepLoadedLibraries();
        // Creating the window can queue events of its own. They are drained here so that the tests
        // can count exactly the messages they caused.
        window.PumpMessages([](const WindowMessage&) {});
    }
    Window window;
};

TEST_F(PumpedWindow, PumpTurnsEventsIntoMessages) {
    // SDL copies the event into its queue and returns 1 when it was added, so the callers below
    // can alter the same struct and push it again.
    auto push = [&](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window.Handle());
    key.key.keysym.scancode = SDL_SCANCODE_B;
    push(key);
    key.key.repeat = 1;
    push(key);
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    push(key);
    // Two notches toward the user: -2 * 120 gives the -240 expected below. The event names no
    // window and still has to arrive.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    push(wheel);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(window.Handle());
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);

    std::vector<WindowMessage> got;
    window.PumpMessages([&](const WindowMessage& m) { got.push_back(m); });
    // Five events make five messages. The B key adds no WM_CHAR, because letters are typed by text
    // input events and none was pushed.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[0].wParam, static_cast<uintptr_t>('B'));
    EXPECT_EQ(got[0].lParam & (1 << 30), 0);
    EXPECT_EQ(got[1].message, WM_KEYDOWN);
    EXPECT_NE(got[1].lParam & (1 << 30), 0);
    EXPECT_EQ(got[2].message, WM_KEYUP);
    EXPECT_EQ(got[3].message, WM_MOUSEWHEEL);
    EXPECT_EQ(static_cast<int16_t>(got[3].wParam >> 16), -240);
    EXPECT_EQ(got[4].message, WM_CLOSE);
    // A close event does two things: it delivers WM_CLOSE and leaves the quit request set on the
    // window.
    EXPECT_TRUE(window.QuitRequested());
}

// Backspace, Tab, Enter and Esc reach the text as characters after their key
// message, the way the game's text input expects them; with Ctrl they do not,
// and letters come from text input alone.
TEST_F(PumpedWindow, EditingKeysAlsoTypeTheirCharacter) {
    // Shift does not hold the character back, as the Tab row shows, but Ctrl does. Delete is an
    // editing key without a character.
    const struct {
        SDL_Scancode scancode;
        Uint16 mod;
        uintptr_t character;  // 0: none
    } cases[] = {
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8}, {SDL_SCANCODE_TAB, KMOD_LSHIFT, 9},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 13},   {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, 27},   {SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, 0},
        {SDL_SCANCODE_DELETE, KMOD_NONE, 0},    {SDL_SCANCODE_A, KMOD_NONE, 0},
    };
    for (const auto& c : cases) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = SDL_GetWindowID(window.Handle());
        key.key.keysym.scancode = c.scancode;
        key.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&key), 1);
        key.type = SDL_KEYUP;
        ASSERT_EQ(SDL_PushEvent(&key), 1);
        std::vector<WindowMessage> got;
        window.PumpMessages([&](const WindowMessage& m) { got.push_back(m); });
        // Key down, the character if there is one, then key up: three messages or two. The
        // character has to sit between the two key messages.
        ASSERT_EQ(got.size(), c.character ? 3u : 2u) << c.scancode;
        EXPECT_EQ(got[0].message, WM_KEYDOWN) << c.scancode;
        if (c.character) {
            EXPECT_EQ(got[1].message, WM_CHAR) << c.scancode;
            EXPECT_EQ(got[1].wParam, c.character) << c.scancode;
        }
        EXPECT_EQ(got.back().message, WM_KEYUP) << c.scancode;
    }
}

// Alt with a letter opens a window; the letter must not land in the chat line.
TEST_F(PumpedWindow, LettersWithTheLeftAltAreNotTyped) {
    const Uint32 id = SDL_GetWindowID(window.Handle());
    // No modifier state is filled in, so only the order of the pushed key events tells whether an
    // Alt key is held.
    auto key = [&](SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = id;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    auto text = [&](const char* typed) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = id;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", typed);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    key(SDL_SCANCODE_LALT, true);
    text("e");
    key(SDL_SCANCODE_LALT, false);
    text("f");
    // Many keyboard layouts use the right Alt as AltGr to compose characters such as @, so text
    // typed while it is down must get through.
    key(SDL_SCANCODE_RALT, true);
    text("@");
    key(SDL_SCANCODE_RALT, false);
    std::string typed;
    window.PumpMessages([&](const WindowMessage& m) {
        if (m.message == WM_CHAR) typed.push_back(static_cast<char>(m.wParam));
    });
    // "e" came while the left Alt was down and is dropped; "f" shows that its release ends the
    // effect.
    EXPECT_EQ(typed, "f@");
}

}  // namespace
