#pragma once
// The program's one top-level window, on SDL2. Without a display (tests, CI)
// set SDL_VIDEODRIVER=offscreen: windows then exist only as GL targets.
#include "platform/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;

namespace tal::platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

// Starts the video system once; false with a reason when none is available.
bool InitVideo(std::string& error);
// The modes of the main display, sorted by width, height, then depth.
std::vector<DisplayMode> EnumerateDisplayModes();
// The main display's desktop size; false without a display.
bool DesktopSize(int& width, int& height);
// Shows or hides the system cursor over the program's windows.
void ShowSystemCursor(bool show);

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // title in UTF-8. A full-screen window takes the display mode w x h.
    // Without a position the window is centred.
    bool Create(const std::string& title, int width, int height, bool fullScreen, std::string& error);
    bool Create(const std::string& title, int x, int y, int width, int height, bool fullScreen,
                std::string& error);
    void Destroy();
    bool IsOpen() const { return window_ != nullptr; }
    bool FullScreen() const { return fullScreen_; }
    // The client area's size in pixels.
    void ClientSize(int& width, int& height) const;
    // Handles pending window events; false once the user asked to quit.
    bool PumpEvents();
    // Turns every pending event into window messages for `handler`, without
    // waiting. Typed text arrives as WM_CHAR bytes of the code page given.
    using MessageHandler = std::function<void(const WindowMessage&)>;
    void PumpMessages(const MessageHandler& handler);
    void SetTextCodePage(int codePage) { textCodePage_ = codePage; }
    bool QuitRequested() const { return quitRequested_; }

    // The window's top-left corner on the desktop.
    bool Position(int& x, int& y) const;
    bool IsMinimized() const;
    // Mouse capture: the window keeps the pointer's events while a button is
    // held outside it.
    void SetCapture(bool on);
    // Keeps the pointer inside the client area (ClipCursor) while on.
    void ConfineCursor(bool on);
    // Refreshes a second of the display the window is on; 0 when not known.
    int RefreshRate() const;

    SDL_Window* Handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    bool fullScreen_ = false;
    bool quitRequested_ = false;
    int textCodePage_ = 949;
    std::set<int> keysDown_;  // scan codes, for the previous-state bit
};

}  // namespace tal::platform
