#pragma once
// The displays the video system knows, each with its name, its place on the
// desktop and the modes it can show. Empty without a video system.
#include "platform/Window.h"

#include <string>
#include <vector>

namespace tal::platform {

int DisplayCount();
// Empty when the display gives none.
std::string DisplayName(int display);
// The display's rectangle on the desktop; false for an unknown display.
bool DisplayBounds(int display, int& x, int& y, int& width, int& height);
// The modes of one display, sorted by width, height, then depth.
std::vector<DisplayMode> EnumerateDisplayModesOf(int display);

}  // namespace tal::platform
