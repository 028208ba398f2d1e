#pragma once
// The LZW decoder of GIF images. Image rectangles may reach past the logical
// screen, so the caller asks only for the visible corner of the image and the
// decoder keeps nothing else; output beyond the image is counted, not kept.
#include <cstddef>
#include <cstdint>

namespace tal {

struct GifLzwResult {
    bool ok = false;
    // Indices produced inside the image, in stored row order; a stream that
    // ends without an end code keeps what it produced.
    uint64_t produced = 0;
};

// Decodes codes from data (the joined sub-blocks) for an image of
// imageWidth x imageHeight indices. Index (row, column) with row <
// visibleHeight and column < visibleWidth goes to out[row * visibleWidth +
// column]; out holds visibleWidth x visibleHeight bytes. Fails on a minimum
// code size outside 1..8, a code above the next free code, or an end code
// followed by two or more unread bytes.
GifLzwResult DecodeGifLzw(int minCodeSize, const uint8_t* data, size_t size, uint32_t imageWidth,
                          uint32_t imageHeight, uint32_t visibleWidth, uint32_t visibleHeight, uint8_t* out);

}  // namespace tal
