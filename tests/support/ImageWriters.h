#pragma once
// Small image files made at test time: BMP, TGA, PNG (through libpng) and
// flat-block JPEGs written bit by bit, so decoders can be checked against
// exact pixel values. Pixels are given as 0xAARRGGBB, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

// 24-bit BMP, bottom row first, rows padded to 4 bytes with padByte.
std::vector<uint8_t> WriteBmp24(int width, int height, const std::vector<uint32_t>& argb, uint8_t padByte = 0);

// 8-bit BMP with the given palette (0x00RRGGBB entries, all written) and the
// colours-used field as given; the pixel data follows the palette directly.
std::vector<uint8_t> WriteBmp8(int width, int height, const std::vector<uint32_t>& palette,
                               const std::vector<uint8_t>& indices, uint32_t coloursUsed);

// Offsets of the BMP header fields that tests patch.
constexpr size_t kBmpPixelOffset = 10;
constexpr size_t kBmpWidth = 18;
constexpr size_t kBmpHeight = 22;
constexpr size_t kBmpBitCount = 28;
constexpr size_t kBmpCompression = 30;
constexpr size_t kBmpColoursUsed = 46;

// True-colour TGA (type 2, or 10 with rle), 24 or 32 bits, bottom row first,
// or top row first with the descriptor's top-left origin bit (as ffmpeg
// writes them). Run-length packets run across row ends.
std::vector<uint8_t> WriteTga(int width, int height, const std::vector<uint32_t>& argb, int depth, bool rle,
                              const std::string& id = {}, bool topFirst = false);

struct PngImage {
    int width = 0;
    int height = 0;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;     // packed rows as stored, top row first
    std::vector<uint8_t> palette;  // red, green, blue per entry
    std::vector<uint8_t> trns;     // palette alphas
};
std::vector<uint8_t> WritePng(const PngImage& image);

// Little-endian and big-endian patching of fixtures.
void PutLE16(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void PutBE16(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void PutBE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

// Baseline JPEG of blocksWide x blocksHigh flat 8x8 blocks, each one colour,
// blocks given row by row. One component writes grey (the red byte); three
// write red, green, blue planes untransformed, so decoding gives the colours
// back exactly.
std::vector<uint8_t> WriteFlatJpeg(int blocksWide, int blocksHigh, int components,
                                   const std::vector<uint32_t>& blockColours);

}  // namespace tal::test
