#pragma once
// Writes effect textures as the texture manager reads them from the data
// folder (32-bit TGA files with alpha), and the small textures the effect
// primitives' fixtures draw with.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct EffectTexture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // width x height 0xAARRGGBB, top row first
};

// Empty when the sides do not fit the file or pixels are missing.
std::vector<uint8_t> BuildEffectTga(const EffectTexture& texture);

// The fixture textures, each under its file name (below texture\effect\):
//   fx_white_dot.tga     1 x 1, opaque white
//   fx_checker.tga       8 x 8, blue at the top left corner, and gold
//   fx_framed_tiles.tga  8 x 8, warm tiles in an opaque white rim: orientation shows
//   fx_round_glow.tga    16 x 16, opaque at the centre, clear at the rim
//   fx_side_glow.tga     16 x 16, bright in the middle column, fading left and right
struct NamedEffectTexture {
    std::string file;
    EffectTexture texture;
};
std::vector<NamedEffectTexture> SampleEffectTextures();
// One of them by its file name; an empty texture for another name.
EffectTexture SampleEffectTexture(const std::string& file);

}  // namespace tal::tools
