#include "platform/Window.h"

#include "platform/Clipboard.h"
#include "platform/MessageBox.h"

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

bool OffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

int FirstAnswer(int type) {
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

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
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        break;
    }
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = g_mainWindow.load();
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return FirstAnswer(type);
    }
    // Closing the box answers like the escape button.
    if (pressed < 0) return count == 2 ? buttons[1].buttonid : buttons[0].buttonid;
    return pressed;
}

bool SetSdlClipboardText(const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; }

}  // namespace

bool InitVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    SetMessageBoxHandler(ShowSdlMessageBox);
    SetClipboardHandler(SetSdlClipboardText);
    return true;
}

std::vector<DisplayMode> EnumerateDisplayModes() {
    std::vector<DisplayMode> modes;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return modes;
    int largestWidth = 0, largestHeight = 0;
    auto add = [&modes](int width, int height, int refresh) {
        // Any depth can be offered: frames are drawn in 32 bits and shown
        // through the desktop's own mode.
        for (int bits : {16, 32}) modes.push_back({width, height, bits, refresh});
    };
    auto take = [&](const SDL_DisplayMode& mode) {
        if (mode.w <= 0 || mode.h <= 0) return;
        add(mode.w, mode.h, mode.refresh_rate);
        largestWidth = std::max(largestWidth, mode.w);
        largestHeight = std::max(largestHeight, mode.h);
    };
    SDL_DisplayMode mode;
    // Some drivers list no modes but the desktop's.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) take(mode);
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
        if (SDL_GetDisplayMode(0, i, &mode) == 0) take(mode);
    // Full screen scales the frame to the desktop, so the classic sizes the
    // game's settings default to work on any display large enough for them.
    for (auto [width, height] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}})
        if (width <= largestWidth && height <= largestHeight) add(width, height, 0);

    auto key = [](const DisplayMode& m) { return std::tie(m.width, m.height, m.bitsPerPixel); };
    std::sort(modes.begin(), modes.end(), [&key](const DisplayMode& a, const DisplayMode& b) {
        if (key(a) != key(b)) return key(a) < key(b);
        return a.refreshRate > b.refreshRate;  // the fastest refresh of a size first
    });
    modes.erase(std::unique(modes.begin(), modes.end(),
                            [&key](const DisplayMode& a, const DisplayMode& b) { return key(a) == key(b); }),
                modes.end());
    return modes;
}

Window::~Window() { Destroy(); }

bool Window::Create(const std::string& title, int width, int height, bool fullScreen, std::string& error) {
    Destroy();
    if (width <= 0 || height <= 0) {
        error = "window size " + std::to_string(width) + " x " + std::to_string(height) + " is not valid";
        return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !InitVideo(error)) return false;

    // The drawing device asks the window for a core 3.3 context; frames are
    // drawn off-screen, so the window needs neither depth nor alpha.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    fullScreen_ = fullScreen;
    g_mainWindow.store(window_);
    return true;
}

void Window::Destroy() {
    if (!window_) return;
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

bool Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) quitRequested_ = true;
    return !quitRequested_;
}

}  // namespace tal::platform
