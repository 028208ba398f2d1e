#pragma once
// What the achievement windows share: their ids and messages, their picture
// folder, and formatting that never takes outside text as a format.
#include <cstdint>
#include <string>

class CBitmapRes;
class UIWindow;

namespace tal::ach {

inline constexpr int kAchievementWnd = 270;
inline constexpr int kTracingWnd = 271;
inline constexpr int kMsgNotify = 6;
inline constexpr int kMsgSelectTab = 22;
inline constexpr int kMsgRefresh = 60;
inline constexpr int kMsgLink = 98;
inline constexpr int kMsgSelected = 135;
inline constexpr int kMsgLineLink = 145;
inline constexpr uint32_t kColourKey = 0xFFFF00FF;
inline constexpr int kOverviewTitleMsg = 2679;

// The picture of the achievement folder, through the skin; null when missing.
CBitmapRes* Picture(const std::string& name);
// Draws it when it loads.
void DrawPicture(UIWindow& window, int px, int py, const std::string& name, bool keyed);
// "icon_" + icon + ".bmp"
std::string IconFile(const std::string& icon);
// printf with our own formats only; texts from the server or the tables go
// in as %s arguments. Cut at 511 bytes.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tal::ach
