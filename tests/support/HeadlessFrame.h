#pragma once
// The display device and its renderer on an off-screen window, made as
// start-up makes them, for tests that draw whole frames headless and compare
// them with golden images. Only for test programs that link the 3D library.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/GlTestDevice.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace tal::test {

// The display and renderer alone, for fixtures that cannot derive from
// HeadlessFrameTest (a session fixture that draws too).
class HeadlessDisplay {
public:
    HeadlessDisplay(int width, int height) : frameWidth(width), frameHeight(height) {}

    // Opens the window and the display as start-up does and makes the renderer g_renderer.
    ::testing::AssertionResult Open() {
        std::string error;
        if (!OpenOffscreenWindow(window, frameWidth, frameHeight, error))
            return ::testing::AssertionFailure() << error;
        if (display.Init(&window, nullptr, CDisplayDevice::kBackBuffer) != 0)
            return ::testing::AssertionFailure() << "the display did not start";
        KeepLoadedLibraries();
        renderer.reset(display.CheckPixelFormat(false));
        if (!renderer) return ::testing::AssertionFailure() << "no renderer";
        g_renderer = renderer.get();
        return ::testing::AssertionSuccess();
    }

    // A user's own textures must be gone before this runs.
    void Close() {
        g_renderer = nullptr;
        if (renderer) display.DestroyRenderer(renderer.release());
        CTexMgr::GetInstance().UnloadAll();
        display.Release();
        window.Destroy();
    }

    // The back buffer as drawn so far (before Flip).
    RgbImage ReadBack() {
        RgbImage image;
        ReadBack(image);
        return image;
    }

    // The same into an image whose pixel memory is kept from frame to frame:
    // a frame-sized buffer made and freed each frame costs page faults.
    void ReadBack(RgbImage& image) {
        if (!renderer->LockBackBuffer()) {
            ADD_FAILURE() << display.device3D->LastError();
            image.width = image.height = 0;
            image.pixels.clear();
            return;
        }
        image.width = frameWidth;
        image.height = frameHeight;
        // Every pixel is written below: a kept image of the same size is not
        // cleared and filled again first.
        image.pixels.resize(static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight));
        uint32_t* out = image.pixels.data();
        for (int y = 0; y < frameHeight; ++y) {
            const uint8_t* row = renderer->backBufferPixels + static_cast<size_t>(y) * renderer->backBufferPitch;
            std::memcpy(out, row, static_cast<size_t>(frameWidth) * 4);
            for (int x = 0; x < frameWidth; ++x) out[x] &= 0xFFFFFF;
            out += frameWidth;
        }
        renderer->UnlockBackBuffer();
    }

    // Draws the queued scene and reads the frame back before presenting it;
    // an empty image (and a failure) when the scene did not begin.
    RgbImage DrawSceneAndReadBack() {
        RgbImage frame;
        if (!renderer->DrawScene()) {
            ADD_FAILURE() << "the scene was not drawn";
            return frame;
        }
        frame = ReadBack();
        EXPECT_EQ(renderer->Flip(false), 0);
        return frame;
    }

    const int frameWidth;
    const int frameHeight;
    platform::Window window;
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    std::unique_ptr<CRenderer> renderer;
};

class HeadlessFrameTest : public ::testing::Test, protected HeadlessDisplay {
protected:
    HeadlessFrameTest(int width, int height) : HeadlessDisplay(width, height) {}

    // A fixture that draws more calls this first and stops on a fatal failure.
    void SetUp() override { ASSERT_TRUE(Open()); }

    // A fixture's own textures must be gone before this runs.
    void TearDown() override { Close(); }
};

}  // namespace tal::test
