// A screenshot of a frame drawn by the real drawing device, headless (SDL's
// offscreen driver on Mesa): the files decode to the frame that was shown.
// Skipped where no OpenGL 3.3 context can be made.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/Jpeg.h"
#include "resource/CBitmapRes.h"
#include "support/GlTestDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The width is deliberately not a multiple of 4: rows of 210 bytes are padded to 212 in the BMP,
// so code that forgot the padding would shift each following row and fail the pixel comparison.
constexpr int kShotWidth = 70;  // 210 bytes a row: 2 pad bytes
constexpr int kShotHeight = 48;

// Returns an empty vector if the file cannot be opened.
std::vector<uint8_t> ReadShot(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScreenshotRealDeviceTest, FilesDecodeToTheDrawnFrame) {
    std::string error;
    tal::platform::Window window;
    if (!tal::test::OpenOffscreenWindow(window, kShotWidth, kShotHeight, error)) GTEST_SKIP() << error;
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    const int32_t result = display.Init(&window, nullptr, CDisplayDevice::kBackBuffer);
    // Only a failure to create the device skips the test; another nonzero result fails it.
    if (result == kDisplayCreateDevice) GTEST_SKIP() << "no OpenGL 3.3 context here";
    ASSERT_EQ(result, 0);
    tal::test::KeepLoadedLibraries();
    std::unique_ptr<CRenderer> renderer(display.CheckPixelFormat(false));
    g_renderer = renderer.get();

    // Four flat quarters in distinct colours.
    const uint32_t colours[4] = {0xFFE03020, 0xFF20C040, 0xFF3050E0, 0xFFF0E0A0};
    display.ClearAll(0xFF000000);
    // q % 2 picks the column and q / 2 the row: quarter 3 starts at (35, 24) and is 35 x 24.
    for (int q = 0; q < 4; ++q)
        DrawScreenBox((q % 2) * kShotWidth / 2, (q / 2) * kShotHeight / 2, kShotWidth / 2, kShotHeight / 2, colours[q]);
    ASSERT_TRUE(renderer->DrawScene());

    // The frame as the device holds it.
    std::vector<uint32_t> frame(kShotWidth * kShotHeight);
    ASSERT_TRUE(renderer->LockBackBuffer());
    // Copied row by row because the pitch may exceed the 280 bytes of a row. The pixels are read
    // only between lock and unlock.
    for (int y = 0; y < kShotHeight; ++y)
        std::memcpy(&frame[static_cast<size_t>(y) * kShotWidth],
                    renderer->backBufferPixels + static_cast<size_t>(y) * renderer->backBufferPitch, kShotWidth * 4);
    renderer->UnlockBackBuffer();
    for (int q = 0; q < 4; ++q) {
        // Samples the middle of each quarter, for quarter 3 column 35 + 17 = 52 of row 24 + 12 =
        // 36. Without this check a blank frame would still match its own screenshots.
        const uint32_t centre = frame[static_cast<size_t>((q / 2) * kShotHeight / 2 + kShotHeight / 4) * kShotWidth +
                                      (q % 2) * kShotWidth / 2 + kShotWidth / 4];
        EXPECT_TRUE(tal::test::ColorNear(centre & 0xFFFFFF, colours[q] & 0xFFFFFF, 2)) << q;
    }

    tal::test::TempDir dir;
    const std::string bmpPath = dir.Path() + "/shot.bmp", jpgPath = dir.Path() + "/shot.jpg";
    ASSERT_TRUE(renderer->SaveScreenBmp(bmpPath.c_str(), nullptr));
    ASSERT_TRUE(renderer->SaveScreenJpeg(jpgPath.c_str(), nullptr));

    const std::vector<uint8_t> bmp = ReadShot(bmpPath);
    CBitmapRes bitmap;
    ASSERT_TRUE(bitmap.LoadBmp(bmp.data(), bmp.size(), false));
    ASSERT_EQ(bitmap.width, kShotWidth);
    ASSERT_EQ(bitmap.height, kShotHeight);
    // BMP is lossless, so every pixel must match, in the same top-to-bottom order. The top byte is
    // masked off, as the file stores three bytes a pixel.
    for (size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(bitmap.pixels[i] & 0xFFFFFF, frame[i] & 0xFFFFFF) << i;

    const std::vector<uint8_t> jpg = ReadShot(jpgPath);
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(tal::platform::DecodeJpeg(jpg.data(), jpg.size(), w, h, bgr));
    ASSERT_EQ(w, kShotWidth);
    ASSERT_EQ(h, kShotHeight);
    // Away from the edges between the quarters the colours are flat.
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * kShotWidth / 2 + kShotWidth / 4, y = (q / 2) * kShotHeight / 2 + kShotHeight / 4;
        // The decoded rows are packed without padding, three bytes a pixel with blue first.
        const uint8_t* p = &bgr[(static_cast<size_t>(y) * kShotWidth + x) * 3];
        const uint32_t decoded = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        // JPEG is lossy, hence the wider tolerance of 8 and the comparison at the quarter centres
        // only.
        EXPECT_TRUE(tal::test::ColorNear(decoded, frame[static_cast<size_t>(y) * kShotWidth + x] & 0xFFFFFF, 8)) << q;
    }

    // Teardown reverses the setup. The global is cleared first so that it never points at a
    // destroyed renderer, and release() gives up ownership so that the unique_ptr does not delete
    // it a second time. The window goes last because the display was initialised on it.
    g_renderer = nullptr;
    display.DestroyRenderer(renderer.release());
    CTexMgr::GetInstance().UnloadAll();
    display.Release();
    window.Destroy();
}

}  // namespace
