#pragma once
// Flat images (interface pictures, icons, textures, loading screens) read
// from BMP, TGA, JPEG or PNG into one array of 0xAARRGGBB pixels, top row
// first. The readers also take memory blocks directly (captcha images,
// emblem data).
#include "resource/CRes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CBitmapRes : public CRes {
public:
    // Larger sides are refused: no image of the client comes near it.
    static constexpr int kMaxSide = 16384;

    CBitmapRes() = default;
    ~CBitmapRes() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;
    void Reset() override;
    // Chooses the reader by the extension of path.
    virtual bool LoadByExt(const char* path, const uint8_t* data, size_t size, bool iconOnly);

    // iconOnly accepts only 24 x 24 images.
    bool LoadBmp(const uint8_t* data, size_t size, bool iconOnly);
    // Whether a BMP's header gives a colour depth LoadBmp reads (false when
    // too short to say), without the line LoadBmp logs for the others.
    static bool ReadsBmpDepth(const uint8_t* data, size_t size);
    bool LoadTga(const uint8_t* data, size_t size);
    bool LoadJpg(const uint8_t* data, size_t size);
    bool LoadPng(const uint8_t* data, size_t size, const char* path);

    // Opaque white.
    void CreateBlank(int width, int height);
    // Red with alpha 0 outside the image.
    uint32_t GetPixel(int x, int y) const;
    // A grey (kind 0) or red, green, blue (kinds 1, 2, 3) copy into tinted.
    bool MakeTinted(int kind);
    void FreeTinted();
    // Alpha of every pixel from the brightness of the mask image at path.
    bool ApplyAlphaMask(const char* path);

    int32_t hasAlpha = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> tinted;  // empty until MakeTinted

private:
    void Adopt(int w, int h, std::vector<uint32_t>&& image, int32_t alpha);
};
