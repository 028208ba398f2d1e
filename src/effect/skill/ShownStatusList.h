#pragma once
// The statuses whose icons the status row (effect 164) shows, in icon order:
// column by column from the right edge, top to bottom. The row writes it;
// the game mode reads it to find the status under the mouse pointer. One
// program-wide list; main thread only.
#include <array>
#include <cstdint>

namespace tal {

inline constexpr int kShownStatusSlots = 100;
// The row records at most this many; later icons are placed, not recorded.
inline constexpr int kShownStatusRecorded = 99;
// The icon layout: the first centre at (W - 32, 185), rows 35 pixels apart
// down a column while the row's count x 35 + 150 stays above H - 50, further
// columns 45 pixels to the left. Icons are 32 pixels square.
inline constexpr int kStatusIconRight = 32;
inline constexpr int kStatusIconTop = 150;
inline constexpr int kStatusIconRowStep = 35;
inline constexpr int kStatusIconColumnStep = 45;
inline constexpr int kStatusIconBottomMargin = 50;
inline constexpr int kStatusIconHalf = 16;

using ShownStatusArray = std::array<int32_t, kShownStatusSlots>;

ShownStatusArray& ShownStatuses();
// -1 in every entry.
void ClearShownStatuses();
// Whether a column of a screen of this height still takes an icon after
// `inColumn` icons.
bool StatusColumnHasRoom(int inColumn, int screenHeight);
// The icons one column holds on a screen of this height.
int StatusIconsPerColumn(int screenHeight);
// The status whose icon lies under the screen point, or -1.
int32_t StatusAtPointer(int x, int y, int screenWidth, int screenHeight);

}  // namespace tal
