#pragma once
// A window kind's layout record: where the player left the window and the
// kind's own values (shown flag, current tab and the like). The factory hands
// it to a new window with message 34; the window places and sizes itself
// from it when it holds a size.
#include <cstdint>

struct UIWndInfo {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // SHOW: the window reopens at the next start of play.
    int32_t show = 0;
    // Kind-specific values: the current tab, a radio value, an original height.
    int32_t extra[4] = {};
};
