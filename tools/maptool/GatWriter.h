#pragma once
// Writes cell attribute (".gat") files that the client's attribute reader
// takes: "VTAT", version bytes, width, height, 20-byte cells row by row.
#include <cstdint>
#include <vector>

namespace tal::tools {

struct GatCell {
    float h[4] = {};
    int32_t type = 0;
};

struct GatFile {
    uint8_t major = 1;
    uint8_t minor = 2;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<GatCell> cells;  // width x height, row by row
};

std::vector<uint8_t> BuildGat(const GatFile& gat);

}  // namespace tal::tools
