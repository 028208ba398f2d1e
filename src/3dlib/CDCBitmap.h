#pragma once
// A canvas of 32-bit ARGB pixels in system memory, top row first, each row
// exactly width pixels. Text and the software blitters draw into it; Draw
// shows it by uploading the pixels into textures (ARGB1555 tiles of at most
// 256 x 256 with the colour key transparent, or one ARGB8888 texture that
// keeps each pixel's alpha) and queuing them as screen quads.
#include "3dlib/CDC.h"

#include <cstdint>
#include <memory>
#include <vector>

struct CActClip;
struct CSprImage;

class CDCBitmap : public CDC {
public:
    // Larger canvases are refused (no pixels): no window comes near it.
    static constexpr int kMaxSide = 8192;
    static constexpr int kTileSide = 256;
    static constexpr uint32_t kColourKey = 0xFFFF00FF;

    CDCBitmap(int width, int height);
    ~CDCBitmap() override;

    // Makes the pixel buffer anew (contents zero) and drops the textures; a
    // refused or failed size leaves no pixels and a size of 0 x 0.
    void CreateDib(int width, int height);
    // Makes every pixel opaque, then writes the whole canvas into texture,
    // first making a full-size ARGB1555 texture when texture is null.
    void UploadTo(CTexture*& texture);
    // Copies a rectangle of source unchanged, clipped to both canvases.
    void CopyRectFrom(int dstX, int dstY, int srcX, int srcY, int width, int height, const CDCBitmap& source);
    // Alpha of every pixel from its mean brightness against maximum (kept to
    // 8 bits); a maximum of 0 or less changes nothing.
    void AlphaFromBrightness(int maximum);
    // The pixels as the text rasteriser takes them; no pixels when refused.
    tal::platform::PixelCanvas Canvas() const;

    bool Resize(int width, int height) override;
    bool GetDC(tal::platform::PixelCanvas* dc) override;
    void ReleaseDC(const tal::platform::PixelCanvas& dc) override;
    void PutPixels(int x, int y, int width, int height, const uint32_t* pixels, bool skipKey) override;
    void PutPixelsScaled(int x, int y, int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                         const uint32_t* pixels, int spare) override;
    void BlendFrom(int x, int y, int width, int height, CDC* source) override;
    void DrawMotion(int x, int y, const CSprRes* sprite, const CActMotion* motion,
                    const uint32_t* palette) override;
    void DrawTextureRegion(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth, int srcHeight,
                           bool mirror, int repeatX, int repeatY) override;
    void Fill(const tal::platform::gpu::Rect* rect, uint32_t colour) override;
    // Uploads first when changed. Draws the top-left width x height of the
    // canvas (at most the canvas) at (x, y); callers pass the canvas size.
    void Draw(int x, int y, int width, int height, uint32_t colour) override;
    void DrawMotionTextured(int clipX, int clipY, int clipWidth, int clipHeight, const CSprRes* sprite,
                            const CActMotion* motion, int originX, int originY, float scale,
                            const uint32_t* palette) override;
    void DrawTextureScaled(int clipX, int clipY, int clipWidth, int clipHeight, CTexture* texture, int width,
                           int height, float scaleX, float scaleY, uint32_t colour, bool mirror, int dx, int dy, int u,
                           int v) override;
    void AdjustBrightness(int x, int y, int width, int height, int delta) override;
    struct SpritePartOptions {
        // A halved image is drawn back at its screen size; off, at the size
        // it is kept in (a window made in the kept size).
        bool screenSize = true;
    };
    // One sprite image as a clip shows it, its top-left at (x, y): a palette
    // image through the renderer's sprite-sheet cache, a true-colour one from
    // its own texture. Whatever falls outside the canvas is clipped.
    void CopySpritePart(int x, int y, const CSprImage* image, const CActClip& clip, const void* palette,
                        const SpritePartOptions& options);
    void CopySpritePart(int x, int y, const CSprImage* image, const CActClip& clip, const void* palette) {
        CopySpritePart(x, y, image, clip, palette, SpritePartOptions{});
    }

    uint32_t width = 0;
    uint32_t height = 0;
    // Null when the canvas was refused or could not be allocated.
    uint32_t* pixels = nullptr;
    // 1 after any drawing; the next Draw uploads and clears it.
    uint8_t changed = 0;
    // Owned. Tiles in row-major order, or the one ARGB8888 texture.
    std::vector<CTexture*> textures;
    // 0: opaque tiles with the colour key transparent; 1: one ARGB8888
    // texture keeping each pixel's alpha. Set by the owner before the first Draw.
    uint8_t alphaMode = 0;

private:
    void DeleteTextures();
    void Upload();
    void MakeOpaque();

    std::unique_ptr<uint32_t[]> storage_;
    // The alphaMode the texture list was made for.
    uint8_t texturesMode_ = 0;
};

// A new canvas filled with the colour key; the caller owns it.
CDCBitmap* CreateDCBitmap(int width, int height);
