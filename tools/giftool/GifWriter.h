#pragma once
// Writes GIF files for the client's GIF reader: global and local colour
// tables, graphic control extensions (delay, transparency), the "NETSCAPE"
// loop extension and LZW-coded images, plus damaged variants (raw image data,
// no trailer). The LZW encoder here is our own, independent of the reader's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tal::tools {

struct GifFrame {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> indices;     // width x height, top row first
    std::vector<uint32_t> localTable;  // 0x00RRGGBB; empty: the global table serves
    // A graphic control extension before the image.
    bool control = false;
    uint16_t delay = 0;  // hundredths of a second
    std::optional<uint8_t> transparentIndex;
    // 0: the smallest size (at least 2) that holds the table.
    int minCodeSize = 0;
    // When set, written as the image's code stream instead of the encoding
    // of indices (damaged-data fixtures).
    std::optional<std::vector<uint8_t>> rawCodes;
};

struct GifFile {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint32_t> globalTable;  // 0x00RRGGBB; 2 to 256 entries
    uint8_t background = 0;
    std::optional<uint16_t> loopCount;  // written as a "NETSCAPE2.0" extension
    std::vector<GifFrame> frames;
    bool trailer = true;
};

std::vector<uint8_t> WriteGif(const GifFile& layout);

// The code stream of indices (each below 2^minCodeSize): a clear code, the
// codes, the end code; a full table is followed by a clear code.
std::vector<uint8_t> EncodeGifLzw(const std::vector<uint8_t>& indices, int minCodeSize);

// An emblem cache file: the image file zlib-compressed.
std::vector<uint8_t> PackEmblem(const std::vector<uint8_t>& image);

// A small animated sample: 24 x 24, three frames with delays 0, 5 and 25,
// the second with a transparent hole, loop count 3.
GifFile SampleGif();

}  // namespace tal::tools
