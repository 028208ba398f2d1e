#pragma once
// Writes sprite (".spr") and palette (".pal") files that the client's sprite
// reader takes: versions 0x100, 0x101, 0x200 and 0x201, raw or run-length
// encoded indexed images, true-colour images, the trailing palette. The
// encoder here is our own, independent of the reader's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::tools {

struct SprIndexedImage {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> indices;  // width x height, top row first
    // Version 0x201: when set, written as the encoded stream instead of the
    // encoding of indices (damaged-stream fixtures).
    bool rawStream = false;
    std::vector<uint8_t> stream;
};

struct SprTrueColourImage {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint32_t> argb;  // width x height 0xAARRGGBB, top row first
};

using Palette = std::array<uint8_t, 1024>;  // red, green, blue, unused per entry

struct SprFile {
    uint16_t version = 0x201;
    std::vector<SprIndexedImage> indexed;
    std::vector<SprTrueColourImage> trueColour;  // versions 0x200 and later
    Palette palette{};                           // versions 0x101 and later
};

// Runs of index 0 as pairs (0, N), N from 1 to 255, across row ends.
std::vector<uint8_t> EncodeSprRle(const uint8_t* indices, size_t count);
// A palette of distinct colours with entry 0 the magenta colour key.
Palette SamplePalette(uint8_t seed = 0);
std::vector<uint8_t> BuildSpr(const SprFile& sprite);
std::vector<uint8_t> BuildPal(const Palette& palette);

}  // namespace tal::tools
