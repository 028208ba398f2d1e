#pragma once
// The program's one top-level window, on SDL2. Without a display (tests, CI)
// set SDL_VIDEODRIVER=offscreen: windows then exist only as GL targets.
#include <cstdint>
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

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // title in UTF-8. A full-screen window takes the display mode w x h.
    bool Create(const std::string& title, int width, int height, bool fullScreen, std::string& error);
    void Destroy();
    bool IsOpen() const { return window_ != nullptr; }
    bool FullScreen() const { return fullScreen_; }
    // The client area's size in pixels.
    void ClientSize(int& width, int& height) const;
    // Handles pending window events; false once the user asked to quit.
    bool PumpEvents();

    SDL_Window* Handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    bool fullScreen_ = false;
    bool quitRequested_ = false;
};

}  // namespace tal::platform
