/*
 * Loads and draws pictures from the achievement folder and builds short texts for the achievement
 * windows.
 */
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"

#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/UIWindow.h"

#include <cstdarg>
#include <cstdio>

namespace tal::ach {

CBitmapRes* Picture(const std::string& name) {
    return LoadControlBitmap(std::string(kUiFolder) + "achievement_re\\" + name, true);
}

void DrawPicture(UIWindow& window, int px, int py, const std::string& name, bool keyed) {
    if (CBitmapRes* bitmap = Picture(name)) window.DrawBitmap(px, py, bitmap, keyed);
}

std::string IconFile(const std::string& icon) { return "icon_" + icon + ".bmp"; }

std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // vsnprintf returns the full length even when it had to cut, so a long text still comes back
    // shortened; only a formatting error gives an empty string.
    return n < 0 ? std::string() : std::string(text);
}

}  // namespace tal::ach
