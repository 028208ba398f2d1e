/*
 * Saves the back buffer as a picture file and finds free names for such files. The three CRenderer
 * save methods end in SaveScreen, which locks the screen, lets CaptureScreen copy the area and
 * stamp into padded 24-bit rows, unlocks, and then encodes and writes. Failures along that path
 * are logged and answered with false. ScreenShotFolder and NextScreenShotPath stand apart from it:
 * they prepare a path that a caller can pass in.
 */
#include "3dlib/Screenshot.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "platform/Fs.h"
#include "platform/GpuDevice.h"
#include "platform/Jpeg.h"
#include "resource/CBitmapRes.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace tal {
namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kBmpHeaderBytes = 14 + 40;

// Despite its name, left is the shift down to bit 0; right then moves the field up within the
// byte. With mask 0x07E0, left 5 and right 2, the pixel 0x07E0 gives 63 << 2 = 252, since the
// vacated low bits stay 0.
uint8_t Widen(uint32_t pixel, uint32_t mask, uint32_t left, uint32_t right) {
    return static_cast<uint8_t>(((pixel & mask) >> left) << right);
}

// A stamp whose pixels do not cover its declared size is left out.
bool UsableStamp(const CBitmapRes* stamp) {
    // The product is taken in size_t so that large sides do not overflow int. CaptureScreen
    // indexes the pixels relying on this test alone.
    return stamp && stamp->width > 0 && stamp->height > 0 &&
           stamp->pixels.size() >= static_cast<size_t>(stamp->width) * static_cast<size_t>(stamp->height);
}

}  // namespace

// Adding 3 and clearing the two low bits rounds up: width 5 gives 15 bytes, padded to 16, while
// width 4 stays at 12.
int PaddedBgrRowBytes(int width) { return (width * 3 + 3) & ~3; }

std::vector<uint8_t> CaptureScreen(const ScreenPixels& screen, int left, int top, int width, int height,
                                   const CBitmapRes* stamp, const CDisplayDevice& display) {
    const int bytesPerPixel = screen.bitCount == 32 ? 4 : screen.bitCount == 16 ? 2 : 0;
    // The sums are 64-bit so that a huge width or height cannot wrap past the bounds test. Refusal
    // is an empty vector, which no successful capture returns because both sides are at least 1.
    if (!screen.pixels || bytesPerPixel == 0 || width <= 0 || height <= 0 || left < 0 || top < 0 ||
        static_cast<int64_t>(left) + width > screen.width || static_cast<int64_t>(top) + height > screen.height ||
        static_cast<int64_t>(screen.pitch) < static_cast<int64_t>(screen.width) * bytesPerPixel)
        return {};
    const size_t stride = static_cast<size_t>(PaddedBgrRowBytes(width));
    // Filled with zeros because the loop below does not write the padding bytes at the end of a
    // row.
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height), 0);
    const bool stamped = UsableStamp(stamp);
    // The stamp's top-left corner on the screen; negative when it is larger.
    const int64_t stampLeft = stamped ? static_cast<int64_t>(screen.width) - stamp->width : 0;
    const int64_t stampTop = stamped ? static_cast<int64_t>(screen.height) - stamp->height : 0;
    for (int r = 0; r < height; ++r) {
        const int64_t sy = top + r;
        const uint8_t* src = screen.pixels + sy * screen.pitch;
        uint8_t* dst = rows.data() + static_cast<size_t>(r) * stride;
        for (int c = 0; c < width; ++c, dst += 3) {
            const int64_t sx = left + c;
            // No upper bound is needed: sx is below screen.width, so sx - stampLeft is below the
            // stamp's width, and rows work alike. On an 800-wide screen a 1000-wide stamp starts
            // at -200, so screen column 0 shows stamp column 200.
            if (stamped && sx >= stampLeft && sy >= stampTop) {
                const uint32_t p =
                    stamp->pixels[static_cast<size_t>((sy - stampTop) * stamp->width + (sx - stampLeft))];
                // The top byte is ignored in the comparison. A magenta pixel falls through to the
                // screen copy below.
                if ((p & 0xFFFFFF) != kMagenta) {
                    dst[0] = static_cast<uint8_t>(p);
                    dst[1] = static_cast<uint8_t>(p >> 8);
                    dst[2] = static_cast<uint8_t>(p >> 16);
                    continue;
                }
            }
            const uint8_t* px = src + sx * bytesPerPixel;
            if (bytesPerPixel == 4) {
                dst[0] = px[0];
                dst[1] = px[1];
                dst[2] = px[2];
            } else {
                // Built from single bytes, low byte first, so the row address need not be even.
                const uint32_t v = static_cast<uint32_t>(px[0]) | static_cast<uint32_t>(px[1]) << 8;
                dst[0] = Widen(v, display.blueMask, display.blueLeft, display.blueRight);
                dst[1] = Widen(v, display.greenMask, display.greenLeft, display.greenRight);
                dst[2] = Widen(v, display.redMask, display.redLeft, display.redRight);
            }
        }
    }
    return rows;
}

// Expects positive sizes and rows holding stride x height bytes; neither is checked. The 32-bit
// sizes suffice for a screen within kMaxScreenSide: 49152 x 16384 is 805306368 bytes. A 3 x 2
// picture has a stride of 12 and makes a file of 54 + 24 = 78 bytes.
std::vector<uint8_t> EncodeBmp(const uint8_t* rows, int width, int height) {
    const uint32_t stride = static_cast<uint32_t>(PaddedBgrRowBytes(width));
    const uint32_t dataBytes = stride * static_cast<uint32_t>(height);
    ByteWriter w;
    w.Bytes().reserve(kBmpHeaderBytes + dataBytes);
    // File header.
    w.U8('B');
    w.U8('M');
    w.U32(kBmpHeaderBytes + dataBytes);
    w.U16(0);
    w.U16(0);
    w.U32(kBmpHeaderBytes);
    // Information header.
    w.U32(40);
    w.I32(width);
    // A positive height declares the rows bottom-up, which is why the loop at the end runs
    // backwards.
    w.I32(height);
    w.U16(1);
    w.U16(24);
    w.U32(0);  // no compression
    // Zero is allowed here for uncompressed pixels.
    w.U32(0);  // image size
    w.I32(0);  // horizontal resolution
    w.I32(0);  // vertical resolution
    w.U32(0);  // colours used
    w.U32(0);  // important colours
    for (int r = height - 1; r >= 0; --r) w.Raw(rows + static_cast<size_t>(r) * stride, stride);
    return std::move(w.Bytes());
}

void SanitizeFileName(std::string& name) {
    for (char& c : name) {
        // strchr also finds the terminating zero, so without the second test a zero character
        // inside the name would be replaced too.
        if (std::strchr("\"*/:<>?\\|", c) && c != '\0') c = '_';
    }
}

std::string ScreenShotFolder(const std::string& currentDirectory) {
    std::string folder = currentDirectory + "\\ScreenShot";
    if (platform::IsDirectory(folder) || platform::MakeDirectory(folder)) return folder;
    return {};
}

// The names arrive by value, so the caller's strings stay as they are. The counter ends one past
// the returned number, and the next call goes on from there: starting at 7 with 007 taken, it
// returns 008 and leaves 9. Numbers above 999 simply grow longer. The file is not created, so the
// name is not reserved.
std::string NextScreenShotPath(const std::string& folder, std::string prefix, std::string serverName,
                               int& counter) {
    SanitizeFileName(prefix);
    SanitizeFileName(serverName);
    // Stopping before INT_MAX keeps the increment from overflowing.
    while (counter < INT_MAX) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", counter);
        ++counter;
        std::string path = folder + "\\" + prefix + "screen" + serverName + number + ".jpg";
        if (!platform::PathExists(path)) return path;
    }
    return {};
}

}  // namespace tal

namespace {

enum class ShotFormat { Jpeg, Bmp };

// Writes the whole file under a temporary name first, so a failed write
// leaves no cut picture behind.
bool WriteShot(const std::string& diskPath, const std::vector<uint8_t>& bytes) {
    if (tal::platform::WriteFileAtomically(diskPath, std::string(bytes.begin(), bytes.end()))) return true;
    tal::Logf("Screenshot not saved: \"%s\" cannot be written", diskPath.c_str());
    return false;
}

bool SaveScreen(CRenderer& renderer, const char* path, const tal::platform::gpu::Rect* rect,
                const CBitmapRes* stamp, ShotFormat format) {
    if (!path || !*path) {
        tal::LogLine("Screenshot not saved: no file name");
        return false;
    }
    const std::string diskPath = tal::platform::ResolveGamePath(path);
    tal::ScreenPixels screen;
    // Once this succeeds, each way out has to unlock the back buffer.
    if (!renderer.LockScreen(screen)) {
        tal::Logf("Screenshot \"%s\" not saved: the back buffer cannot be read", diskPath.c_str());
        return false;
    }
    int left = 0, top = 0, width = screen.width, height = screen.height;
    if (rect) {
        // right and bottom are exclusive, so they may equal the screen size: (10, 20, 110, 70)
        // gives 100 x 50 pixels.
        if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
            rect->right > screen.width || rect->bottom > screen.height) {
            renderer.UnlockBackBuffer();
            tal::Logf("Screenshot \"%s\" not saved: the area (%d, %d, %d, %d) is not inside the %d x %d screen",
                      diskPath.c_str(), rect->left, rect->top, rect->right, rect->bottom, screen.width,
                      screen.height);
            return false;
        }
        left = rect->left;
        top = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    std::vector<uint8_t> rows =
        tal::CaptureScreen(screen, left, top, width, height, stamp, CDisplayDevice::GetInstance());
    // The lock is held only for the copy.
    renderer.UnlockBackBuffer();
    if (rows.empty()) {
        tal::Logf("Screenshot \"%s\" not saved: the back buffer cannot be read", diskPath.c_str());
        return false;
    }
    std::vector<uint8_t> file;
    // Both encoders take the same top-down rows, and neither touches the screen, which is already
    // unlocked.
    if (format == ShotFormat::Bmp) {
        file = tal::EncodeBmp(rows.data(), width, height);
    } else if (!tal::platform::EncodeJpeg(rows.data(), width, height, tal::PaddedBgrRowBytes(width),
                                          tal::kScreenshotJpegQuality, file)) {
        tal::Logf("Screenshot \"%s\" not saved: the JPEG encoder failed", diskPath.c_str());
        return false;
    }
    return WriteShot(diskPath, file);
}

}  // namespace

bool CRenderer::LockScreen(tal::ScreenPixels& out) {
    // Cleared first, so that a failure leaves no stale pointer with the caller.
    out = {};
    if (!device_) return false;
    const uint32_t width = device_->Width(), height = device_->Height();
    // Checked while still unsigned, so the later casts to int cannot turn a size negative.
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(tal::kMaxScreenSide) ||
        height > static_cast<uint32_t>(tal::kMaxScreenSide))
        return false;
    if (!LockBackBuffer()) return false;
    const int bytesPerPixel = backBufferBits == 32 ? 4 : backBufferBits == 16 ? 2 : 0;
    // The width comes from the device and the pitch from the lock, so they are compared before
    // anyone reads a row: 1024 pixels of 32 bits need a pitch of at least 4096. A mismatch
    // releases the lock, because callers unlock only after true.
    if (!backBufferPixels || bytesPerPixel == 0 ||
        static_cast<int64_t>(backBufferPitch) < static_cast<int64_t>(width) * bytesPerPixel) {
        UnlockBackBuffer();
        return false;
    }
    // Borrowed, not copied: the pointer must not be used after UnlockBackBuffer.
    out.pixels = backBufferPixels;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pitch = backBufferPitch;
    out.bitCount = backBufferBits;
    return true;
}

bool CRenderer::SaveScreenJpeg(const char* path, const CBitmapRes* stamp) {
    return SaveScreen(*this, path, nullptr, stamp, ShotFormat::Jpeg);
}

bool CRenderer::SaveScreenRectJpeg(const char* path, const tal::platform::gpu::Rect* r, const CBitmapRes* stamp) {
    // SaveScreen takes a null rectangle as the whole screen, so without this test a missing area
    // would save the full picture.
    if (!r) {
        tal::LogLine("Screenshot not saved: no area given");
        return false;
    }
    return SaveScreen(*this, path, r, stamp, ShotFormat::Jpeg);
}

bool CRenderer::SaveScreenBmp(const char* path, const CBitmapRes* stamp) {
    return SaveScreen(*this, path, nullptr, stamp, ShotFormat::Bmp);
}
