#pragma once
// How the sprite reader gets textures for true-colour images without
// linking the drawing layer: 3dlib installs a maker (CTexMgr.cpp does at
// start-up); without one the reader keeps the pixels in CSprImage::argb.
#include <cstdint>

class CTexture;

namespace tal {

struct SprTextureMaker {
    // A texture of width x height in texture format `format`,
    // filled from the srcWidth x srcHeight 0xAARRGGBB pixels (top row first)
    // reduced to its size; null when none can be made.
    CTexture* (*make)(uint32_t width, uint32_t height, int format, const uint32_t* pixels, uint32_t srcWidth,
                      uint32_t srcHeight);
    // Frees a texture that make returned.
    void (*free)(CTexture* texture);
};

// maker must outlive every sprite; null uninstalls.
void SetSprTextureMaker(const SprTextureMaker* maker);
const SprTextureMaker* GetSprTextureMaker();

}  // namespace tal
