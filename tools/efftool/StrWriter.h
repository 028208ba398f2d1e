#pragma once
// Writes effect animation (".str") files that the client's reader takes:
// a 36-byte header, then per layer the 128-byte texture names and the
// 124-byte keyframes.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct StrKey {
    int32_t frame = 0;
    int32_t type = 0;
    float x = 0, y = 0;
    float uv[4] = {0, 0, 1, 1};
    float uv2[4] = {};
    float xOffsets[4] = {};
    float yOffsets[4] = {};
    float textureIndex = 0;
    int32_t animationMode = 0;
    float animationStep = 0;
    float rotation = 0;
    float colour[4] = {255, 255, 255, 255};
    int32_t srcBlend = 5;
    int32_t destBlend = 2;
    int32_t stageMode = 0;
};

struct StrLayerFile {
    std::vector<std::string> textures;  // each cut or padded to 128 bytes
    std::vector<StrKey> keys;
};

struct StrFile {
    uint8_t signature[4] = {};
    int32_t version = 148;
    int32_t framesPerSecond = 60;
    int32_t frameCount = 0;
    std::vector<StrLayerFile> layers;
};

std::vector<uint8_t> BuildStr(const StrFile& str);

// Two layers: one without textures or keys, one with three names and two keys.
StrFile SampleStr();

}  // namespace tal::tools
