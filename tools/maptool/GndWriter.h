#pragma once
// Writes ground mesh (".gnd") files that the client's ground reader takes:
// version 1.7 with raw 256-byte lightmaps, 1.8 and later with lightmaps
// packed into 40-byte blocks of 5-bit values. The packer here is our own,
// independent of the reader's unpacker.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

// 64 intensity bytes (8 x 8), then 64 colour triples.
using GndLightmap = std::array<uint8_t, 256>;

struct GndSurface {
    float u[4] = {};
    float v[4] = {};
    int16_t texture = 0;
    uint16_t lightmap = 0;
    uint32_t colour = 0xFFFFFFFF;
};

struct GndCell {
    float h[4] = {};
    int32_t top = -1;
    int32_t front = -1;  // wall toward the next row
    int32_t right = -1;  // wall toward the next column
};

struct GndFile {
    uint8_t major = 1;
    uint8_t minor = 8;
    int32_t width = 0;
    int32_t height = 0;
    float cellSize = 10.0f;
    int32_t nameLength = 80;
    std::vector<std::string> textures;
    // Minor 7: written raw. Later minors: each packed into four blocks
    // (intensity, then the three colour channels).
    std::vector<GndLightmap> lightmaps;
    std::vector<GndSurface> surfaces;
    std::vector<GndCell> cells;  // width x height, row by row
};

// 64 values as 5-bit fields from the most significant bit of the first byte
// on; each value keeps its top five bits.
std::array<uint8_t, 40> PackGndBlock(const uint8_t values[64]);
// The 64 values a lightmap channel packs to: channel 0 the intensity grid,
// 1 to 3 the colour triples' bytes, in packed (transposed) order.
std::array<uint8_t, 64> GndChannel(const GndLightmap& lightmap, int channel);
std::vector<uint8_t> BuildGnd(const GndFile& gnd);

}  // namespace tal::tools
