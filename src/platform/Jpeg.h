#pragma once
// JPEG decoding and encoding in memory.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::platform {

// Decodes a whole JPEG image to width x height pixels of blue, green, red
// bytes, top row first, no row padding; grey images come out as equal
// channels. False on any decoder error, truncated data or an image larger
// than the client ever uses (the output is then empty).
bool DecodeJpeg(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& bgr);

// Encodes top-down rows of blue, green, red bytes (stride bytes apart) as a
// baseline JPEG; quality 1 to 100.
bool EncodeJpeg(const uint8_t* bgrRows, int width, int height, int stride, int quality,
                std::vector<uint8_t>& out);

}  // namespace tal::platform
