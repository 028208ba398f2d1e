#pragma once
// Off-screen pictures in the display's 32-bit format, kept in system memory
// and blitted onto the back buffer by the CPU. Opaque magenta (0xFF00FF) is
// their colour key: it is neither written by Update nor drawn by Draw.
#include "platform/GpuDevice.h"

#include <cstdint>

class CSurface {
public:
    // Pictures larger than this on a side are refused before anything is
    // allocated: no screen comes near it.
    static constexpr uint32_t kMaxSide = 8192;
    // The colour key, compared without the alpha byte.
    static constexpr uint32_t kKeyRgb = 0xFF00FF;

    // Rounds both sides up to a multiple of 4 and makes the memory surface;
    // a refused or failed creation leaves surface null.
    CSurface(uint32_t width, uint32_t height);
    // Adopts an existing surface (owned from now on; may be null).
    CSurface(uint32_t width, uint32_t height, tal::platform::gpu::Texture* surface);
    virtual ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // Writes 32-bit 0xAARRGGBB pixels at (x, y); pitch in pixels, 0 = width.
    // Magenta pixels leave what the surface held. The flag is not used.
    virtual void Update(int x, int y, int width, int height, const uint32_t* pixels, uint8_t keyFlag, int pitch);
    // colour is 0x00BBGGRR; a null rect fills the whole surface.
    virtual void Fill(const tal::platform::gpu::Rect* rect, uint32_t colour);
    // Copies the top-left w x h of the picture onto the back buffer at (x, y),
    // clipped to the screen, skipping magenta. colour is not used.
    virtual void Draw(int x, int y, int width, int height, uint32_t colour);
    // Stretches the whole picture over the back-buffer rectangle (0, 0, w, h);
    // x and y are not used.
    virtual void DrawStretched(int x, int y, int width, int height);

    uint32_t width = 0;
    uint32_t height = 0;
    tal::platform::gpu::Texture* surface = nullptr;

protected:
    CSurface() = default;
    // Releases the surface held.
    void ReleaseSurface();
};

// A picture larger than the device's largest texture, shown at the screen's size.
class CSurfaceWallpaper : public CSurface {
public:
    CSurfaceWallpaper(uint32_t width, uint32_t height) : CSurface(width, height) {}
    ~CSurfaceWallpaper() override = default;

    // Stretches the whole width x height picture over the whole surface;
    // x, y, the flag and the pitch are not used.
    void Update(int x, int y, int width, int height, const uint32_t* pixels, uint8_t keyFlag, int pitch) override;
};
