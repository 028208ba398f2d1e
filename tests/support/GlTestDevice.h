#pragma once
// A real drawing device on a small off-screen window (SDL's offscreen video
// driver on Mesa), and helpers to draw screen quads and read pixels back.
// Shared by the tests of the device and of the renderer above it.
#include "platform/GpuDevice.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal::test {

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 32);

struct ScreenVertex2 {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v, u2, v2;
};
static_assert(sizeof(ScreenVertex2) == 40);

// The rectangle [left, right) x [top, bottom) of a quad, with the texture
// coordinates of its corners.
struct QuadArea {
    float left, top, right, bottom;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 64;

    void SetUp() override;
    void TearDown() override;

    // Makes the device of a test that needs other sizes.
    void Open(int windowWidth, int windowHeight, uint32_t width, uint32_t height);

    // Opaque-z screen quad as a triangle strip; the specular alpha is the fog factor.
    bool DrawQuad(const QuadArea& area, uint32_t diffuse, float z = 0.5f, uint32_t specular = 0xFF000000);
    // Back-buffer pixel as 0x00RRGGBB.
    uint32_t Pixel(int x, int y);
    // A texture of the given texels (16-bit formats use the low 16 bits).
    std::unique_ptr<platform::gpu::Texture> MakeTexture(uint32_t width, uint32_t height,
                                                        platform::gpu::TexFormat format,
                                                        const std::vector<uint32_t>& texels, bool mipmaps = false);
    void SetStage(int stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2, uint32_t alphaOp,
                  uint32_t alphaArg1, uint32_t alphaArg2);

    platform::Window window;
    std::unique_ptr<platform::gpu::Device> device;
};

// Starts SDL's video on the offscreen driver and opens a window of that
// client size; false with the reason otherwise.
bool OpenOffscreenWindow(platform::Window& window, int width, int height, std::string& error);

// Keeps the libraries the video driver loaded mapped until the process ends,
// so that the leak checker can see what they still hold.
void KeepLoadedLibraries();

// Per-channel comparison of 0x00RRGGBB values.
::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance);

}  // namespace tal::test
