#pragma once
// Writes layer order table (".imf") files that the client's reader takes: a
// float version, a spare word, the highest layer number, then per layer its
// actions, per action its frames of priority, offset x and offset y.
#include <cstdint>
#include <vector>

namespace tal::tools {

struct ImfFrame {
    int32_t priority = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

using ImfActionFrames = std::vector<ImfFrame>;

struct ImfFile {
    float version = 1.01f;
    int32_t spare = 0;
    std::vector<std::vector<ImfActionFrames>> layers;  // layer -> action -> frames
};

std::vector<uint8_t> BuildImf(const ImfFile& imf);

// Two layers of two actions; at action 1 frame 0 the priorities are 0 and 1.
ImfFile SampleImf();

}  // namespace tal::tools
