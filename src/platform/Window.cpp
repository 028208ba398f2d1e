/*
 * Wraps one SDL2 window and turns SDL's event queue into Windows-style messages. Create starts the
 * video system if needed, which also connects message boxes and the clipboard to SDL, then
 * publishes the window in g_mainWindow so that boxes can attach to it. PumpMessages drains the
 * queue, updates the quit flag and the set of held keys, and passes each translated message to the
 * caller's handler at once, in queue order. PumpEvents does the same work with a handler that
 * ignores the messages. Destroy can be repeated, and Create calls it first, so one object can be
 * opened again.
 */
#include "platform/Window.h"

#include "platform/Clipboard.h"
#include "platform/Displays.h"
#include "platform/InputMethod.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/Signals.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace tal::platform {
namespace {

// The window message boxes are modal to; null before one exists.
std::atomic<SDL_Window*> g_mainWindow{nullptr};

// SDL returns no driver name before the video system starts; that counts as not offscreen, so a
// box is still attempted.
bool OffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// The low four bits of type select the button set. Yes/No answers IDYES; any other set, OK/Cancel
// included, answers IDOK.
int FirstAnswer(int type) {
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

// InitVideo installs this as the message box handler. It returns the id of a button, and where the
// box cannot be shown or is cut short by a quit signal, the text goes to stderr so that it is not
// lost.
int ShowSdlMessageBox(const std::string& caption, const std::string& text, int type) {
    // Without a display (tests, CI) there is nobody to answer the box.
    if (OffscreenDriver()) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return FirstAnswer(type);
    }
    SDL_MessageBoxButtonData buttons[2] = {};
    int count = 1;
    switch (type & 0xF) {
    case MB_OKCANCEL:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
        break;
    case MB_YESNO:
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        count = 2;
        break;
    default:
        // With a single button, Return and Escape both give IDOK.
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        break;
    }
    SDL_MessageBoxData data = {};
    data.flags = (type & 0xF0) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    // May be null, in which case SDL shows the box without a parent window.
    data.window = g_mainWindow.load();
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    // Closing the box answers like the escape button; so does a quit signal,
    // which takes the box away.
    const int escape = count == 2 ? buttons[1].buttonid : buttons[0].buttonid;
    // Stays -1 if no button is reported, and SDL also writes -1 when the box is closed without a
    // choice; the last line maps that to the escape answer.
    int pressed = -1;
    const int status = ShowUntilQuitSignal([&] { return SDL_ShowMessageBox(&data, &pressed); }, 1);
    // Tested before status and pressed, because after a quit signal the answer must be the
    // cautious one (Cancel or No) whatever the call returned.
    if (QuitSignalled()) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return escape;
    }
    // The box could not be shown, so the answer is the same as for the offscreen driver: the first
    // button, not the escape one.
    if (status != 0) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return FirstAnswer(type);
    }
    return pressed < 0 ? escape : pressed;
}

bool SetSdlClipboardText(const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; }

// Leaves utf8 untouched when it returns false. SDL hands over an allocated string, so it is copied
// first and then released with SDL_free.
bool GetSdlClipboardText(std::string& utf8) {
    if (!SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    utf8 = text;
    SDL_free(text);
    return true;
}

}  // namespace

bool InitVideo(std::string& error) {
    // The subsystem is started only if it is not running yet, so a repeated call just goes on to
    // the handlers below.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // A handler installed before (a test's, a headless run's) stays.
    if (!HasMessageBoxHandler()) SetMessageBoxHandler(ShowSdlMessageBox);
    // Unlike the message box handler, these two are set on each successful call and replace
    // whatever was there.
    SetClipboardHandler(SetSdlClipboardText);
    SetClipboardReader(GetSdlClipboardText);
    return true;
}

std::vector<DisplayMode> EnumerateDisplayModes() { return EnumerateDisplayModesOf(0); }

// Both outputs are zeroed first, so a caller that ignores a false result sees 0 x 0 rather than
// stale values.
bool DesktopSize(int& width, int& height) {
    width = height = 0;
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return width > 0 && height > 0;
}

void ShowSystemCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

Window::~Window() { Destroy(); }

bool Window::Create(const std::string& title, int width, int height, bool fullScreen, std::string& error) {
    return Create(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, fullScreen, error);
}

// A failed call leaves no window open: the previous one is destroyed before the new size is even
// checked. The reason for the failure is left in error.
bool Window::Create(const std::string& title, int x, int y, int width, int height, bool fullScreen,
                    std::string& error) {
    Destroy();
    if (width <= 0 || height <= 0) {
        error = "window size " + std::to_string(width) + " x " + std::to_string(height) + " is not valid";
        return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !InitVideo(error)) return false;

    // The drawing device asks the window for a core 3.3 context; frames are
    // drawn off-screen, so the window needs neither depth nor alpha.
    SDL_GL_ResetAttributes();
    // SDL reads these attributes while it creates the window, so they must be set before
    // SDL_CreateWindow; changing them later does not affect a window that exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    // This flag keeps the desktop's display mode instead of switching to width x height, so ask
    // ClientSize for the real size afterwards.
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    fullScreen_ = fullScreen;
    // A quit request and held keys belong to the earlier window. Without this reset, PumpEvents
    // would return false straight away on a reopened window.
    quitRequested_ = false;
    keysDown_.clear();
    g_mainWindow.store(window_);
    return true;
}

void Window::Destroy() {
    if (!window_) return;
    // Clears g_mainWindow only if it still names this window; a second Window created later keeps
    // its own entry. This comes before SDL_DestroyWindow so that a message box is not given a
    // destroyed parent.
    SDL_Window* expected = window_;
    g_mainWindow.compare_exchange_strong(expected, nullptr);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    fullScreen_ = false;
}

void Window::ClientSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

// The messages are dropped, but their side effects remain: held keys, the input method and the
// quit flag are updated as usual.
bool Window::PumpEvents() {
    PumpMessages([](const WindowMessage&) {});
    return !quitRequested_;
}

bool Window::Position(int& x, int& y) const {
    x = y = 0;
    if (!window_) return false;
    SDL_GetWindowPosition(window_, &x, &y);
    return true;
}

bool Window::IsMinimized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

// SDL_CaptureMouse takes no window argument; the check only stops the call when none is open.
void Window::SetCapture(bool on) {
    if (window_) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void Window::ConfineCursor(bool on) {
    if (window_) SDL_SetWindowGrab(window_, on ? SDL_TRUE : SDL_FALSE);
}

// A missing window, a failed display query and an unspecified rate all give 0, so callers must
// handle 0 before dividing by the result.
int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (!window_) return 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

namespace {

// Buttons come from the caller's SDL mask, while Shift and Ctrl are read from SDL's current
// modifier state. Left button with Shift gives 0x0001 | 0x0004 = 0x0005.
uint32_t MouseKeyBits(uint32_t buttons) {
    uint32_t bits = 0;
    if (buttons & SDL_BUTTON_LMASK) bits |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) bits |= MK_RBUTTON;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) bits |= MK_SHIFT;
    if (mod & KMOD_CTRL) bits |= MK_CONTROL;
    return bits;
}

}  // namespace

// The handler runs inside the polling loop, before the next event is taken. State is updated
// before the handler is called, so QuitRequested is already true when WM_CLOSE arrives.
void Window::PumpMessages(const MessageHandler& handler) {
    SDL_Event event;
    // SDL window ids start at 1, so 0 matches no window event when nothing is open. The id filters
    // only SDL_WINDOWEVENT; the other cases do not look at it.
    const Uint32 id = window_ ? SDL_GetWindowID(window_) : 0;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            handler({WM_CLOSE, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != id) break;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                // SDL can follow the close of the last window with SDL_QUIT, so a handler may
                // receive WM_CLOSE twice.
                quitRequested_ = true;
                handler({WM_CLOSE, 0, 0});
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                handler({WM_NCACTIVATE, 1, 0});
                handler({WM_ACTIVATE, WA_ACTIVE, 0});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Key releases made in another window do not arrive here. Without clearing both
                // records, a key held while switching away would seem stuck down.
                keysDown_.clear();
                ReleaseAllKeys();
                handler({WM_NCACTIVATE, 0, 0});
                handler({WM_ACTIVATE, WA_INACTIVE, 0});
                break;
            case SDL_WINDOWEVENT_MOVED:
                handler({WM_MOVE, 0, PointLParam(event.window.data1, event.window.data2)});
                break;
            case SDL_WINDOWEVENT_ENTER:
                handler({WM_SETCURSOR, 0, HTCLIENT});
                break;
            case SDL_WINDOWEVENT_LEAVE:
                handler({WM_SETCURSOR, 0, HTNOWHERE});
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int scancode = event.key.keysym.scancode;
            const int key = VirtualKeyFromScancode(scancode);
            // Keys without a virtual-key code produce no message and do not enter keysDown_.
            if (key == 0) break;
            const bool down = event.type == SDL_KEYDOWN;
            // Read before keysDown_ changes: the first press gives false, and an auto-repeat gives
            // true. The repeat flag also covers a key whose entry was cleared by a focus loss
            // while it stayed down.
            const bool wasDown = keysDown_.count(scancode) != 0 || (down && event.key.repeat != 0);
            // SetKeyHeld is called only when the set changes, so auto-repeats do not report the
            // key again, and a release whose press is not recorded sends its message without
            // touching the held state.
            if (down && !keysDown_.count(scancode)) {
                keysDown_.insert(scancode);
                SetKeyHeld(key, true);
            } else if (!down && keysDown_.erase(scancode)) {
                SetKeyHeld(key, false);
            }
            // Keys pressed with Alt (and Alt itself) are system keys, as on the original.
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 || key == VK_MENU;
            const uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
            // A release always reports the key as previously down, as Windows does, even if
            // keysDown_ had no entry for it.
            const intptr_t lParam = KeyLParam(scancode, down ? wasDown : true, !down);
            handler({message, static_cast<uintptr_t>(key), lParam});
            // Editing keys type a character too, after their key message;
            // while the input method composes, the key is its own.
            const int character = down ? KeyCharacter(key, (event.key.keysym.mod & KMOD_CTRL) != 0, alt) : 0;
            if (character && !InputMethod::Get().Composing())
                handler({WM_CHAR, static_cast<uintptr_t>(character), lParam});
            break;
        }
        case SDL_TEXTEDITING:
            for (const WindowMessage& message :
                 InputMethod::Get().OnTextEditing(event.edit.text, event.edit.start))
                handler(message);
            break;
        case SDL_TEXTINPUT:
            // A letter pressed with the left Alt is a system key (a window's
            // hot key), not typed text; the right Alt may be AltGr, which types.
            if (keysDown_.count(SDL_SCANCODE_LALT) && !InputMethod::Get().Composing()) break;
            for (const WindowMessage& message : InputMethod::Get().OnTextInput(event.text.text, textCodePage_))
                handler(message);
            break;
        case SDL_KEYMAPCHANGED:
            for (const WindowMessage& message : InputMethod::Get().ChangeLanguage(UserDefaultLanguage()))
                handler(message);
            break;
        case SDL_MOUSEMOTION:
            handler({WM_MOUSEMOVE, MouseKeyBits(event.motion.state), PointLParam(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const uint32_t message = MouseButtonMessage(event.button.button, down, event.button.clicks);
            // Zero means the button has no message, so the event is dropped.
            if (message)
                handler({message, MouseKeyBits(SDL_GetMouseState(nullptr, nullptr)),
                         PointLParam(event.button.x, event.button.y)});
            break;
        }
        case SDL_MOUSEWHEEL: {
            int notches = event.wheel.y;
            // With a flipped ("natural") scroll direction SDL reports the opposite sign; negating
            // restores positive as away from the user.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // Purely horizontal scrolling has y = 0 and ends here.
            if (notches == 0) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            handler({WM_MOUSEWHEEL, WheelWParam(notches, MouseKeyBits(SDL_GetMouseState(nullptr, nullptr))),
                     PointLParam(x, y)});
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace tal::platform
