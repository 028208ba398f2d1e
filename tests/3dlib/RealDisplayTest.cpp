// The display device on the real drawing device, headless (SDL's offscreen
// driver on Mesa). Skipped where no OpenGL 3.3 context can be made.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/GlTestDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using tal::test::KeepLoadedLibraries;

TEST(RealDisplayTest, CalibrationPatternIsDrawnSharpWithTheChosenOffset) {
    std::string error;
    tal::platform::Window window;
    if (!tal::test::OpenOffscreenWindow(window, 64, 64, error)) GTEST_SKIP() << error;
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    // Init reports failure through its return value. Only kDisplayCreateDevice is turned into a
    // skip, since that means the machine has no usable context; any other nonzero result fails the
    // assertion below.
    const int32_t result = display.Init(&window, nullptr, CDisplayDevice::kBackBuffer | 0x4);
    if (result == kDisplayCreateDevice) GTEST_SKIP() << "no OpenGL 3.3 context here";
    ASSERT_EQ(result, 0);
    KeepLoadedLibraries();
    EXPECT_EQ(display.width, 64);
    EXPECT_EQ(display.height, 64);

    // The unique_ptr owns the renderer so that an early return from a failed ASSERT still frees
    // it. The normal path gives it up with release() at the end, because DestroyRenderer takes it
    // over.
    std::unique_ptr<CRenderer> renderer(display.CheckPixelFormat(false));
    g_renderer = renderer.get();
    EXPECT_EQ(renderer->pixelFormat, kPixelMode32);

    // The measuring pattern: transparent black and opaque white in 2 x 2 blocks.
    const uint32_t k = 0x00000000, w = 0xFFFFFFFF;
    const uint32_t pattern[16] = {k, k, w, w, k, k, w, w, w, w, k, k, w, w, k, k};
    {
        // The inner block ends the texture's life, and the lock's, while the device still exists;
        // Release comes after it.
        CTexture texture(4, 4, kTexARGB1555);
        texture.Update(0, 0, 4, 4, pattern, 0, 0);
        // The frame is cleared to opaque black, so a transparent black texel reads as black
        // whether it is blended, skipped or written.
        display.ClearAll(0xFF000000);
        texture.Draw(8, 12, 4, 4, 0xFFFFFFFF);
        ASSERT_TRUE(renderer->DrawScene());

        tal::platform::gpu::BackBufferLock lock;
        ASSERT_TRUE(display.device3D->LockBackBuffer(lock));
        // Texel i sits at column i & 3 and row i >> 2 of the quad drawn at (8, 12). For i = 6 that
        // is column 2, row 1, hence pixel (10, 13), which must be white.
        for (int i = 0; i < 16; ++i) {
            const int x = 8 + (i & 3), y = 12 + (i >> 2);
            uint32_t pixel;
            std::memcpy(&pixel, lock.pixels + static_cast<size_t>(y) * lock.pitch + static_cast<size_t>(x) * 4, 4);
            const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            // The limits leave room for rounding but not for filtering: a white texel must sum to
            // at least 720 of 765 and a black one to at most 48. A sample halfway between a black
            // and a white texel would give about 382 and fail either check.
            if (pattern[i]) {
                EXPECT_GE(r + g + b, 3u * 240) << "white texel " << i << ": " << std::hex << pixel;
            } else {
                EXPECT_LE(r + g + b, 3u * 16) << "black texel " << i << ": " << std::hex << pixel;
            }
        }
        display.device3D->UnlockBackBuffer();
    }

    g_renderer = nullptr;
    display.DestroyRenderer(renderer.release());
    CTexMgr::GetInstance().UnloadAll();
    display.Release();
    window.Destroy();
}

}  // namespace
