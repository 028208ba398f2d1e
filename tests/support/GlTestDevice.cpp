/*
 * Gives graphics tests a real OpenGL device on a window without a screen, and helpers to draw,
 * read pixels back and compare colours. SetUp opens a square window and device, the test draws and
 * checks, and TearDown presents once to collect errors before closing both. The device is built on
 * the window, so it is released first, both here and when a test calls Open again for another
 * size.
 */
#include "support/GlTestDevice.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tal::test {

using namespace platform::gpu;

// Mesa unloads its driver when the process ends, before the leak checker
// runs; whatever the driver still held would then show up as leaks from an
// unknown module. Keeping every loaded library mapped until the end keeps
// that memory reachable. Our own code lives in the test program itself and
// is checked as before.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads
            // nothing new but lets RTLD_NODELETE be added to a library already present; the
            // returned handle is dropped because the library is meant to stay.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Any other value would end the walk after the first library.
            return 0;
        },
        nullptr);
}

bool OpenOffscreenWindow(platform::Window& window, int width, int height, std::string& error) {
    // Must come before InitVideo, since SDL picks its video driver when video starts. The 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return platform::InitVideo(error) && window.Create("test", width, height, false, error);
}

void GlDeviceTest::SetUp() { Open(kSize, kSize, kSize, kSize); }

void GlDeviceTest::TearDown() {
    // Presenting reports every OpenGL error the test's calls caused.
    if (device) {
        EXPECT_TRUE(device->Present(false));
        // Only messages that mention OpenGL fail the test, so one that provoked another kind of
        // device error on purpose still passes.
        EXPECT_EQ(device->LastError().find("OpenGL"), std::string::npos) << device->LastError();
    }
    device.reset();
    window.Destroy();
}

void GlDeviceTest::Open(int windowWidth, int windowHeight, uint32_t width, uint32_t height) {
    device.reset();
    window.Destroy();
    std::string error;
    // A failed assertion leaves only Open, with `device` still null; that is why TearDown tests
    // the pointer.
    ASSERT_TRUE(OpenOffscreenWindow(window, windowWidth, windowHeight, error)) << error;
    device = CreateDevice(window, width, height, error);
    ASSERT_TRUE(device) << error;
    // Has to follow CreateDevice, because only libraries loaded by then can be pinned.
    KeepLoadedLibraries();
    device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f);
}

bool GlDeviceTest::DrawQuad(const QuadArea& a, uint32_t diffuse, float z, uint32_t specular) {
    // The corners run top left, top right, bottom left, bottom right, so the strip's two triangles
    // share the diagonal and fill the rectangle.
    const ScreenVertex v[4] = {{a.left, a.top, z, 1, diffuse, specular, a.u0, a.v0},
                               {a.right, a.top, z, 1, diffuse, specular, a.u1, a.v0},
                               {a.left, a.bottom, z, 1, diffuse, specular, a.u0, a.v1},
                               {a.right, a.bottom, z, 1, diffuse, specular, a.u1, a.v1}};
    return device->DrawPrimitive(PT_TRIANGLESTRIP, kFvfScreen, v, 4);
}

uint32_t GlDeviceTest::Pixel(int x, int y) {
    BackBufferLock lock;
    if (!device->LockBackBuffer(lock)) {
        ADD_FAILURE() << device->LastError();
        // The top byte of this value is not 0, so ColorNear rejects it as well.
        return 0xDEADBEEF;
    }
    uint32_t value;
    // Rows are `pitch` bytes apart, which need not equal width * 4. The coordinates are not
    // checked and must lie inside the back buffer.
    std::memcpy(&value, lock.pixels + static_cast<size_t>(y) * lock.pitch + static_cast<size_t>(x) * 4, 4);
    device->UnlockBackBuffer();
    return value;
}

std::unique_ptr<Texture> GlDeviceTest::MakeTexture(uint32_t width, uint32_t height, TexFormat format,
                                                   const std::vector<uint32_t>& texels, bool mipmaps) {
    auto texture = device->CreateTexture(width, height, format, mipmaps);
    if (!texture) {
        ADD_FAILURE() << device->LastError();
        return nullptr;
    }
    uint32_t pitch = 0;
    uint8_t* p = texture->Lock(nullptr, pitch);
    const uint32_t bytes = texture->BytesPerTexel();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t b = 0; b < bytes; ++b)
                p[y * pitch + x * bytes + b] = static_cast<uint8_t>(texels.at(y * width + x) >> (8 * b));
    texture->Unlock();
    return texture;
}

void GlDeviceTest::SetStage(int stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2, uint32_t alphaOp,
                            uint32_t alphaArg1, uint32_t alphaArg2) {
    device->SetTextureStageState(stage, TSS::ColorOp, colorOp);
    device->SetTextureStageState(stage, TSS::ColorArg1, colorArg1);
    device->SetTextureStageState(stage, TSS::ColorArg2, colorArg2);
    device->SetTextureStageState(stage, TSS::AlphaOp, alphaOp);
    device->SetTextureStageState(stage, TSS::AlphaArg1, alphaArg1);
    device->SetTextureStageState(stage, TSS::AlphaArg2, alphaArg2);
}

::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance) {
    // Compares the three low bytes separately, so a difference in one cannot carry into the next.
    // The limit is inclusive: with tolerance 2, 0x80 matches 0x82 but not 0x83.
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "got %06X, expected %06X (+-%d a channel)", actual, expected, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    if ((actual >> 24) != 0) return ::testing::AssertionFailure() << "top byte of " << std::hex << actual << " is not 0";
    return ::testing::AssertionSuccess();
}

}  // namespace tal::test
