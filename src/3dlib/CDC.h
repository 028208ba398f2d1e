#pragma once
// A 2D canvas: one drawing interface over two kinds of storage, a 32-bit
// pixel buffer of our own (CDCBitmap) and a display surface (CDCSurface).
// Interface windows draw their contents into a canvas; text reaches it
// through the buffer that GetDC hands out.
#include "platform/GpuTypes.h"
#include "platform/TextRasterizer.h"

#include <algorithm>
#include <cstdint>

struct CActMotion;
class CSprRes;
class CTexture;

class CDC {
public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Grows only: a request not larger on either side changes nothing.
    virtual bool Resize(int width, int height) = 0;
    // The canvas's pixels, top row first, for the text rasteriser; false
    // when there are none.
    virtual bool GetDC(tal::platform::PixelCanvas* dc) = 0;
    virtual void ReleaseDC(const tal::platform::PixelCanvas& dc) = 0;
    // Rows of width 32-bit pixels, width apart; skipKey leaves opaque magenta out.
    virtual void PutPixels(int x, int y, int width, int height, const uint32_t* pixels, bool skipKey) = 0;
    virtual void PutPixelsScaled(int x, int y, int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                                 const uint32_t* pixels, int spare) = 0;
    // Draws the top-left width x height of another canvas of the same kind at (x, y).
    virtual void BlendFrom(int x, int y, int width, int height, CDC* source) = 0;
    // The palette-indexed images of one action frame, each centred on (x, y).
    // palette: 256 ARGB1555 values in 32-bit slots; null takes the sprite's own.
    virtual void DrawMotion(int x, int y, const CSprRes* sprite, const CActMotion* motion,
                            const uint32_t* palette) = 0;
    // A texel region of a 16-bit texture, each texel a repeatX x repeatY block.
    virtual void DrawTextureRegion(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth, int srcHeight,
                                   bool mirror, int repeatX, int repeatY) = 0;
    // colour is 0xAABBGGRR (GDI order with alpha); a null rect fills the whole canvas.
    virtual void Fill(const tal::platform::gpu::Rect* rect, uint32_t colour) = 0;
    // Shows the canvas on the screen at (x, y).
    virtual void Draw(int x, int y, int width, int height, uint32_t colour) = 0;
    virtual void DrawMotionTextured(int clipX, int clipY, int clipWidth, int clipHeight, const CSprRes* sprite,
                                    const CActMotion* motion, int originX, int originY, float scale,
                                    const uint32_t* palette) = 0;
    virtual void DrawTextureScaled(int clipX, int clipY, int clipWidth, int clipHeight, CTexture* texture, int width,
                                   int height, float scaleX, float scaleY, uint32_t colour, bool mirror, int dx,
                                   int dy, int u, int v) = 0;
    // Adds delta to every colour channel of the rectangle except on the colour key.
    virtual void AdjustBrightness(int x, int y, int width, int height, int delta) = 0;

protected:
    // The indices k of a texture region of count texels from start whose
    // texel, start + k (mirrored: start + count - 1 - k), lies in [0, size).
    static void TexelSpan(int64_t start, int64_t count, int64_t size, bool mirror, int64_t& first, int64_t& last) {
        first = std::max<int64_t>(0, mirror ? start + count - size : -start);
        last = std::min<int64_t>(count, mirror ? start + count : size - start);
    }
};
