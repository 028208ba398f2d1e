#pragma once
// One image of a sprite: palette-indexed images keep their
// run-length encoded indices, true-colour images a texture.
#include <cstdint>
#include <vector>

class CTexture;  // 3dlib's texture; made and freed only through SprTextureMaker.h

struct CSprImage {
    CSprImage() = default;
    // Frees the texture through the installed texture maker.
    ~CSprImage();
    CSprImage(const CSprImage&) = delete;
    CSprImage& operator=(const CSprImage&) = delete;

    // On-screen size = kept size x (halved + 1).
    int ScreenWidth() const { return width * (halvedX + 1); }
    int ScreenHeight() const { return height * (halvedY + 1); }

    // Size as kept (already halved when halvedX / halvedY is 1).
    int16_t width = 0;
    int16_t height = 0;
    uint16_t halvedX = 0;
    uint16_t halvedY = 0;
    // True-colour images: the texture holding the pixels (owned); null for
    // indexed images, and when no texture maker is installed.
    CTexture* texture = nullptr;
    // Indexed images: the run-length encoded palette indices.
    // The loader guarantees that the stream decodes to exactly width x height
    // pixels; empty for true-colour images and for images without pixels.
    std::vector<uint8_t> pixels;
    // True-colour images when no texture maker is installed (tools, tests):
    // the width x height 0xAARRGGBB pixels the texture would have got, top
    // row first. Empty otherwise.
    std::vector<uint32_t> argb;
};
