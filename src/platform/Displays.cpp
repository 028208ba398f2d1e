#include "platform/Displays.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace tal::platform {

int DisplayCount() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
    const int count = SDL_GetNumVideoDisplays();
    return count > 0 ? count : 0;
}

std::string DisplayName(int display) {
    if (display < 0 || display >= DisplayCount()) return {};
    const char* name = SDL_GetDisplayName(display);
    return name ? name : "";
}

bool DisplayBounds(int display, int& x, int& y, int& width, int& height) {
    SDL_Rect rect{};
    if (display < 0 || display >= DisplayCount() || SDL_GetDisplayBounds(display, &rect) != 0) return false;
    x = rect.x;
    y = rect.y;
    width = rect.w;
    height = rect.h;
    return width > 0 && height > 0;
}

std::vector<DisplayMode> EnumerateDisplayModesOf(int display) {
    std::vector<DisplayMode> modes;
    if (display < 0 || display >= DisplayCount()) return modes;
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
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) take(mode);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i)
        if (SDL_GetDisplayMode(display, i, &mode) == 0) take(mode);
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

}  // namespace tal::platform
