/*
 * Draws small effect textures from per-pixel functions and encodes them as 32-bit TGA. Generated
 * runs one such function over a square, SampleEffectTextures names the results, and BuildEffectTga
 * checks a texture before handing its pixels to the encoder. Pixels have alpha in the top byte and
 * are stored row by row.
 */
#include "TextureWriter.h"

#include "SampleMap.h"

#include <cmath>

namespace tal::tools {
namespace {

EffectTexture Generated(int side, uint32_t (*argb)(int x, int y)) {
    EffectTexture texture{side, side, {}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) texture.argb.push_back(argb(x, y));
    return texture;
}

uint32_t Checker(int x, int y) { return (x + y) % 2 ? 0xFFFFD060u : 0xFF2060C0u; }

// The rim test expects a side of 8. Inside, halving the coordinates makes tiles of 2 by 2 pixels.
uint32_t FramedTiles(int x, int y) {
    const bool rim = x == 0 || y == 0 || x == 7 || y == 7;
    return rim ? 0xFFFFFFFFu : ((x / 2 + y / 2) % 2 ? 0xE0F08020u : 0xC02060E0u);
}

// White, its alpha falling with the square of the distance from the centre.
uint32_t RoundGlow(int x, int y) {
    // The centre of a 16-pixel side lies between pixels 7 and 8. Capping d at 1 gives the corners
    // alpha 0; pixel (7, 7) gets 211.
    const float d = std::fmin(1.0f, std::hypot(x - 7.5f, y - 7.5f) / 8.0f);
    return static_cast<uint32_t>(255.0f * (1.0f - d) * (1.0f - d)) << 24 | 0xFFFFFFu;
}

uint32_t SideGlow(int x, int /*y*/) {
    // d reaches 0.9375 at most, so the outer columns keep alpha 30.
    const float d = std::fabs(x - 7.5f) / 8.0f;
    return static_cast<uint32_t>(255.0f * (1.0f - d * d)) << 24 | 0xFFFFFFu;
}

}  // namespace

std::vector<uint8_t> BuildEffectTga(const EffectTexture& texture) {
    // The file's sides are 16-bit fields.
    if (texture.width <= 0 || texture.height <= 0 || texture.width > 0xFFFF || texture.height > 0xFFFF) return {};
    const size_t width = static_cast<size_t>(texture.width);
    // Surplus pixels are ignored; too few give an empty result, as the callback below reads
    // without a check.
    if (texture.argb.size() < width * static_cast<size_t>(texture.height)) return {};
    return EncodeTga32(texture.width, texture.height, [&](int x, int y) {
        return texture.argb[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    });
}

std::vector<NamedEffectTexture> SampleEffectTextures() {
    return {{"fx_white_dot.tga", {1, 1, {0xFFFFFFFFu}}},
            {"fx_checker.tga", Generated(8, Checker)},
            {"fx_framed_tiles.tga", Generated(8, FramedTiles)},
            {"fx_round_glow.tga", Generated(16, RoundGlow)},
            {"fx_side_glow.tga", Generated(16, SideGlow)}};
}

EffectTexture SampleEffectTexture(const std::string& file) {
    // The set is built anew per call, so moving a texture out is harmless.
    for (NamedEffectTexture& named : SampleEffectTextures())
        if (named.file == file) return std::move(named.texture);
    return {};
}

}  // namespace tal::tools
