#pragma once
// Writes a short video with libavcodec's own lossless encoder: frame i is
// filled with ClipColour(i), so a reader can tell every frame apart.
#include <cstdint>
#include <string>

namespace tal::test {

// 0xRRGGBB of frame i.
uint32_t ClipColour(int frame);
// An AVI file of `frames` frames at `fps` frames a second; false when the
// encoder or the container is not available.
bool WriteTestClip(const std::string& path, int width, int height, int frames, int fps);

}  // namespace tal::test
