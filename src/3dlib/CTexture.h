#pragma once
// A texture of the drawing device in one of the game's texture formats, with
// a CPU copy in that format that Update, UploadRleSprite and the bump-map
// builders write texel by texel. Sides are powers of two within the device's
// limits; usedWidth x usedHeight is the part the picture fills, so that the
// texture coordinates usedWidth / width and usedHeight / height frame it.
#include "3dlib/CSurface.h"

#include <atomic>
#include <cstdint>

// Texture formats (the numbers of the game's data and code).
constexpr int kTexARGB1555 = 0;
constexpr int kTexARGB4444 = 1;
constexpr int kTexRGB565Key = 2;
constexpr int kTexARGB8888 = 4;
constexpr int kTexBumpDuDv = 5;

class CTexture : public CSurface {
public:
    // Longest name the cache keeps, without its terminator.
    static constexpr size_t kMaxName = 255;

    // 1 x 1, format 0, no surface: DefaultTexture.
    CTexture();
    // An empty texture; format 5 makes the water bump map.
    CTexture(uint32_t width, uint32_t height, int format);
    // Format 5 builds a bump map from the heights (blue bytes) of a 32-bit
    // source, which stays the caller's; other formats adopt surface.
    CTexture(uint32_t width, uint32_t height, int format, tal::platform::gpu::Texture* surface);
    ~CTexture() override = default;

    // A new surface made as the constructor makes it; usedWidth and
    // usedHeight stay. True when the surface was created.
    bool Recreate(uint32_t width, uint32_t height, int format);

    // Writes 32-bit 0xAARRGGBB pixels at (x, y) converted to the texture's
    // format, point-sampling a source wider or higher than the texture.
    // pitch in pixels, 0 = width. Only the texels that differ are marked
    // changed: writing the same picture again sends nothing to the device.
    void Update(int x, int y, int width, int height, const uint32_t* pixels, uint8_t keyFlag, int pitch) override;
    // Marks the rectangle changed; the device rebuilds the mip levels.
    void UpdateMipmaps(const tal::platform::gpu::Rect& rect);
    // Writes a run-length encoded palette-indexed image (imageWidth x
    // imageHeight, encoded bytes rle[0..rleSize)) at (x, y) of a 16-bit
    // texture and clears the rest of the slot. palette: 256 ARGB1555 values
    // in 32-bit slots.
    void UploadRleSprite(int x, int y, int slotWidth, int slotHeight, int imageWidth, int imageHeight,
                         const uint8_t* rle, size_t rleSize, const uint32_t* palette);
    // colour is 0x00BBGGRR, written opaque in the texture's format.
    void Fill(const tal::platform::gpu::Rect* rect, uint32_t colour) override;
    // Screen quads through the renderer.
    void Draw(int x, int y, int width, int height, uint32_t colour) override;
    void DrawStretched(int x, int y, int width, int height) override;
    void DrawTinted(int x, int y, int width, int height, uint32_t colour);
    // Copies rect of source onto the same rectangle; both in this format.
    bool BltFrom(tal::platform::gpu::Texture* source, const tal::platform::gpu::Rect& rect);
    // Copies (stretching) a rectangle of source onto a rectangle of this
    // texture; both textures in the same format.
    bool CopyFrom(CTexture* source, int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY,
                  int dstWidth, int dstHeight);

    // Stamps lastUse and adds a holder; a held texture is never unloaded.
    int32_t Lock();
    int32_t Unlock();

    // The smallest t >= 1 with 2^t >= width or 2^t >= height.
    static uint32_t MipMapCount(uint32_t width, uint32_t height);

    int32_t format = kTexARGB1555;
    uint8_t keyFlag = 0;
    uint32_t usedWidth = 0;
    uint32_t usedHeight = 0;
    char name[kMaxName + 1] = {};
    // Held and stamped from the model-loading thread as well.
    std::atomic<int32_t> lockCount{0};
    std::atomic<uint32_t> lastUse{0};
    uint8_t fullSize = 0;

private:
    bool MakeWaterBumpMap();
    void MakeBumpMapFrom(tal::platform::gpu::Texture* source);
    void ReportMissingBumpCaps();
    void AddQuad(int x, int y, int width, int height, uint32_t colour, float u1, float v1);
};

// The fractions of a texture that its picture fills (usedWidth / width and
// usedHeight / height); 1 and 1 for no texture or one without a size.
void UsedFraction(const CTexture* texture, float& u, float& v);


// 1, 2 or 4: textures not asked for at full size are made this many times
// smaller on each side (the texture-quality option).
extern int32_t TextureReductionDivisor;
// Non-zero when textures get mip levels (the trilinear option on a device
// that filters between them).
extern uint32_t TextureMipFlags;
extern uint32_t TextureMipCaps;
// Sub-texel offsets with which screen quads sample textures.
extern float TexelOffsetU;
extern float TexelOffsetV;
