#pragma once
// A canvas on a display surface: a system-memory surface of its own, or an
// adopted one (the renderer wraps the back buffer to write text onto it).
// Most operations go to the surface; the sprite and scaling blitters exist
// only for CDCBitmap and do nothing here.
#include "3dlib/CDC.h"
#include "3dlib/CSurface.h"

class CDCSurface : public CDC {
public:
    CDCSurface(int width, int height);
    // Adopts surface (owned from now on).
    CDCSurface(int width, int height, tal::platform::gpu::Texture* surface);
    ~CDCSurface() override = default;

    // Grows only, to a new keyed system-memory surface; true when it was made.
    bool Resize(int width, int height) override;
    bool GetDC(tal::platform::PixelCanvas* dc) override;
    void ReleaseDC(const tal::platform::PixelCanvas& dc) override;
    void PutPixels(int x, int y, int width, int height, const uint32_t* pixels, bool skipKey) override;
    // Not scaled: the source is written at its own size.
    void PutPixelsScaled(int x, int y, int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                         const uint32_t* pixels, int spare) override;
    // Copies the top-left of another CDCSurface, leaving its colour key out.
    void BlendFrom(int x, int y, int width, int height, CDC* source) override;
    void DrawMotion(int, int, const CSprRes*, const CActMotion*, const uint32_t*) override {}
    // ARGB1555 textures only.
    void DrawTextureRegion(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth, int srcHeight,
                           bool mirror, int repeatX, int repeatY) override;
    void Fill(const tal::platform::gpu::Rect* rect, uint32_t colour) override;
    void Draw(int x, int y, int width, int height, uint32_t colour) override;
    void DrawMotionTextured(int, int, int, int, const CSprRes*, const CActMotion*, int, int, float,
                            const uint32_t*) override {}
    void DrawTextureScaled(int, int, int, int, CTexture*, int, int, float, float, uint32_t, bool, int, int, int,
                           int) override {}
    void AdjustBrightness(int, int, int, int, int) override {}

    CSurface surface;
};
