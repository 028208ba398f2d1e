#pragma once
// Screenshots: the finished frame read from the back buffer into rows of
// 24-bit blue, green, red pixels (each row padded to a multiple of four
// bytes), with a stamp picture over the lower right corner, and written as a
// baseline JPEG or a bottom-up 24-bit BMP file. Also the names of the files
// in the screenshot folder. The writers are CRenderer::SaveScreenJpeg,
// SaveScreenRectJpeg and SaveScreenBmp.
#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;
class CDisplayDevice;

namespace tal {

// The back buffer while it is locked for the CPU.
struct ScreenPixels {
    uint8_t* pixels = nullptr;  // top row first
    int width = 0;
    int height = 0;
    int pitch = 0;     // bytes between rows
    int bitCount = 0;  // 16 or 32
};

// A device reporting a larger side is not trusted with a lock.
inline constexpr int kMaxScreenSide = 16384;

// Quality of JPEG screenshots: the encoder's default.
inline constexpr int kScreenshotJpegQuality = 75;

// Bytes of a row of width 24-bit pixels padded to a multiple of four.
int PaddedBgrRowBytes(int width);

// The screen area of width x height pixels at (left, top), which lies inside
// the screen, as top-down padded rows. 32-bit pixels give their blue, green
// and red bytes; 16-bit pixels are widened through the display's masks and
// shifts. Where the stamp (null: none) lies over the lower right corner of
// the screen, its pixels that are not magenta replace the screen's; a stamp
// larger than the screen covers the screen only.
std::vector<uint8_t> CaptureScreen(const ScreenPixels& screen, int left, int top, int width, int height,
                                   const CBitmapRes* stamp, const CDisplayDevice& display);

// A 24-bit BMP file of top-down padded rows: both headers, then the rows
// bottom-up.
std::vector<uint8_t> EncodeBmp(const uint8_t* rows, int width, int height);

// Replaces each double quote and each of * / : < > ? \ | by '_', so that a
// text from the game or the server can only name a file, never a folder.
void SanitizeFileName(std::string& name);

// The game path of the screenshot folder under the current directory (a game
// path), made when it is missing; "" when it can be neither found nor made.
std::string ScreenShotFolder(const std::string& currentDirectory);

// The first free file name folder\<prefix>screen<server><NNN>.jpg, where
// prefix and server name are sanitised and NNN is counter ("%03d"), which
// goes up by one for every name tried. "" when the counter runs out.
std::string NextScreenShotPath(const std::string& folder, std::string prefix, std::string serverName,
                               int& counter);

}  // namespace tal
