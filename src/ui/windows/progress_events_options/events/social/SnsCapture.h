#pragma once
// The screenshots of the posting window: their preview size, the dragged
// area's width in steps of 12 pixels, the file names under "ScreenShot"
// (never one that exists), and the JPEG of a screen area. Main thread only.
#include <string>

namespace tal::sns {

inline constexpr int kPreviewMaxWidth = 582;
inline constexpr int kPreviewMaxHeight = 436;
inline constexpr int kPreviewMinWidth = 300;
inline constexpr int kPreviewMinHeight = 226;
inline constexpr int kAreaStep = 12;

// Shrinks a size to at most 582 x 436, keeping its aspect ratio.
void FitPreview(int& w, int& h);
// Grows a size to at least 300 x 226.
void ClampPreview(int& w, int& h);
// The end of a dragged span cut towards its start so that its length is a
// multiple of 12.
int CutToStep(int start, int end);

// "<client folder>\ScreenShot", made when missing; "" when it cannot be made.
std::string CaptureFolder();
// The first name folder\ForSnsscreenNNN.jpg that does not exist; the counter
// goes up for every name tried. "" when the counter runs out.
std::string NextCapturePath(const std::string& folder, int& counter);
// The counter of this run's names.
int& CaptureCounter();

// Writes the screen area (right and bottom exclusive) as a JPEG with the
// screenshot logo; false when nothing was written.
bool SaveScreenArea(const std::string& path, int left, int top, int right, int bottom);

}  // namespace tal::sns
